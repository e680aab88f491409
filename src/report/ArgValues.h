// The values the design options take, read without the command-line parser, so that the design's
// requests read the same wherever they come from (the command line, a batch line, the browser).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "report/DesignOptions.h"

namespace t555::cli {

std::string Lower(std::string_view text);

// A whole text as a number in the usual decimal notation; a leading part that is a number is
// returned with the rest in `rest`.
std::optional<double> LeadingNumber(std::string_view text, std::string_view& rest);

// "1".."4" or a mode's name ("astable-above-50", "astable-50", "astable-below-50", "monostable").
std::optional<int> ParseMode(std::string_view text);
// "555", "556a", "556b" to the TimerKind values 0, 2, 3.
std::optional<int> ParseTimer(std::string_view text);
// "R=1%,C=5%": either part may be left out (it keeps its default); the percent sign is optional.
std::optional<Tolerances> ParseTolerances(std::string_view text);
// A capacitance in engineering notation: 100n, 4.7u, 47p, 1m, 1.2e-7, 0.001 (an "F" may follow).
std::optional<double> ParseCapacitance(std::string_view text);

}  // namespace t555::cli
