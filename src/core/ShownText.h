// What the user typed, as a message may quote it: control characters are shown as escapes (\n,
// \e, \x01) so a terminal never acts on them, and a long value is cut to its start.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace t555 {

// The longest piece of a user's value a message quotes, in bytes before escaping.
inline constexpr std::size_t kShownTextLimit = 60;

// `text` cleaned and cut ("..." marks the cut); a cut never splits a UTF-8 character.
std::string ShownText(std::string_view text, std::size_t limit = kShownTextLimit);

// A message that quotes one value between its first and its last "'": that piece shown as
// ShownText shows it, every control character elsewhere escaped too.
std::string CleanQuotedMessage(std::string_view message);

}  // namespace t555
