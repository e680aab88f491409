#include "core/Engineering.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <utility>

#include "core/NumberChars.h"

namespace t555 {
namespace {

constexpr int kSignificantDigits = 18;
// No caller asks for more than a handful of decimals or a field wider than a line; the bound keeps
// an absurd argument from asking for an absurd text.
constexpr int kMaxFieldChars = 1000;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The 18 significant decimal digits of a finite, non-negative value; digits[0] stands at
// 10^exponent.
struct SignificantDecimal {
  std::array<char, kSignificantDigits> digits{};
  int exponent = 0;
};

SignificantDecimal ToSignificantDecimal(double magnitude) {
  // Scientific form "d.<17 digits>e<sign><digits>", correctly rounded on the 18th digit.
  const std::string text = ScientificText(magnitude, kSignificantDigits - 1);
  SignificantDecimal result;
  const std::size_t exponent_mark = text.find('e');
  if (exponent_mark != static_cast<std::size_t>(kSignificantDigits) + 1) {
    result.digits.fill('0');
    return result;
  }
  result.digits[0] = text[0];
  std::copy_n(text.begin() + 2, kSignificantDigits - 1, result.digits.begin() + 1);
  // A sign and at most three digits follow the "e".
  const bool negative_exponent = text[exponent_mark + 1] == '-';
  for (std::size_t pos = exponent_mark + 2; pos < text.size(); ++pos) {
    result.exponent = 10 * result.exponent + (text[pos] - '0');
  }
  if (negative_exponent) result.exponent = -result.exponent;
  return result;
}

// Adds one to the last digit of a digit string, carrying leftwards; a carry out of the first digit
// becomes a new leading "1".
void IncrementDigits(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

std::string PadLeft(std::string text, int width) {
  const auto wanted = static_cast<std::size_t>(std::clamp(width, 0, kMaxFieldChars));
  if (text.size() < wanted) text.insert(0, wanted - text.size(), ' ');
  return text;
}

// Four digits and the point: the characters RoundToDigits keeps of a component value.
constexpr std::size_t kShownChars = 5;

// The number in the four-digit form that every component value is shown in. A whole part longer
// than the characters kept (thousands of gigaohms, or a sign and five digits) would lose its last
// digits and read as a value orders of magnitude too small, so it is written whole instead.
std::string EngineeringNumber(double x) {
  std::string text = StripTrailingZeros(FormatFixed(x, 7, 4));
  if (std::min(text.find('.'), text.size()) > kShownChars) return FormatFixed(x, 0, 0);
  return RoundToDigits(text, 4);
}

// The first step whose lower bound x reaches gives the divisor and the suffix; the last step takes
// everything below.
struct UnitStep {
  double from;
  double divisor;
  const char* suffix;
};

std::string FormatWithUnit(double x, std::span<const UnitStep> steps) {
  const UnitStep* chosen = &steps.back();
  for (const UnitStep& step : steps) {
    if (x >= step.from) {
      chosen = &step;
      break;
    }
  }
  // Everything below the last bound, negative values too, goes to the smallest unit; a value far
  // below zero overflows there and would read as 0, so it is written in the base unit instead.
  if (!std::isfinite(x / chosen->divisor)) {
    for (const UnitStep& step : steps) {
      if (step.divisor == 1.0) chosen = &step;
    }
  }
  return EngineeringNumber(x / chosen->divisor) + chosen->suffix;
}

constexpr double kBelowAll = -std::numeric_limits<double>::infinity();

// The bounds are 9.9999 times a power of ten, so 999.995 pF is already written in nanofarads.
constexpr std::array<UnitStep, 4> kCapacitanceSteps = {{
    {9.9999e-4, 1.0, ""},
    {9.9999e-7, 1e-6, "uF"},
    {9.9999e-10, 1e-9, "nF"},
    {kBelowAll, 1e-12, "pF"},
}};

constexpr std::array<UnitStep, 4> kResistanceSteps = {{
    {1e9, 1e9, "G"},
    {1e6, 1e6, "M"},
    {1e3, 1e3, "K"},
    {kBelowAll, 1.0, ""},
}};

// Digits after the first point of a typed number; none without a point.
std::int32_t DecimalsTyped(std::string_view text) {
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos) return 0;
  return static_cast<std::int32_t>(text.size() - point - 1);
}

}  // namespace

double ParseNumber(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  // A plus sign may stand where a minus sign may; the decimal reading itself takes only the minus.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return 0.0;
  }
  const auto read = ReadLeadingDouble(text);
  if (!read || read->length != text.size()) return 0.0;
  return read->value;
}

std::string FormatFixed(double x, int width, int decimals) {
  if (!std::isfinite(x)) x = 0.0;
  decimals = std::clamp(decimals, 0, kMaxFieldChars);
  const SignificantDecimal decimal = ToSignificantDecimal(std::fabs(x));
  const auto digit_at = [&decimal](int power) {
    const int index = decimal.exponent - power;
    return index >= 0 && index < kSignificantDigits ? decimal.digits[index] : '0';
  };

  // Every digit from the units (or the leading digit, if higher) down to the last decimal kept.
  const int top_power = std::max(decimal.exponent, 0);
  std::string kept;
  for (int power = top_power; power >= -decimals; --power) kept += digit_at(power);
  if (digit_at(-decimals - 1) >= '5') IncrementDigits(kept);

  const std::size_t integer_digits = kept.size() - static_cast<std::size_t>(decimals);
  std::string text = x < 0.0 ? "-" : "";
  text.append(kept, 0, integer_digits);
  if (decimals > 0) {
    text += '.';
    text.append(kept, integer_digits);
  }
  return PadLeft(std::move(text), width);
}

std::string TrimLeadingBlanks(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  return std::string(text);
}

std::string StripTrailingZeros(std::string_view text) {
  if (text.find('.') != std::string_view::npos) {
    while (!text.empty() && text.back() == '0') text.remove_suffix(1);
    if (!text.empty() && text.back() == '.') text.remove_suffix(1);
  }
  return TrimLeadingBlanks(text);
}

std::string RoundToDigits(std::string_view text, int n) {
  const std::size_t keep = static_cast<std::size_t>(std::max(n, 0)) + 1;
  if (text.size() <= keep) return std::string(text);
  std::string result(text);
  if (result[keep] >= '5') {
    // A point in the last kept place means the text is cut, not rounded.
    if (result[keep - 1] != '.') ++result[keep - 1];
    // ':' is the character after '9': carry it leftwards, over the point.
    for (std::size_t colon = result.find(':'); colon != std::string::npos;
         colon = result.find(':')) {
      result[colon] = '0';
      std::size_t target = colon;
      if (target > 0 && result[target - 1] == '.') --target;
      if (target > 0 && IsDigit(result[target - 1])) {
        ++result[target - 1];
      } else {
        // The carry ran past the first digit: it becomes a new leading "1" (999.99 gives 1000).
        result.insert(target, 1, '1');
      }
    }
  }
  result.resize(result[keep - 1] == '.' ? keep - 1 : keep);
  return result;
}

std::string FormatCapacitance(double farads) {
  return FormatWithUnit(farads, kCapacitanceSteps);
}

std::string FormatResistance(double ohms) {
  if (ohms == 0.0) return "  N/A";
  return FormatWithUnit(ohms, kResistanceSteps);
}

void SnapshotDesign(DesignState& state) {
  state.C1Calc = state.C1;
  state.R1Calc = state.R1;
  state.R2Calc = state.R2;
  state.FreqDecimals = DecimalsTyped(state.InputText1);
  state.DutyDecimals = DecimalsTyped(state.InputText2);
}

}  // namespace t555
