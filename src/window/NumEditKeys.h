// The numeric edit's key filter: only digits, the point and Backspace can be typed; Enter moves
// the focus on to the next control. Text set by the program or pasted is not filtered.
#pragma once

#include <cstdint>
#include <string_view>

namespace t555::window {

// The keys the filter tells apart; every other key is known by the text it types.
enum class FieldKey : std::uint8_t { Enter, Erase, Other };  // Erase: Backspace or Delete

enum class FieldKeyAction : std::uint8_t {
  FocusNext,  // the focus moves on; the text is untouched
  Edit,       // the edit handles the key as usual
  Refuse,     // swallowed with the system's beep
};

// `text`: what the key types, in UTF-8; empty for keys that type nothing (arrows, Home, End).
FieldKeyAction NumEditKey(FieldKey key, std::string_view text);

}  // namespace t555::window
