#include "core/CNumber.h"

#include "core/NumberChars.h"

#include <locale.h>

#include <array>
#include <cstdarg>
#include <cstdio>

namespace t555 {
namespace {

// The "C" locale as an object, made once; uselocale switches one thread to it and back.
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
  return c;
}

}  // namespace

std::string CNumber(double value, int significant) {
  std::string text = GeneralText(value, significant);
  return text.empty() ? std::string("?") : text;
}

std::string CFormat(const char* format, ...) {
  const locale_t previous = CLocale() ? uselocale(CLocale()) : locale_t{};
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  va_copy(again, args);
  std::array<char, 256> buffer{};
  const int length = std::vsnprintf(buffer.data(), buffer.size(), format, args);
  std::string text;
  if (length >= 0 && static_cast<std::size_t>(length) < buffer.size()) {
    text.assign(buffer.data(), static_cast<std::size_t>(length));
  } else if (length > 0) {
    text.resize(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    text.pop_back();
  }
  va_end(again);
  va_end(args);
  if (previous) uselocale(previous);
  return text;
}

}  // namespace t555
