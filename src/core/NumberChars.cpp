#include "core/NumberChars.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace t555 {
namespace {

// No caller asks for more digits than a double holds and some; the bound keeps every text inside
// the buffer.
constexpr int kMaxPrecision = 40;
using Buffer = std::array<char, 128>;

int ClampPrecision(int precision) {
  return std::clamp(precision, 0, kMaxPrecision);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::size_t SkipDigits(std::string_view text, std::size_t pos) {
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  return pos;
}

// The length of the longest leading decimal number, as std::from_chars reads one: "-" but no "+",
// at least one digit in the mantissa, an exponent only when it has digits. 0 when there is none.
std::size_t DecimalLength(std::string_view text) {
  std::size_t pos = 0;
  if (pos < text.size() && text[pos] == '-') ++pos;
  const std::size_t integer_end = SkipDigits(text, pos);
  std::size_t end = integer_end;
  bool digits = integer_end > pos;
  if (end < text.size() && text[end] == '.') {
    const std::size_t fraction_end = SkipDigits(text, end + 1);
    if (digits || fraction_end > end + 1) {
      digits = true;
      end = fraction_end;
    }
  }
  if (!digits) return 0;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    std::size_t exponent = end + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    const std::size_t exponent_end = SkipDigits(text, exponent);
    if (exponent_end > exponent) end = exponent_end;
  }
  return end;
}

#if defined(__cpp_lib_to_chars)
std::string ToChars(double value, std::chars_format format, int precision) {
  Buffer buffer{};
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format,
                                       ClampPrecision(precision));
  return ec == std::errc{} ? std::string(buffer.data(), end) : std::string();
}
#endif

std::string PrintF(const char* format, double value, int precision) {
  Buffer buffer{};
  const int length =
      std::snprintf(buffer.data(), buffer.size(), format, ClampPrecision(precision), value);
  if (length < 0 || static_cast<std::size_t>(length) >= buffer.size()) return {};
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace

namespace c_library {

std::string ScientificText(double value, int precision) {
  return PrintF("%.*e", value, precision);
}

std::string GeneralText(double value, int precision) {
  return PrintF("%.*g", value, precision);
}

std::optional<LeadingDouble> ReadLeadingDouble(std::string_view text) {
  const std::size_t length = DecimalLength(text);
  if (length == 0) return std::nullopt;
  // strtod wants a terminated text and would read more forms than the decimal one (hexadecimal,
  // "inf"); it is handed exactly the decimal number found.
  const std::string number(text.substr(0, length));
  errno = 0;
  const double value = std::strtod(number.c_str(), nullptr);
  // Beyond the largest double, or so small it rounds to zero: out of range, as from_chars says.
  if (!std::isfinite(value) || (value == 0.0 && errno == ERANGE)) return std::nullopt;
  return LeadingDouble{value, length};
}

}  // namespace c_library

#if defined(__cpp_lib_to_chars)

std::string ScientificText(double value, int precision) {
  return ToChars(value, std::chars_format::scientific, precision);
}

std::string GeneralText(double value, int precision) {
  return ToChars(value, std::chars_format::general, precision);
}

std::optional<LeadingDouble> ReadLeadingDouble(std::string_view text) {
  double value = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || !std::isfinite(value)) return std::nullopt;
  return LeadingDouble{value, static_cast<std::size_t>(end - text.data())};
}

#else

std::string ScientificText(double value, int precision) {
  return c_library::ScientificText(value, precision);
}

std::string GeneralText(double value, int precision) {
  return c_library::GeneralText(value, precision);
}

std::optional<LeadingDouble> ReadLeadingDouble(std::string_view text) {
  return c_library::ReadLeadingDouble(text);
}

#endif

}  // namespace t555
