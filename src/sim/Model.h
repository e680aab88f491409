// The timer parts a design can be simulated with: the formulas' ideal timer and named parts whose
// figures come from their data sheets, with "bipolar" and "cmos" as the default part of each
// family; their figures, their supply ranges and their spread from part to part.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace t555::sim {

enum class TimerModel { Ideal, Bipolar, Cmos, Ne555, Tlc555, Lmc555, Icm7555 };
inline constexpr TimerModel kAllModels[] = {
    TimerModel::Ideal,  TimerModel::Bipolar, TimerModel::Cmos,   TimerModel::Ne555,
    TimerModel::Tlc555, TimerModel::Lmc555,  TimerModel::Icm7555};
inline constexpr TimerModel kDefaultModel = TimerModel::Bipolar;

// "ideal", "bipolar", "cmos", "NE555", "TLC555", "LMC555", "ICM7555": the names the command-line
// tool and the JSON use. ParseModel takes them in any case.
std::string_view ModelName(TimerModel model);
std::optional<TimerModel> ParseModel(std::string_view name);
// "ideal timer", "bipolar timer", "CMOS timer": the words for sentences.
std::string_view FamilyName(TimerModel model);
// The part number simulated: "NE555" for "bipolar" and "NE555", "TLC555" for "cmos", ...; empty
// for the ideal timer.
std::string_view PartNumber(TimerModel model);
// The part in sentences: "bipolar timer", "CMOS timer", "ideal timer" for the three family names,
// the part number for a named part ("NE555").
std::string_view PartWords(TimerModel model);

// Every timer a simulation can use, in the order a list shows them, with its family and whether
// it is the one chosen by default.
struct TimerPartInfo {
  TimerModel model;
  std::string_view name;         // as ModelName
  std::string_view part_number;  // as PartNumber
  std::string_view family;       // as FamilyName
  bool is_default;
};
std::span<const TimerPartInfo> TimerParts();

// The figures of one part. The subcircuit in the netlist is written from these; where each
// figure comes from is said next to it in Model.cpp.
struct TimerParameters {
  // The comparator levels: the divider's 1/3 and 2/3 of the supply shifted by these offsets,
  // which stay the same in volts whatever the supply, so the period moves with the supply.
  double threshold_offset = 0.0;    // V added to the upper level
  double trigger_offset = 0.0;      // V added to the lower level
  double divider_resistance = 5e3;  // ohm, each of the divider's three resistors
  double threshold_delay = 0.0;     // s, from the threshold crossing to the output's fall
  double trigger_delay = 0.0;       // s, from the trigger crossing to the output's rise
  // The saturated discharge transistor: this voltage plus this resistance times its current.
  double discharge_saturation = 0.0;  // V
  double discharge_resistance = 0.0;  // ohm
  double output_high_drop = 0.0;      // V below Vcc at the high output
  double output_low_drop = 0.0;       // V above ground at the low output
  double output_resistance = 0.0;     // ohm, in series with the output stage
  double threshold_current = 0.0;     // A into the threshold pin, typical
  double trigger_current = 0.0;       // A out of the trigger pin, typical
  // The threshold pin's worst-case current, which limits the timing resistance.
  double worst_threshold_current = 0.0;  // A
  // The supply current with the output low and unloaded, at two supplies of the data sheet; the
  // deck draws it as a straight line through both.
  double supply_volts_low = 0.0;
  double supply_current_low = 0.0;  // A
  double supply_volts_high = 0.0;
  double supply_current_high = 0.0;  // A
  // The spread from part to part: one standard deviation of each level as a share of the supply,
  // cut where the data sheet's limits are, and the share by which the delays may differ.
  double threshold_sigma = 0.0;
  double threshold_limit = 0.0;
  double trigger_sigma = 0.0;
  double trigger_limit = 0.0;
  double delay_spread = 0.0;
  // The levels' drift with temperature, as a share of the supply per degree Celsius from 25
  // degrees, which moves the period as the data sheet's temperature coefficient says.
  double threshold_drift = 0.0;
  double trigger_drift = 0.0;
  // The steering diode of the below-50 % circuit: ideal (no drop) or a small-signal silicon diode
  // with these SPICE parameters, by default the widely published model of the 1N4148.
  bool ideal_diode = false;
  double diode_saturation_current = 2.52e-9;  // A
  double diode_emission = 1.752;              // emission coefficient N
  double diode_series_resistance = 0.568;     // ohm
};
const TimerParameters& ParametersOf(TimerModel model);

// How one part differs from the typical part of its kind: its levels shifted by these volts and
// its delays scaled by this factor.
struct TimerVariation {
  double threshold_shift = 0.0;  // V
  double trigger_shift = 0.0;    // V
  double delay_factor = 1.0;
};

// The longer of the part's two delays.
double LongestDelay(const TimerParameters& parameters);

// The levels of the typical part at `volts`: the threshold (upper) and trigger (lower) level.
double ThresholdLevel(const TimerParameters& parameters, double volts);
double TriggerLevel(const TimerParameters& parameters, double volts);

// The forward drop of the model's steering diode at `current` amperes (0 for the ideal diode).
double DiodeDrop(const TimerParameters& parameters, double current);

// The supply range of the part: from its data sheet's lowest recommended supply to its absolute
// maximum rating; the ideal model takes the whole range of both families.
struct SupplyRange {
  double min_volts = 0.0;
  double max_volts = 0.0;
};
SupplyRange SupplyRangeOf(TimerModel model);

inline constexpr double kDefaultSupply = 9.0;

// The largest timing resistance (R1 in the one-shot, R1 + R2 in the astables) the part can
// charge C1 through at `volts`: at the upper level the current through it, Vcc / 3 over the
// resistance, must stay above the threshold pin's worst-case current. The ideal timer is held to
// the CMOS parts' bound, as it takes the whole supply range of both families.
double MaxTimingResistance(TimerModel model, double volts);

// Empty when `volts` lies in the model's supply range, else one sentence that says the range.
std::string SupplyError(TimerModel model, double volts);

// The timers a simulation can choose, by the names ParseModel reads, in the order they are offered,
// and the one chosen until the user chooses another: every shell's list comes from here.
struct ModelChoices {
  std::vector<std::string> names;
  std::string chosen;
};
ModelChoices TimerChoices();

}  // namespace t555::sim
