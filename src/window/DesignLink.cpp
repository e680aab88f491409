#include "window/DesignLink.h"

#include <array>
#include <charconv>
#include <cmath>
#include <functional>

#include "core/NumberChars.h"
#include "core/Timing.h"

namespace t555::window {
namespace {

constexpr const char* kTooLong = "This link is too long to hold a design.";
constexpr const char* kNotDesign = "This link does not hold a design of this page.";
constexpr const char* kNewer = "This link was made by a newer version of the page.";
constexpr const char* kIncomplete = "This link's design is incomplete.";

// Components and supplies outside these bounds are no design's.
constexpr double kSmallestValue = 1e-30;
constexpr double kLargestValue = 1e30;
constexpr int kLargestDecade = 99;
constexpr std::size_t kLongestNumber = 32;

struct TimerName {
  std::uint8_t kind;
  std::string_view name;
};
constexpr std::array<TimerName, 3> kTimerNames = {{{0, "555"}, {2, "556a"}, {3, "556b"}}};

bool Unreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         std::string_view("-._~,+").find(c) != std::string_view::npos;
}

std::string PercentEncoded(std::string_view text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    if (Unreserved(c)) {
      out += c;
    } else {
      const auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Only printable ASCII comes out: what the fields take and the numbers need.
std::optional<std::string> PercentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%') {
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = HexDigit(text[i + 1]);
      const int low = HexDigit(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      c = static_cast<char>(high * 16 + low);
      i += 2;
    }
    if (c < 0x20 || c > 0x7E) return std::nullopt;
    out += c;
  }
  return out;
}

// The shortest of the round-trip texts, without an exponent where the digits reach the point:
// 6800 rather than 6.8e+03 or 6800.0000000000009.
std::string NumberText(double value) {
  int precision = 1;
  while (precision < 17) {
    const auto read = ReadLeadingDouble(GeneralText(value, precision));
    if (read && read->value == value) break;
    ++precision;
  }
  if (value == 0.0) return "0";
  const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
  if (exponent >= precision && exponent < 17) precision = exponent + 1;
  return GeneralText(value, precision);
}

std::optional<int> ReadInt(std::string_view text, int lowest, int highest) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}

// A whole decimal number within the bounds; never inf or NaN.
std::optional<double> ReadNumber(std::string_view text, double lowest, double highest) {
  if (text.empty() || text.size() > kLongestNumber || text.front() == '-') return std::nullopt;
  const auto read = ReadLeadingDouble(text);
  if (!read || read->length != text.size() || !std::isfinite(read->value)) return std::nullopt;
  if (read->value < lowest || read->value > highest) return std::nullopt;
  return read->value;
}

std::optional<double> ReadComponent(std::string_view text) {
  return ReadNumber(text, kSmallestValue, kLargestValue);
}

using KeyReader = std::function<bool(std::string_view, DesignLink&)>;

struct KeyRule {
  std::string_view key;
  std::string_view what;  // for the refusal: "This link's <what> is not valid."
  KeyReader read;
};

bool ReadField(std::string_view text, std::string& field) {
  if (text.size() > kMaxLinkFieldLength) return false;
  field = text;
  return true;
}

bool ReadStep(std::string_view text, DesignLink& link) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return false;
  const auto index = ReadInt(text.substr(0, comma), 0, static_cast<int>(kCapSteps.size()) - 1);
  const auto decade = ReadInt(text.substr(comma + 1), -kLargestDecade, kLargestDecade);
  if (!index || !decade) return false;
  link.step = LinkCapStep{*index, *decade};
  return true;
}

bool ReadTimer(std::string_view text, DesignLink& link) {
  for (const TimerName& timer : kTimerNames) {
    if (timer.name == text) {
      link.timer = timer.kind;
      return true;
    }
  }
  return false;
}

bool ReadInto(std::optional<double> value, std::optional<double>& into) {
  into = value;
  return value.has_value();
}

LinkSimulation& Simulation(DesignLink& link) {
  if (!link.simulation) link.simulation.emplace();
  return *link.simulation;
}

const std::array<KeyRule, 11> kKeyRules = {{
    {"mode", "design mode",
     [](std::string_view t, DesignLink& l) {
       const auto mode = ReadInt(t, ModeAstableAbove50, ModeMonostable);
       l.mode = mode.value_or(0);
       return mode.has_value();
     }},
    {"f1", "first field", [](std::string_view t, DesignLink& l) { return ReadField(t, l.field1); }},
    {"f2", "duty-cycle field",
     [](std::string_view t, DesignLink& l) { return ReadField(t, l.field2); }},
    {"step", "capacitor step", ReadStep},
    {"timer", "timer", ReadTimer},
    {"c1", "C1",
     [](std::string_view t, DesignLink& l) { return ReadInto(ReadComponent(t), l.c1); }},
    {"r1", "R1",
     [](std::string_view t, DesignLink& l) { return ReadInto(ReadComponent(t), l.r1); }},
    {"r2", "R2",
     [](std::string_view t, DesignLink& l) { return ReadInto(ReadComponent(t), l.r2); }},
    {"snapshot", "snapshot",
     [](std::string_view t, DesignLink& l) {
       l.snapshot = t == "1";
       return l.snapshot;
     }},
    {"model", "timer model",
     [](std::string_view t, DesignLink& l) {
       const auto model = sim::ParseModel(t);
       if (model) Simulation(l).model = *model;
       return model.has_value();
     }},
    {"vcc", "supply",
     [](std::string_view t, DesignLink& l) {
       const auto vcc = ReadNumber(t, 0.0, kMaxLinkSupply);
       if (vcc) Simulation(l).vcc = *vcc;
       return vcc.has_value();
     }},
}};

