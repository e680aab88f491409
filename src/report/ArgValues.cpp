#include "report/ArgValues.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "core/NumberChars.h"

namespace t555::cli {
namespace {

struct NamedValue {
  std::string_view name;
  int value;
};

// clang-format off
constexpr NamedValue kModes[] = {
    {"1", 1}, {"astable-above-50", 1},
    {"2", 2}, {"astable-50", 2},
    {"3", 3}, {"astable-below-50", 3},
    {"4", 4}, {"monostable", 4},
};
constexpr NamedValue kTimers[] = {{"555", 0}, {"556a", 2}, {"556b", 3}};
// clang-format on

template <std::size_t N>
std::optional<int> Lookup(const NamedValue (&table)[N], std::string_view text) {
  const std::string key = Lower(text);
  for (const NamedValue& entry : table) {
    if (entry.name == key) return entry.value;
  }
  return std::nullopt;
}

}  // namespace

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::optional<double> LeadingNumber(std::string_view text, std::string_view& rest) {
  const auto read = ReadLeadingDouble(text);
  if (!read) return std::nullopt;
  rest = text.substr(read->length);
  return read->value;
}

std::optional<int> ParseMode(std::string_view text) {
  return Lookup(kModes, text);
}

std::optional<int> ParseTimer(std::string_view text) {
  return Lookup(kTimers, text);
}

std::optional<Tolerances> ParseTolerances(std::string_view text) {
  Tolerances result;
  while (!text.empty()) {
    const auto comma = text.find(',');
    std::string_view part = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    if (part.size() < 3 || part[1] != '=') return std::nullopt;
    const char which = static_cast<char>(std::toupper(static_cast<unsigned char>(part[0])));
    std::string_view rest;
    const auto value = LeadingNumber(part.substr(2), rest);
    if (!value || !(rest.empty() || rest == "%") || *value < 0.0 || *value >= 100.0) {
      return std::nullopt;
    }
    if (which == 'R') {
      result.r_percent = *value;
    } else if (which == 'C') {
      result.c_percent = *value;
    } else {
      return std::nullopt;
    }
    if (comma != std::string_view::npos && text.empty()) return std::nullopt;  // trailing comma
  }
  return result;
}

std::optional<double> ParseCapacitance(std::string_view text) {
  struct Prefix {
    char letter;
    double factor;
  };
  static constexpr Prefix kPrefixes[] = {{'p', 1e-12}, {'n', 1e-9}, {'u', 1e-6}, {'m', 1e-3}};
  std::string_view rest;
  const auto number = LeadingNumber(text, rest);
  if (!number) return std::nullopt;
  double factor = 1.0;
  if (!rest.empty()) {
    const auto prefix = std::find_if(std::begin(kPrefixes), std::end(kPrefixes),
                                     [&](const Prefix& p) { return p.letter == rest[0]; });
    if (prefix != std::end(kPrefixes)) {
      factor = prefix->factor;
      rest.remove_prefix(1);
    }
  }
  if (!(rest.empty() || rest == "F" || rest == "f")) return std::nullopt;
  return *number * factor;
}

}  // namespace t555::cli
