#include "sim/Model.h"

#include <cmath>

#include "core/CNumber.h"

namespace t555::sim {
namespace {

struct ModelEntry {
  TimerModel model;
  std::string_view name;
  std::string_view family;
  SupplyRange supply;
  TimerParameters parameters;
};

// The small-signal silicon diode of the below-50 % circuit: the widely published SPICE model of
// the 1N4148 (IS = 2.52 nA, N = 1.752, RS = 0.568 ohm).
constexpr double kDiodeIs = 2.52e-9;
constexpr double kDiodeN = 1.752;
constexpr double kDiodeRs = 0.568;

// clang-format off
const ModelEntry kModels[] = {
    // The formulas' timer: no delay, no drops, no input currents, a perfect discharge switch and
    // an ideal steering diode. The netlist keeps tiny stand-ins (picoseconds, milliohms) where
    // the simulator needs a finite value.
    {TimerModel::Ideal, "ideal", "ideal timer", {2.0, 18.0},
     {.propagation_delay = 0.0, .discharge_resistance = 0.0, .output_high_drop = 0.0,
      .output_low_drop = 0.0, .output_resistance = 0.0, .threshold_current = 0.0,
      .trigger_current = 0.0, .ideal_diode = true}},
    // The bipolar timer (NE555 family).
    //  propagation delay 100 ns: the rise and fall times of the data page's table; the delay
    //    from a comparator to the output is assumed to be of the same size.
    //  discharge transistor 10 ohm: assumed, from the typical saturation of bipolar datasheets
    //    (about 0.1 to 0.2 V at 10 to 15 mA).
    //  output high 1.7 V below Vcc: datasheet typical (Vcc 15 V, 100 mA source); the Darlington
    //    output's two base-emitter drops.
    //  output low 0.1 V: datasheet typical at 10 mA sink.
    //  output resistance 3 ohm: assumed.
    //  threshold current 100 nA, trigger current 500 nA: the data page's table (typical).
    {TimerModel::Bipolar, "bipolar", "bipolar timer", {4.5, 18.0},
     {.propagation_delay = 100e-9, .discharge_resistance = 10.0, .output_high_drop = 1.7,
      .output_low_drop = 0.1, .output_resistance = 3.0, .threshold_current = 100e-9,
      .trigger_current = 500e-9, .ideal_diode = false, .diode_saturation_current = kDiodeIs,
      .diode_emission = kDiodeN, .diode_series_resistance = kDiodeRs}},
    // The CMOS timer (7555, TLC555 family).
    //  propagation delay 100 ns: assumed (the data page gives rise 20 ns, fall 75 ns).
    //  discharge transistor 15 ohm: assumed (a CMOS switch of the size that sinks 100 mA).
    //  output drops 0 V: a CMOS stage swings to the rails.
    //  output resistance 50 ohm: assumed, from the 10 mA source current of the data page's table
    //    at a drop of about 0.5 V.
    //  threshold and trigger current 10 pA: the data page's table (typical).
    {TimerModel::Cmos, "cmos", "CMOS timer", {2.0, 18.0},
     {.propagation_delay = 100e-9, .discharge_resistance = 15.0, .output_high_drop = 0.0,
      .output_low_drop = 0.0, .output_resistance = 50.0, .threshold_current = 10e-12,
      .trigger_current = 10e-12, .ideal_diode = false, .diode_saturation_current = kDiodeIs,
      .diode_emission = kDiodeN, .diode_series_resistance = kDiodeRs}},
};
// clang-format on

const ModelEntry& EntryOf(TimerModel model) {
  return kModels[static_cast<int>(model)];
}

// Thermal voltage at 27 degrees Celsius, the simulator's default temperature.
constexpr double kThermalVoltage = 0.025865;

}  // namespace

std::string_view ModelName(TimerModel model) {
  return EntryOf(model).name;
}

std::optional<TimerModel> ParseModel(std::string_view name) {
  for (const ModelEntry& entry : kModels) {
    if (entry.name == name) return entry.model;
  }
  return std::nullopt;
}

std::string_view FamilyName(TimerModel model) {
  return EntryOf(model).family;
}

const TimerParameters& ParametersOf(TimerModel model) {
  return EntryOf(model).parameters;
}

double DiodeDrop(const TimerParameters& parameters, double current) {
  if (parameters.ideal_diode || !(current > 0.0)) return 0.0;
  return parameters.diode_emission * kThermalVoltage *
             std::log1p(current / parameters.diode_saturation_current) +
         current * parameters.diode_series_resistance;
}

// The worst-case threshold current against the typical one of the data table.
constexpr double kWorstToTypicalCurrent = 2.5;

double MaxTimingResistance(TimerModel model, double volts) {
  const double typical = model == TimerModel::Ideal
                             ? ParametersOf(TimerModel::Cmos).threshold_current
                             : ParametersOf(model).threshold_current;
  return volts / (3.0 * kWorstToTypicalCurrent * typical);
}

SupplyRange SupplyRangeOf(TimerModel model) {
  return EntryOf(model).supply;
}

std::string SupplyError(TimerModel model, double volts) {
  const ModelEntry& entry = EntryOf(model);
  if (std::isfinite(volts) && volts >= entry.supply.min_volts && volts <= entry.supply.max_volts) {
    return {};
  }
  return "Supply out of range: the " + std::string(entry.family) + " works from " +
         CNumber(entry.supply.min_volts) + " to " + CNumber(entry.supply.max_volts) + " V.";
}

ModelChoices TimerChoices() {
  ModelChoices choices;
  for (const ModelEntry& entry : kModels) choices.names.emplace_back(entry.name);
  choices.chosen = ModelName(TimerModel::Bipolar);
  return choices;
}

}  // namespace t555::sim
