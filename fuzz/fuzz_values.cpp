// Fuzzes the reading of typed numbers and every writer of numbers. The input is a text as a user
// might paste it; the values written are the number it reads as, a few values derived from it
// (other units, neighbours) and the raw bits of its first and last eight bytes.
//
// Checked here, beyond "no crash, no read outside a text":
//  - ParseNumber gives a finite value, and exactly the C library's value for a whole decimal
//    number (0 for anything else and for an overflow);
//  - FormatFixed agrees with a decimal expansion computed independently: the C library's printf
//    at 18 significant digits, then rounded at the decimals in string arithmetic;
//  - a formatted capacitance or resistance is a number and a known unit, it is no longer than
//    five characters unless its whole part is, and it reads back to within its last shown digit.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "core/DesignState.h"
#include "core/Engineering.h"

namespace t555::fuzz {
namespace {

constexpr std::string_view kNumberChars = "0123456789+-.eE";

std::string Describe(double x) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", x);
  return buffer;
}

void CheckParse(std::string_view text) {
  const double value = ParseNumber(text);
  Require(std::isfinite(value), "ParseNumber gave a value that is not finite");

  std::string_view rest = text;
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  if (rest.empty() || rest.find_first_not_of(kNumberChars) != std::string_view::npos) {
    Require(value == 0.0, "ParseNumber read a text that is not a decimal number");
    return;
  }
  // strtod takes the same notation once hexadecimal, "inf", "nan" and other blanks are excluded
  // by the characters above; it must take the whole text.
  const std::string copy(rest);
  errno = 0;
  char* end = nullptr;
  const double expected = std::strtod(copy.c_str(), &end);
  const bool whole = end == copy.c_str() + copy.size();
  if (!whole || std::isinf(expected)) {
    Require(value == 0.0, "ParseNumber read a malformed or overflowing number", Describe(value));
  } else if (errno == ERANGE) {
    // Underflow: the tiny value or 0 are both sound.
    Require(value == 0.0 || value == expected, "ParseNumber misread an underflow");
  } else {
    Require(value == expected, "ParseNumber disagrees with strtod",
            Describe(value) + " instead of " + Describe(expected));
  }
}

// Adds one to a string of decimal digits.
void AddOne(std::string& digits) {
  std::size_t i = digits.size();
  while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
  if (i == 0) {
    digits.insert(digits.begin(), '1');
  } else {
    ++digits[i - 1];
  }
}

// The text FormatFixed has to give, computed another way: the 18 significant digits come from
// printf (round to nearest on the exact binary value); the value times 10^decimals is then an
// integer string, rounded half up on the first digit cut off.
std::string ExpectedFixed(double x, int width, int decimals) {
  if (!std::isfinite(x)) x = 0.0;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17e", std::fabs(x));
  std::string digits(1, buffer[0]);
  digits.append(buffer + 2, 17);
  const long exponent = std::strtol(std::strchr(buffer, 'e') + 1, nullptr, 10);

  const long shift = exponent - 17 + decimals;  // digits x 10^shift is x times 10^decimals
  std::string scaled;
  if (shift >= 0) {
    scaled = digits + std::string(static_cast<std::size_t>(shift), '0');
  } else if (18 + shift < 0) {
    scaled = "0";
  } else {
    const auto keep = static_cast<std::size_t>(18 + shift);
    scaled = keep == 0 ? "0" : digits.substr(0, keep);
    if (digits[keep] >= '5') AddOne(scaled);
  }
  scaled.erase(0, std::min(scaled.find_first_not_of('0'), scaled.size()));
  const auto places = static_cast<std::size_t>(decimals);
  if (scaled.size() < places + 1) scaled.insert(0, places + 1 - scaled.size(), '0');
  std::string text = x < 0.0 ? "-" : "";
  text += scaled.substr(0, scaled.size() - places);
  if (decimals > 0) text += "." + scaled.substr(scaled.size() - places);
  if (text.size() < static_cast<std::size_t>(width)) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  return text;
}

void CheckFixed(double x) {
  static constexpr int kDecimals[] = {0, 1, 2, 3, 4, 6, 9, 17, 18, 25};
  for (const int decimals : kDecimals) {
    const int width = (decimals * 7 + 3) % 23;
    const std::string text = FormatFixed(x, width, decimals);
    const std::string expected = ExpectedFixed(x, width, decimals);
    Require(text == expected, "FormatFixed disagrees with the exact decimal expansion",
            Describe(x) + " width " + std::to_string(width) + " decimals " +
                std::to_string(decimals) + ": \"" + text + "\" instead of \"" + expected + "\"");
  }
}

// Absurd field sizes are bounded, never an absurd allocation or a crash.
void CheckAbsurdSizes(double x) {
  static constexpr int kAbsurd[] = {std::numeric_limits<int>::min(), -1, 5000,
                                    std::numeric_limits<int>::max()};
  for (const int n : kAbsurd) {
    Require(FormatFixed(x, n, 2).size() <= 1400, "FormatFixed wrote an unbounded width");
    Require(FormatFixed(x, 2, n).size() <= 2400, "FormatFixed wrote unbounded decimals");
  }
}

struct Unit {
  std::string_view suffix;
  double divisor;
};
constexpr Unit kCapacitanceUnits[] = {{"pF", 1e-12}, {"nF", 1e-9}, {"uF", 1e-6}, {"", 1.0}};
constexpr Unit kResistanceUnits[] = {{"G", 1e9}, {"M", 1e6}, {"K", 1e3}, {"", 1.0}};

bool IsNumberText(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  const auto digits_only = [](std::string_view s) {
    return s.find_first_not_of("0123456789") == std::string_view::npos;
  };
  return !whole.empty() && digits_only(whole) && digits_only(fraction) &&
         (point == std::string_view::npos || !fraction.empty());
}

void CheckComponentText(double x, const std::string& text, std::span<const Unit> units,
                        const char* what) {
  const std::string context = std::string(what) + " " + Describe(x) + ": \"" + text + "\"";
  Require(text.size() < 400, "a component value is unbounded", context);
  // The longest suffix that fits decides the unit ("pF" before "").
  const Unit* unit = nullptr;
  for (const Unit& u : units) {
    if (text.size() > u.suffix.size() && text.ends_with(u.suffix)) {
      unit = &u;
      break;
    }
  }
  Require(unit != nullptr, "a component value has no known unit", context);
  const std::string_view number =
      std::string_view(text).substr(0, text.size() - unit->suffix.size());
  Require(IsNumberText(number), "a component value is not a number", context);
  if (!std::isfinite(x)) return;

  const std::size_t point = number.find('.');
  const std::size_t whole_chars = std::min(point, number.size());
  Require(number.size() <= std::max<std::size_t>(5, whole_chars),
          "a component value has more than four digits and the point", context);
  // One unit of the last digit shown, plus the four decimals FormatFixed rounds at first.
  const double shown_decimals =
      point == std::string_view::npos ? 0.0 : static_cast<double>(number.size() - point - 1);
  const double value = x / unit->divisor;
  Require(std::isfinite(value), "a component value is written in a unit it overflows", context);
  const double tolerance = std::pow(10.0, -shown_decimals) + 5e-5 + 1e-12 * std::fabs(value);
  const double read_back = ParseNumber(number);
  Require(std::fabs(read_back - value) <= tolerance,
          "a component value does not read back within its shown digits", context);
}

void CheckComponents(double x) {
  CheckComponentText(x, FormatCapacitance(x), kCapacitanceUnits, "capacitance");
  if (x == 0.0) {
    Require(FormatResistance(x) == "  N/A", "a zero resistance is not shown as N/A");
  } else {
    CheckComponentText(x, FormatResistance(x), kResistanceUnits, "resistance");
  }
}

// The text routines on any text: bounded results, and a number text stays one.
void CheckTextRoutines(std::string_view text) {
  for (int n = -1; n <= 6; ++n) {
    const std::string rounded = RoundToDigits(text, n);
    const std::size_t limit = std::max<std::size_t>(text.size(), static_cast<std::size_t>(n) + 2);
    Require(rounded.size() <= limit, "RoundToDigits grew the text");
  }
  const std::string stripped = StripTrailingZeros(text);
  Require(stripped.size() <= text.size(), "StripTrailingZeros grew the text");
  Require(TrimLeadingBlanks(text).size() <= text.size(), "TrimLeadingBlanks grew the text");

  DesignState state;
  state.InputText1 = std::string(text);
  state.InputText2 = stripped;
  SnapshotDesign(state);
  Require(state.FreqDecimals >= 0 && static_cast<std::size_t>(state.FreqDecimals) <= text.size(),
          "SnapshotDesign counted decimals the text does not have");
}

void CheckRoundingOfNumbers(double x) {
  const std::string text = StripTrailingZeros(FormatFixed(std::fabs(x), 7, 4));
  for (int n = 1; n <= 6; ++n) {
    const std::string rounded = RoundToDigits(text, n);
    Require(rounded.empty() || IsNumberText(rounded), "RoundToDigits broke a number text",
            "\"" + text + "\" to " + std::to_string(n) + ": \"" + rounded + "\"");
  }
}

double FromBits(const std::uint8_t* bytes) {
  double x = 0.0;
  std::memcpy(&x, bytes, sizeof x);
  return x;
}

}  // namespace
}  // namespace t555::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace t555::fuzz;
  const std::string_view text = AsText(data, size);
  CheckParse(text);
  CheckTextRoutines(text);

  const double v = t555::ParseNumber(text);
  CheckAbsurdSizes(v);
  std::vector<double> values = {v, -v, v * 1e-9, v * 1e9, std::nextafter(v, HUGE_VAL)};
  if (size >= 8) {
    values.push_back(FromBits(data));
    values.push_back(FromBits(data + size - 8));
  }
  for (const double x : values) {
    CheckFixed(x);
    CheckComponents(x);
    CheckRoundingOfNumbers(x);
  }
  return 0;
}
