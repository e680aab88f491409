// The values the design options take, read without the command-line parser, so that the design's
// requests read the same wherever they come from (the command line, a batch line, the browser).
// ParseMode, ParseTimer, ParseTolerances and ParseCapacitance (declared in Args.h) live here too.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace t555::cli {

std::string Lower(std::string_view text);

// A whole text as a number in the usual decimal notation; a leading part that is a number is
// returned with the rest in `rest`.
std::optional<double> LeadingNumber(std::string_view text, std::string_view& rest);

}  // namespace t555::cli
