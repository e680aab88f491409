// The component value dialog's rules: what it offers and what OK stores.
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "core/Engineering.h"
#include "core/Timing.h"
#include "draw/Design.h"

namespace t555 {
namespace {

// The typed number may move at most this factor away from the shown one, either way.
constexpr double kMaxAdjustment = 1.2;
// Both limits belong to the range, but base * 1.2 and base / 1.2 come out of binary arithmetic
// a hair off the decimal limit (30.54 * 1.2 gives 36.647999...; 120 / 1.2 may exceed 100), which
// would refuse the exact limit typed. The slack is far below any digit the dialog shows.
constexpr double kLimitSlack = 1e-12;
constexpr const char* kAdjustmentRefused = "Maximum adjustment is +/- 20%.";

struct UnitFactor {
  std::string_view unit;
  double factor;
};

// clang-format off
constexpr std::array<UnitFactor, 8> kUnitFactors = {{
    {"pF", 1e-12}, {"nF", 1e-9}, {"uF", 1e-6}, {"F", 1.0},
    {"G",  1e9},   {"M",  1e6},  {"K",  1e3},  {"",  1.0},
}};
// clang-format on

// "100nF" -> "100", "nF"; values from a millifarad up carry no unit letter: "0.001" -> "F".
void SplitCapacitance(const std::string& text, AdjustView& view) {
  const std::size_t size = text.size();
  if (size >= 2 && std::string_view("npu").find(text[size - 2]) != std::string_view::npos) {
    view.value_text = text.substr(0, size - 2);
    view.unit = text.substr(size - 2);
  } else {
    view.value_text = text;
    view.unit = "F";
  }
}

// "7.214K" -> "7.214", "K"; "470" and "  N/A" keep the whole text and no multiplier.
void SplitResistance(const std::string& text, AdjustView& view) {
  if (!text.empty() && std::string_view("GKM").find(text.back()) != std::string_view::npos) {
    view.value_text = text.substr(0, text.size() - 1);
    view.unit = text.substr(text.size() - 1);
  } else {
    view.value_text = text;
    view.unit.clear();
  }
}

void Report(const ErrorFn& report, const std::string& message) {
  if (report) report(message);
}

}  // namespace

AdjustView OpenAdjust(const DesignState& state) {
  AdjustView view;
  if (state.AdjustC1) {
    view.name = "C1";
    SplitCapacitance(FormatCapacitance(state.C1Calc), view);
  } else {
    const bool first = state.HoverResistor == 1;
    view.name = first ? "R1" : "R2";
    SplitResistance(FormatResistance(first ? state.R1Calc : state.R2Calc), view);
  }
  view.base = ParseNumber(view.value_text);
  return view;
}

double AdjustUnitFactor(std::string_view unit) {
  for (const UnitFactor& entry : kUnitFactors) {
    if (entry.unit == unit) return entry.factor;
  }
  return 1.0;
}

bool ApplyAdjust(const AdjustView& view, std::string_view typed, DesignState& state,
                 const ErrorFn& report) {
  return ApplyAdjust(view, ParseNumber(typed), state, report);
}

bool ApplyAdjust(const AdjustView& view, double number, DesignState& state, const ErrorFn& report) {
  const double upper = view.base * kMaxAdjustment * (1.0 + kLimitSlack);
  const double lower = view.base / kMaxAdjustment * (1.0 - kLimitSlack);
  if (number > upper || number < lower) {
    Report(report, kAdjustmentRefused);
    return false;
  }
  // Try the value on copies first: the recomputation must find a usable timing.
  double c1 = state.C1;
  double r1 = state.R1;
  double r2 = state.R2;
  double& changed = view.name == "C1" ? c1 : (view.name == "R1" ? r1 : r2);
  changed = number * AdjustUnitFactor(view.unit);
  const int mode = state.DesignMode;
  if (!IsUsableTiming(mode, TimesFromComponents(mode, r1, r2, c1))) {
    Report(report, kNoValidTimingMessage);
    return false;
  }
  state.C1 = c1;
  state.R1 = r1;
  state.R2 = r2;
  return true;
}

bool ApplyResistors(DesignState& state, double r1, double r2, const ErrorFn& report) {
  // The tool's own values, not a typed one: no +/- 20 % test, but the recomputation must find a
  // usable timing with them, or the design stays as it was.
  const int mode = state.DesignMode;
  const double stored_r2 = mode == ModeMonostable ? state.R2 : r2;
  const auto usable = [](double ohms) { return std::isfinite(ohms) && ohms > 0.0; };
  if (!usable(r1) || !usable(stored_r2) ||
      !IsUsableTiming(mode, TimesFromComponents(mode, r1, stored_r2, state.C1))) {
    Report(report, kNoValidTimingMessage);
    return false;
  }
  state.R1 = r1;
  state.R2 = stored_r2;
  return true;
}

}  // namespace t555
