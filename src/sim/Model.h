// The three behavioural timer models a design can be simulated with, their figures, and the
// supply range of each timer family.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace t555::sim {

enum class TimerModel { Ideal, Bipolar, Cmos };
inline constexpr TimerModel kAllModels[] = {TimerModel::Ideal, TimerModel::Bipolar,
                                            TimerModel::Cmos};

// "ideal", "bipolar", "cmos": the names the command-line tool and the JSON use.
std::string_view ModelName(TimerModel model);
std::optional<TimerModel> ParseModel(std::string_view name);
// "ideal timer", "bipolar timer", "CMOS timer": the words for sentences.
std::string_view FamilyName(TimerModel model);

// The figures of one model. The subcircuit in the netlist is written from these; where each
// figure comes from is said next to it in Model.cpp.
struct TimerParameters {
  double propagation_delay = 0.0;     // s, from a comparator crossing to the output edge
  double discharge_resistance = 0.0;  // ohm, the saturated discharge transistor
  double output_high_drop = 0.0;      // V below Vcc at the high output
  double output_low_drop = 0.0;       // V above ground at the low output
  double output_resistance = 0.0;     // ohm, in series with the output stage
  double threshold_current = 0.0;     // A into the threshold pin
  double trigger_current = 0.0;       // A out of the trigger pin
  // The steering diode of the below-50 % circuit: ideal (no drop) or a small-signal silicon diode
  // with these SPICE parameters.
  bool ideal_diode = false;
  double diode_saturation_current = 0.0;  // A
  double diode_emission = 1.0;            // emission coefficient N
  double diode_series_resistance = 0.0;   // ohm
};
const TimerParameters& ParametersOf(TimerModel model);

// The forward drop of the model's steering diode at `current` amperes (0 for the ideal diode).
double DiodeDrop(const TimerParameters& parameters, double current);

// The supply range of the timer family (the specifications table of the data pages); the ideal
// model takes the whole range of both families.
struct SupplyRange {
  double min_volts = 0.0;
  double max_volts = 0.0;
};
SupplyRange SupplyRangeOf(TimerModel model);

inline constexpr double kDefaultSupply = 9.0;

// The largest timing resistance (R1 in the one-shot, R1 + R2 in the astables) the family can
// charge C1 through at `volts`. At the upper level the current through it, Vcc / 3 over the
// resistance, must stay above the threshold pin's worst-case current; the bipolar part's notes
// put that at 250 nA (Vcc / 7.5e-7 ohms), two and a half times the 100 nA of its data table, and
// the same share of the CMOS part's 10 pA gives its bound. The ideal timer is held to the larger
// (the CMOS) bound, as it takes the whole supply range of both families.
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