const KeyRule* FindRule(std::string_view key) {
  for (const KeyRule& rule : kKeyRules) {
    if (rule.key == key) return &rule;
  }
  return nullptr;
}

// A fragment writes ':' and '/' percent-encoded: a text with either and no '#' is an address
// without a fragment.
std::string_view Fragment(std::string_view text) {
  const std::size_t hash = text.find('#');
  if (hash != std::string_view::npos) return text.substr(hash + 1);
  return text.find_first_of(":/") == std::string_view::npos ? text : std::string_view();
}

// The version part: "v=1" is read; a larger number belongs to a later page.
std::string CheckVersion(std::string_view part) {
  if (part.substr(0, 2) != "v=") return kNotDesign;
  const auto version = ReadInt(part.substr(2), 1, 999);
  if (!version) return kNotDesign;
  if (*version > kDesignLinkVersion) return kNewer;
  return {};
}

// What the parts mean together: values and choices belong to a calculated design.
std::string CheckCombination(const DesignLink& link) {
  const bool values = link.c1 || link.r1 || link.r2;
  if (link.mode == 0 || (!link.step && (values || link.simulation)) || (link.snapshot && !values)) {
    return kIncomplete;
  }
  if (link.mode == ModeMonostable && link.r2) return "This link's R2 is not valid.";
  return {};
}

DecodedLink Refused(std::string error) {
  return DecodedLink{DesignLink{}, std::move(error)};
}

}  // namespace

std::string EncodeDesignLink(const DesignLink& link) {
  if (link.mode == 0) return {};
  std::string out = "v=" + std::to_string(kDesignLinkVersion);
  const auto add = [&out](std::string_view key, std::string_view value) {
    out += '&';
    out += key;
    out += '=';
    out += value;
  };
  add("mode", std::to_string(link.mode));
  add("f1", PercentEncoded(link.field1.substr(0, kMaxLinkFieldLength)));
  add("f2", PercentEncoded(link.field2.substr(0, kMaxLinkFieldLength)));
  if (link.step) {
    add("step", std::to_string(link.step->index) + "," + std::to_string(link.step->decade));
  }
  for (const TimerName& timer : kTimerNames) {
    if (timer.kind == link.timer) add("timer", timer.name);
  }
  const std::pair<std::string_view, const std::optional<double>*> values[] = {
      {"c1", &link.c1}, {"r1", &link.r1}, {"r2", &link.r2}};
  for (const auto& [key, value] : values) {
    if (*value) add(key, NumberText(**value));
  }
  if (link.snapshot) add("snapshot", "1");
  if (link.simulation) {
    add("model", sim::ModelName(link.simulation->model));
    add("vcc", NumberText(link.simulation->vcc));
  }
  return out;
}

DecodedLink DecodeDesignLink(std::string_view text) {
  if (text.size() > kMaxLinkLength) return Refused(kTooLong);
  const std::string_view fragment = Fragment(text);
  if (fragment.empty()) return {};
  DesignLink link;
  std::array<bool, kKeyRules.size()> seen{};
  std::size_t start = 0;
  bool first = true;
  while (start <= fragment.size()) {
    std::size_t end = fragment.find('&', start);
    if (end == std::string_view::npos) end = fragment.size();
    const std::string_view part = fragment.substr(start, end - start);
    start = end + 1;
    if (first) {
      const std::string refused = CheckVersion(part);
      if (!refused.empty()) return Refused(refused);
      first = false;
      continue;
    }
    const std::size_t eq = part.find('=');
    const KeyRule* rule = eq == std::string_view::npos ? nullptr : FindRule(part.substr(0, eq));
    if (rule == nullptr) return Refused(kNotDesign);
    bool& was_seen = seen[static_cast<std::size_t>(rule - kKeyRules.data())];
    if (was_seen) return Refused(kNotDesign);
    was_seen = true;
    const auto value = PercentDecoded(part.substr(eq + 1));
    if (!value || !rule->read(*value, link)) {
      return Refused("This link's " + std::string(rule->what) + " is not valid.");
    }
  }
  std::string refused = CheckCombination(link);
  if (!refused.empty()) return Refused(std::move(refused));
  return DecodedLink{std::move(link), {}};
}

void LinkRecord::DesignPageOpened(int mode) {
  *this = LinkRecord{};
  mode_ = mode;
}

void LinkRecord::Calculated(const DesignState& state) {
  calculated_ = true;
  stored_ = false;
  field1_ = state.InputText1;
  field2_ = state.InputText2;
  step_ = LinkCapStep{state.CapStepIndex, state.CapDecade};
}

void LinkRecord::Snapshot(const DesignState& state) {
  // The fields are the ones the value dialog's recomputation counts the decimals of from now on;
  // and after stored values, the values it refers to are those.
  field1_ = state.InputText1;
  field2_ = state.InputText2;
  snapshot_ = stored_;
}

DesignLink LinkRecord::Link(const DesignState& state,
                            const std::optional<LinkSimulation>& simulation) const {
  DesignLink link;
  if (mode_ == 0 || !state.DesignShown) return link;
  link.mode = mode_;
  link.timer = state.TimerKind;
  if (!calculated_) {
    link.field1 = state.InputText1;
    link.field2 = state.InputText2;
    return link;
  }
  link.field1 = field1_;
  link.field2 = field2_;
  link.step = step_;
  if (stored_) {
    link.c1 = state.C1;
    link.r1 = state.R1;
    if (mode_ != ModeMonostable) link.r2 = state.R2;
    link.snapshot = snapshot_;
  }
  link.simulation = simulation;
  return link;
}

}  // namespace t555::window
