#include "sim/Model.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/CNumber.h"

namespace t555::sim {
namespace {

// The formulas' timer: no delay, no drops, no input currents, a perfect discharge switch and an
// ideal steering diode. The netlist keeps tiny stand-ins (picoseconds, milliohms) where the
// simulator needs a finite value.
constexpr TimerParameters kIdealParameters{
    .divider_resistance = 5e3, .worst_threshold_current = 25e-12, .ideal_diode = true};

// How the offsets follow from a data sheet's supply sensitivity: a level that sits a fixed
// number of volts inside the divider's level narrows the swing of C1 by a share that falls as
// 1 / Vcc, so the period grows with the supply. In the monostable only the upper level counts:
// T = RC ln(Vcc / (Vcc - Vth)); in the data sheets' astable (RA = RB) both count, the upper one
// 2.5 times and the lower one twice, over ln 2, per volt over 1 / Vcc.
//
// How the levels' drift follows from a data sheet's temperature coefficient of the timing
// interval: the one-shot's by the upper level alone (2.73 times its share), the astable's
// (RA = RB) by (2.5 x upper - 2 x lower) / ln 2; a part with one figure splits it between the
// levels, the upper one up, the lower one down.
//
// How the level spread follows from a data sheet's typical initial error (taken as one standard
// deviation): the one-shot's period moves 2.73 times the upper level's share of the supply, the
// astable's (RA = RB) by (2.5 x upper - 2 x lower) / ln 2.

// NE555, bipolar.
//  [TI] Texas Instruments SLFS022, xx555 Precision Timers, table Electrical Characteristics
//       (NE555) and Operating Characteristics.
//  [ST] STMicroelectronics NE555 data sheet (General-purpose single bipolar timer), table
//       Electrical characteristics.
//  threshold offset -0.03 V, trigger offset +0.04 V: the supply sensitivity of the timing
//    interval, typical 0.1 %/V monostable and 0.3 %/V astable [TI, Operating Characteristics]:
//    -0.03 V gives 0.11 %/V one-shot from 5 to 15 V (0.16 %/V with the discharge switch's
//    saturation, from which C1 starts), with +0.04 V 0.29 %/V astable. The trigger
//    level is then 1.71 V at 5 V and 5.04 V at 15 V (typical 1.67 V and 5 V, limits 1.1 to 2.2 V
//    and 4.5 to 5.6 V [TI]).
//  divider 5 kohm: the three resistors of the functional block diagram [TI].
//  threshold delay 0.5 us: turn-off time, from a pulse into the threshold to the output's fall
//    [ST]. trigger delay 0.1 us: the data sheets give no trigger delay; the output rise time of
//    100 ns [ST] is taken for it.
//  discharge 37 mV + 9.5 ohm: through 80 mV at 4.5 mA (5 V) and 180 mV at 15 mA (15 V) [ST].
//  output high 1.7 V below Vcc: 13.3 V at 15 V sourcing 100 mA [TI]; output low 0.1 V at
//    10 mA sink [TI]; output resistance 8 ohm: the high output falls from 13.3 V at 100 mA to
//    12.5 V at 200 mA [TI].
//  threshold current 30 nA typical, 250 nA maximum; trigger current 0.5 uA at 0 V [TI].
//  supply current 3 mA at 5 V and 10 mA at 15 V, output low, no load [TI].
//  spread: initial error 1 % monostable and 2.25 % astable typical [TI]: the upper level's
//    standard deviation 0.37 % of the supply, the lower level's 0.63 %; cut at the limits at
//    15 V (threshold 8.8 to 11.2 V, 8 %; trigger 4.5 to 5.6 V, taken as 3.3 %). Delays: no
//    spread given; 30 % taken.
//  drift: temperature coefficient of the timing interval 50 ppm/degree monostable, 150
//    ppm/degree astable [TI, Operating Characteristics]: the upper level +1.83e-5 and the lower
//    level -2.91e-5 of the supply per degree.
//  supply 4.5 V (recommended minimum) to 18 V (absolute maximum) [TI].
constexpr TimerParameters kNe555{.threshold_offset = -0.03,
                                 .trigger_offset = 0.04,
                                 .divider_resistance = 5e3,
                                 .threshold_delay = 0.5e-6,
                                 .trigger_delay = 0.1e-6,
                                 .discharge_saturation = 0.037,
                                 .discharge_resistance = 9.5,
                                 .output_high_drop = 1.7,
                                 .output_low_drop = 0.1,
                                 .output_resistance = 8.0,
                                 .threshold_current = 30e-9,
                                 .trigger_current = 0.5e-6,
                                 .worst_threshold_current = 250e-9,
                                 .supply_volts_low = 5.0,
                                 .supply_current_low = 3e-3,
                                 .supply_volts_high = 15.0,
                                 .supply_current_high = 10e-3,
                                 .threshold_sigma = 0.0037,
                                 .threshold_limit = 0.08,
                                 .trigger_sigma = 0.0063,
                                 .trigger_limit = 0.033,
                                 .delay_spread = 0.3,
                                 .threshold_drift = 1.83e-5,
                                 .trigger_drift = -2.91e-5};

// TLC555, CMOS.
//  [TI] Texas Instruments SLFS043, TLC555 LinCMOS Timer, tables Electrical characteristics at
//       VDD = 5 V and 15 V, and Operating characteristics.
//  offsets -19 mV and +19 mV: supply sensitivity of the timing interval 0.1 %/V typical
//    (RA = RB, 5 to 15 V) [TI]; the discharge switch's saturation (below) moves the period the
//    other way, so the offsets are larger than the levels alone would need. Trigger 1.69 V at
//    5 V (1.36 to 1.96 V), 5.02 V at 15 V (4.65 to 5.35 V).
//  divider 100 kohm: not in the data sheet; a value of the size that keeps it a small share of
//    the supply current.
//  delays 170 ns each: the data sheet gives none; they set the maximum frequency of its test
//    circuit (RA 470 ohm, RB 200 ohm, CT 200 pF, 5 V: 2.1 MHz typical, 1.2 MHz minimum) to
//    1.87 MHz beside the discharge switch. Spread 60 %: the minimum frequency
//    allows delays that much longer.
//  discharge 70 mV + 7 ohm: through 0.14 V at 10 mA (5 V) and 0.77 V at 100 mA (15 V) [TI].
//  output: rail to rail; 200 ohm: 4.8 V at 5 V sourcing 1 mA [TI].
//  threshold and trigger current 10 pA typical [TI]; worst case 25 pA taken (no maximum at
//    25 degrees).
//  supply current 170 uA at 5 V and 360 uA at 15 V [TI].
//  spread: initial error 1 % typical (astable) [TI]: each level 0.22 % of the supply; cut at the
//    limits at 15 V (threshold 9.45 to 10.55 V, 3.7 %; trigger 4.65 to 5.35 V, 2.3 %).
//  drift: the data sheet gives no temperature coefficient; the ICM7555's 50 ppm/degree
//    (astable) is taken.
//  supply 2 V (recommended minimum) to 18 V (absolute maximum) [TI].
constexpr TimerParameters kTlc555{.threshold_offset = -0.019,
                                  .trigger_offset = 0.019,
                                  .divider_resistance = 100e3,
                                  .threshold_delay = 170e-9,
                                  .trigger_delay = 170e-9,
                                  .discharge_saturation = 0.07,
                                  .discharge_resistance = 7.0,
                                  .output_high_drop = 0.0,
                                  .output_low_drop = 0.0,
                                  .output_resistance = 200.0,
                                  .threshold_current = 10e-12,
                                  .trigger_current = 10e-12,
                                  .worst_threshold_current = 25e-12,
                                  .supply_volts_low = 5.0,
                                  .supply_current_low = 170e-6,
                                  .supply_volts_high = 15.0,
                                  .supply_current_high = 360e-6,
                                  .threshold_sigma = 0.0022,
                                  .threshold_limit = 0.037,
                                  .trigger_sigma = 0.0022,
                                  .trigger_limit = 0.023,
                                  .delay_spread = 0.6,
                                  .threshold_drift = 7.7e-6,
                                  .trigger_drift = -7.7e-6};

// LMC555, CMOS.
//  [TI] Texas Instruments SNAS558, LMC555 CMOS Timer, table Electrical Characteristics.
//  offsets -3 mV and 0: timing shift with supply 0.3 %/V at 5 V +/- 1 V (the one-shot of the
//    test circuit) [TI]: most of it comes from the discharge switch's saturation (below), from
//    which C1 starts; the lower level's offset is not given. Trigger 0.5 V at 1.5 V (0.4 to
//    0.6 V) and 4.0 V at 12 V (3.7 to 4.3 V).
//  divider 100 kohm: not in the data sheet, as for the TLC555.
//  trigger delay 100 ns: trigger propagation delay at 5 V [TI]. threshold delay 30 ns: not
//    given; with it the maximum frequency (3 MHz typical at 5 V [TI]) is 3.3 MHz in the TLC555's
//    test circuit (RA 470 ohm, RB 200 ohm, CT 200 pF). Spread 30 % taken.
//  discharge 67 mV + 8.3 ohm: through 75 mV at 1 mA (1.5 V) and 150 mV at 10 mA (5 V) [TI].
//  output: rail to rail; 150 ohm: 4.7 V at 5 V sourcing 2 mA [TI].
//  threshold and trigger current 10 pA typical [TI]; worst case 25 pA taken.
//  supply current 100 uA at 5 V and 150 uA at 12 V [TI].
//  spread: the timing accuracy of the one-shot, 1.1 ms (1.0 to 1.2 ms) [TI], taken as +/-3
//    standard deviations: each level 1.1 % of the supply; cut at the limits at 12 V (control
//    7.4 to 8.6 V, 5 %; trigger 3.7 to 4.3 V, 2.5 %).
//  drift: timing shift with temperature 75 ppm/degree at 5 V (the one-shot) [TI]: the upper
//    level +2.75e-5 of the supply per degree.
//  supply 1.5 to 15 V (operating ratings) [TI].
constexpr TimerParameters kLmc555{.threshold_offset = -0.003,
                                  .trigger_offset = 0.0,
                                  .divider_resistance = 100e3,
                                  .threshold_delay = 30e-9,
                                  .trigger_delay = 100e-9,
                                  .discharge_saturation = 0.067,
                                  .discharge_resistance = 8.3,
                                  .output_high_drop = 0.0,
                                  .output_low_drop = 0.0,
                                  .output_resistance = 150.0,
                                  .threshold_current = 10e-12,
                                  .trigger_current = 10e-12,
                                  .worst_threshold_current = 25e-12,
                                  .supply_volts_low = 5.0,
                                  .supply_current_low = 100e-6,
                                  .supply_volts_high = 12.0,
                                  .supply_current_high = 150e-6,
                                  .threshold_sigma = 0.011,
                                  .threshold_limit = 0.05,
                                  .trigger_sigma = 0.011,
                                  .trigger_limit = 0.025,
                                  .delay_spread = 0.3,
                                  .threshold_drift = 2.75e-5,
                                  .trigger_drift = 0.0};

// ICM7555, CMOS.
//  [PH] Philips Semiconductors ICM7555 data sheet (General purpose CMOS timer, August 1994),
//       table DC and AC electrical characteristics.
//  [IS] Intersil FN2867, ICM7555/ICM7556 General Purpose Timers, features.
//  offsets -12 mV and +12 mV: astable drift with supply 0.1 %/V (5 to 15 V) [PH].
//  divider 100 kohm: not in the data sheet, as for the TLC555.
//  delays 380 ns each: not given; they set the maximum frequency in the TLC555's test circuit
//    to 1.03 MHz, the typical speed [IS], above the 500 kHz guaranteed [PH]. Spread 60 %.
//  discharge 0.2 V at 10 mA (5 V) [PH]: 20 ohm.
//  output: rail to rail; 500 ohm: 4.5 V at 5 V sourcing 1 mA [PH].
//  threshold and trigger current 20 pA typical [IS]; worst case 50 pA taken.
//  supply current 50 uA at 3 V and 180 uA at 16 V [PH].
//  spread: initial accuracy 1 % (astable) [PH]: each level 0.22 % of the supply; cut at the
//    limits at 5 V (threshold 0.63 to 0.67 of the supply, taken as 3.5 %; trigger 0.29 to 0.34,
//    4 %).
//  drift: astable drift with temperature 50 ppm/degree at 5 V [PH]: each level 7.7e-6 of the
//    supply per degree.
//  supply 2 to 18 V (guaranteed range) [IS].
constexpr TimerParameters kIcm7555{.threshold_offset = -0.012,
                                   .trigger_offset = 0.012,
                                   .divider_resistance = 100e3,
                                   .threshold_delay = 380e-9,
                                   .trigger_delay = 380e-9,
                                   .discharge_saturation = 0.0,
                                   .discharge_resistance = 20.0,
                                   .output_high_drop = 0.0,
                                   .output_low_drop = 0.0,
                                   .output_resistance = 500.0,
                                   .threshold_current = 20e-12,
                                   .trigger_current = 20e-12,
                                   .worst_threshold_current = 50e-12,
                                   .supply_volts_low = 3.0,
                                   .supply_current_low = 50e-6,
                                   .supply_volts_high = 16.0,
                                   .supply_current_high = 180e-6,
                                   .threshold_sigma = 0.0022,
                                   .threshold_limit = 0.035,
                                   .trigger_sigma = 0.0022,
                                   .trigger_limit = 0.04,
                                   .delay_spread = 0.6,
                                   .threshold_drift = 7.7e-6,
                                   .trigger_drift = -7.7e-6};

struct ModelEntry {
  TimerModel model;
  std::string_view name;
  std::string_view part_number;
  std::string_view family;
  std::string_view words;
  SupplyRange supply;
  const TimerParameters* parameters;
};

// In the order of TimerModel; "bipolar" and "cmos" are the NE555 and the TLC555.
const ModelEntry kModels[] = {
    {TimerModel::Ideal, "ideal", "", "ideal timer", "ideal timer", {2.0, 18.0}, &kIdealParameters},
    {TimerModel::Bipolar,
     "bipolar",
     "NE555",
     "bipolar timer",
     "bipolar timer",
     {4.5, 18.0},
     &kNe555},
    {TimerModel::Cmos, "cmos", "TLC555", "CMOS timer", "CMOS timer", {2.0, 18.0}, &kTlc555},
    {TimerModel::Ne555, "NE555", "NE555", "bipolar timer", "NE555", {4.5, 18.0}, &kNe555},
    {TimerModel::Tlc555, "TLC555", "TLC555", "CMOS timer", "TLC555", {2.0, 18.0}, &kTlc555},
    {TimerModel::Lmc555, "LMC555", "LMC555", "CMOS timer", "LMC555", {1.5, 15.0}, &kLmc555},
    {TimerModel::Icm7555, "ICM7555", "ICM7555", "CMOS timer", "ICM7555", {2.0, 18.0}, &kIcm7555},
};

constexpr TimerPartInfo kPartInfos[] = {
    {TimerModel::Ideal, "ideal", "", "ideal timer", false},
    {TimerModel::Bipolar, "bipolar", "NE555", "bipolar timer", true},
    {TimerModel::Cmos, "cmos", "TLC555", "CMOS timer", false},
    {TimerModel::Ne555, "NE555", "NE555", "bipolar timer", false},
    {TimerModel::Tlc555, "TLC555", "TLC555", "CMOS timer", false},
    {TimerModel::Lmc555, "LMC555", "LMC555", "CMOS timer", false},
    {TimerModel::Icm7555, "ICM7555", "ICM7555", "CMOS timer", false},
};

const ModelEntry& EntryOf(TimerModel model) {
  return kModels[static_cast<int>(model)];
}

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Thermal voltage at 27 degrees Celsius, the simulator's default temperature.
constexpr double kThermalVoltage = 0.025865;

}  // namespace

std::string_view ModelName(TimerModel model) {
  return EntryOf(model).name;
}

std::optional<TimerModel> ParseModel(std::string_view name) {
  for (const ModelEntry& entry : kModels) {
    if (SameLetters(entry.name, name)) return entry.model;
  }
  return std::nullopt;
}

std::string_view FamilyName(TimerModel model) {
  return EntryOf(model).family;
}

std::string_view PartNumber(TimerModel model) {
  return EntryOf(model).part_number;
}

std::string_view PartWords(TimerModel model) {
  return EntryOf(model).words;
}

std::span<const TimerPartInfo> TimerParts() {
  return kPartInfos;
}

const TimerParameters& ParametersOf(TimerModel model) {
  return *EntryOf(model).parameters;
}

double LongestDelay(const TimerParameters& parameters) {
  return std::max(parameters.threshold_delay, parameters.trigger_delay);
}

double ThresholdLevel(const TimerParameters& parameters, double volts) {
  return 2.0 * volts / 3.0 + parameters.threshold_offset;
}

double TriggerLevel(const TimerParameters& parameters, double volts) {
  return volts / 3.0 + parameters.trigger_offset;
}

double DiodeDrop(const TimerParameters& parameters, double current) {
  if (parameters.ideal_diode || !(current > 0.0)) return 0.0;
  return parameters.diode_emission * kThermalVoltage *
             std::log1p(current / parameters.diode_saturation_current) +
         current * parameters.diode_series_resistance;
}

double MaxTimingResistance(TimerModel model, double volts) {
  return volts / (3.0 * ParametersOf(model).worst_threshold_current);
}

SupplyRange SupplyRangeOf(TimerModel model) {
  return EntryOf(model).supply;
}

std::string SupplyError(TimerModel model, double volts) {
  const ModelEntry& entry = EntryOf(model);
  if (std::isfinite(volts) && volts >= entry.supply.min_volts && volts <= entry.supply.max_volts) {
    return {};
  }
  return "Supply out of range: the " + std::string(entry.words) + " works from " +
         CNumber(entry.supply.min_volts) + " to " + CNumber(entry.supply.max_volts) + " V.";
}

ModelChoices TimerChoices() {
  ModelChoices choices;
  for (const ModelEntry& entry : kModels) choices.names.emplace_back(entry.name);
  choices.chosen = ModelName(TimerModel::Bipolar);
  return choices;
}

}  // namespace t555::sim
