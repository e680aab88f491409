// Numbers to and from text without regard to the locale. Where the C++ library has the
// floating-point std::to_chars and std::from_chars, they do the work; where it has not (the
// WebAssembly build's library), snprintf and strtod in the C locale give the same texts and values.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace t555 {

// As printf's "%.*e": one digit, the point, `precision` digits, "e", a sign and two or more digits.
std::string ScientificText(double value, int precision);
// As printf's "%.*g": at most `precision` significant digits, without trailing zeros.
std::string GeneralText(double value, int precision);

// The longest leading decimal number of `text` (an optional "-", digits with an optional point and
// fraction, an optional exponent): its value, correctly rounded, and how many characters it took.
// None when the text does not start with a number or the number lies beyond the doubles (too large,
// or so small it reads as zero).
struct LeadingDouble {
  double value = 0.0;
  std::size_t length = 0;
};
std::optional<LeadingDouble> ReadLeadingDouble(std::string_view text);

// The same three through snprintf and strtod, whichever library the build has: what the functions
// above use where std::to_chars and std::from_chars take no doubles, and what the tests hold
// against them where they do. The C locale is assumed (the decimal point is ".").
namespace c_library {
std::string ScientificText(double value, int precision);
std::string GeneralText(double value, int precision);
std::optional<LeadingDouble> ReadLeadingDouble(std::string_view text);
}  // namespace c_library

}  // namespace t555
