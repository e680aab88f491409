#include "window/NumEditKeys.h"

#include <algorithm>

namespace t555::window {
namespace {

// The null character and Backspace pass as the edit's own codes. Every byte of a character
// outside ASCII is refused, and so is the copy, cut or paste control code.
bool IsAllowedCharacter(char c) {
  return (c >= '0' && c <= '9') || c == '.' || c == '\b' || c == '\0';
}

}  // namespace

FieldKeyAction NumEditKey(FieldKey key, std::string_view text) {
  if (key == FieldKey::Enter) return FieldKeyAction::FocusNext;
  if (key == FieldKey::Erase) return FieldKeyAction::Edit;
  return std::all_of(text.begin(), text.end(), IsAllowedCharacter) ? FieldKeyAction::Edit
                                                                   : FieldKeyAction::Refuse;
}

}  // namespace t555::window
