#include "core/ShownText.h"

#include <cstdio>

namespace t555 {
namespace {

std::string Escaped(unsigned char c) {
  switch (c) {
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    case 0x1b:
      return "\\e";
    default: {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      return hex;
    }
  }
}

bool IsControl(unsigned char c) {
  return c < 0x20 || c == 0x7f;
}

std::string EscapeControls(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    shown += IsControl(byte) ? Escaped(byte) : std::string(1, c);
  }
  return shown;
}

}  // namespace

std::string ShownText(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return EscapeControls(text);
  std::size_t end = limit;
  // Back to the first byte of a character.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return EscapeControls(text.substr(0, end)) + "...";
}

std::string CleanQuotedMessage(std::string_view message) {
  const std::size_t open = message.find('\'');
  const std::size_t close = message.rfind('\'');
  if (open == std::string_view::npos || close == open) return EscapeControls(message);
  return EscapeControls(message.substr(0, open + 1)) +
         ShownText(message.substr(open + 1, close - open - 1)) +
         EscapeControls(message.substr(close));
}

}  // namespace t555
