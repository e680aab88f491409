#include "sim/PartsList.h"

#include <algorithm>
#include <cmath>

#include "core/CNumber.h"
#include "core/StandardValues.h"
#include "core/Timing.h"

namespace t555::sim {
namespace {

std::string Digits(double value, int significant) {
  return CNumber(value, significant);
}

struct Prefix {
  double factor;
  const char* text;
};

std::string WithPrefix(double value, std::initializer_list<Prefix> prefixes) {
  for (const Prefix& p : prefixes) {
    if (value >= p.factor * (1.0 - 1e-9)) return Digits(value / p.factor, 4) + p.text;
  }
  const Prefix& last = *(prefixes.end() - 1);
  return Digits(value / last.factor, 4) + last.text;
}

std::string Percent(double percent) {
  return Digits(percent, 3) + " %";
}

bool InSeries(Series series, double value) {
  const double nearest = NearestStandard(series, value);
  return nearest > 0.0 && std::abs(nearest / value - 1.0) < 1e-9;
}

// The coarsest series that holds the value.
std::string SeriesOf(double value) {
  for (Series series : kAllSeries) {
    if (InSeries(series, value)) return std::string(SeriesName(series));
  }
  return "none";
}

// The timer family's figures from the data page's table: the output (and discharge) sink current,
// and, for the bipolar timer, the threshold current that limits the timing resistance (the
// component notes: below Vcc / 7.5e-7 ohm). The ideal timer takes the stricter of the two.
struct FamilyLimits {
  double sink_amps;
  bool limits_resistance;
};
FamilyLimits LimitsOf(TimerModel model) {
  if (model == TimerModel::Ideal) return {0.100, true};
  if (FamilyName(model) == FamilyName(TimerModel::Bipolar)) return {0.200, true};
  return {0.100, false};
}
constexpr double kThresholdCurrentRule = 7.5e-7;  // A: Vcc over this is the largest resistance

// "555 timer, NE555 (bipolar)", "half A of a 556 dual timer, NE556 (bipolar)": the part number
// simulated and its family; the ideal timer stands for either family.
std::string TimerDescription(const PartsListInput& in) {
  const bool dual = in.timer_kind == 2 || in.timer_kind == 3;
  if (in.model == TimerModel::Ideal) {
    return dual ? std::string("half ") + (in.timer_kind == 2 ? "A" : "B") +
                      " of a 556 dual timer, bipolar or CMOS"
                : "555 timer, bipolar or CMOS";
  }
  const std::string family =
      FamilyName(in.model) == FamilyName(TimerModel::Bipolar) ? "bipolar" : "CMOS";
  std::string number(PartNumber(in.model));
  if (dual) {
    // The dual parts carry the single part's figures in each half: NE556, TLC556, LMC556,
    // ICM7556.
    const auto five = number.rfind("555");
    number.replace(five, 3, "556");
    return std::string("half ") + (in.timer_kind == 2 ? "A" : "B") + " of a 556 dual timer, " +
           number + " (" + family + ")";
  }
  return "555 timer, " + number + " (" + family + ")";
}

std::string CapacitorDescription(double farads) {
  if (farads < 1e-9 * (1.0 - 1e-9)) return "ceramic capacitor, C0G (NP0)";
  if (farads <= 10e-6 * (1.0 + 1e-9)) return "film capacitor";
  return "electrolytic capacitor (no film part is this large; its leakage makes the timing "
         "uncertain)";
}

// "timing capacitor, aluminium electrolytic, rated 16 V, leakage up to 160 uA".
std::string ChosenCapacitorDescription(CapacitorKind kind, double farads, double vcc) {
  const double rated = RatedVoltage(vcc);
  std::string text =
      "timing capacitor, " + std::string(CapacitorWords(kind)) + ", rated " + CNumber(rated) + " V";
  if (const double leak = MaxLeakage(kind, farads, rated); leak > 0.0) {
    text += ", leakage up to " + Digits(leak * 1e6, 3) + " uA";
  }
  return text;
}

std::string PowerText(double watts) {
  return watts >= 1.0 ? Digits(watts, 3) + " W" : Digits(watts * 1e3, 3) + " mW";
}

std::string AmpsText(double amps) {
  return Digits(amps * 1e3, 3) + " mA";
}

void Join(std::string& note, const std::string& more) {
  if (!note.empty()) note += "; ";
  note += more;
}

// The highest voltage across each timing resistor: the whole supply across the resistor that
// the discharge transistor pulls to ground from Vcc, two thirds of it across a resistor between
// C1 and a low node.
struct Stress {
  double r1_volts;
  double r2_volts;
};
Stress StressOf(int mode, double vcc) {
  const double two_thirds = 2.0 * vcc / 3.0;
  if (mode == ModeAstable50) return {two_thirds, two_thirds};
  return {vcc, two_thirds};
}

PartsListEntry Resistor(const std::string& name, double ohms, double volts,
                        const PartsListInput& in) {
  const double lowest = ohms * (1.0 - in.r_tolerance_percent / 100.0);
  PartsListEntry e{name,
                   ResistanceText(ohms),
                   Percent(in.r_tolerance_percent),
                   SeriesOf(ohms),
                   "metal-film resistor",
                   volts * volts / lowest,
                   {}};
  if (*e.power > kResistorRatingWatts) {
    Join(e.note, "dissipates up to " + PowerText(*e.power) + ", above the " +
                     PowerText(kResistorRatingWatts) + " of a small metal-film resistor");
  }
  return e;
}

}  // namespace

PartsListInput PartsListInputOf(const SimRequest& request, int timer_kind,
                                double r_tolerance_percent, double c_tolerance_percent) {
  PartsListInput input;
  input.mode = request.mode;
  input.r1 = request.r1;
  input.r2 = request.r2;
  input.c1 = request.c1;
  input.vcc = request.vcc;
  input.model = request.model;
  input.capacitor = request.capacitor;
  input.timer_kind = timer_kind;
  input.r_tolerance_percent = r_tolerance_percent;
  input.c_tolerance_percent = c_tolerance_percent;
  return input;
}

std::string ResistanceText(double ohms) {
  return WithPrefix(ohms, {{1e6, " M"}, {1e3, " K"}, {1.0, ""}});
}

std::string CapacitanceText(double farads) {
  return WithPrefix(farads, {{1e-6, " uF"}, {1e-9, " nF"}, {1e-12, " pF"}});
}

std::vector<PartsListEntry> BuildPartsList(const PartsListInput& in) {
  std::vector<PartsListEntry> list;
  const FamilyLimits limits = LimitsOf(in.model);
  const bool one_shot = in.mode == ModeMonostable;
  const Stress stress = StressOf(in.mode, in.vcc);
  const double r_low = 1.0 - in.r_tolerance_percent / 100.0;

  PartsListEntry timer{
      "IC1", in.timer_kind == 0 ? "555" : "556", "", "", TimerDescription(in), std::nullopt, {}};
  // The discharge transistor sinks the current of the resistor from Vcc and, while C1
  // discharges through R2, that of R2 (the 50 % circuit: only R2's).
  double sink = 0.0;
  if (in.mode != ModeAstable50) sink += in.vcc / (in.r1 * r_low);
  if (!one_shot) sink += stress.r2_volts / (in.r2 * r_low);
  if (sink > limits.sink_amps) {
    Join(timer.note, "the discharge transistor sinks up to " + AmpsText(sink) + ", above the " +
                         AmpsText(limits.sink_amps) + " the family allows");
  }
  list.push_back(timer);

  PartsListEntry r1 = Resistor("R1", in.r1, stress.r1_volts, in);
  const double timing_r = one_shot ? in.r1 : in.r1 + in.r2;
  const double largest = in.vcc / kThresholdCurrentRule;
  if (limits.limits_resistance && timing_r * (2.0 - r_low) > largest) {
    Join(r1.note, std::string(one_shot ? "R1" : "R1 + R2") + " may exceed " +
                      ResistanceText(largest) +
                      " (Vcc / 7.5e-7), where the threshold current of the bipolar timer upsets "
                      "the timing");
  }
  list.push_back(r1);
  if (!one_shot) list.push_back(Resistor("R2", in.r2, stress.r2_volts, in));
  list.push_back({"C1",
                  CapacitanceText(in.c1),
                  Percent(in.c_tolerance_percent),
                  SeriesOf(in.c1),
                  in.capacitor ? ChosenCapacitorDescription(*in.capacitor, in.c1, in.vcc)
                               : "timing " + CapacitorDescription(in.c1),
                  std::nullopt,
                  {}});
  list.push_back({"C2",
                  CapacitanceText(10e-9),
                  Percent(in.c_tolerance_percent),
                  SeriesOf(10e-9),
                  "ceramic capacitor, decouples the control pin",
                  std::nullopt,
                  {}});
  if (in.mode == ModeAstableBelow50) {
    for (const char* name : {"D1", "D2"}) {
      list.push_back({name, "1N4148", "", "", "small-signal silicon diode", std::nullopt, {}});
    }
  }
  return list;
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string TimingPartsText(const SimRequest& request) {
  std::string text = "R1 = " + ResistanceText(request.r1);
  if (request.mode != ModeMonostable) text += ", R2 = " + ResistanceText(request.r2);
  return text + ", C1 = " + CapacitanceText(request.c1);
}

std::string PartsListCsv(const std::vector<PartsListEntry>& entries) {
  std::string csv = "Designator,Value,Tolerance,Series,Description,Worst-case power (W),Note\n";
  for (const PartsListEntry& e : entries) {
    const std::string power = e.power ? Digits(*e.power, 3) : std::string();
    for (const std::string* field :
         {&e.designator, &e.value, &e.tolerance, &e.series, &e.description, &power}) {
      csv += CsvField(*field) + ",";
    }
    csv += CsvField(e.note) + "\n";
  }
  return csv;
}

std::string PartsListText(const std::vector<PartsListEntry>& entries) {
  const auto pad = [](std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
  };
  std::string text;
  for (const PartsListEntry& e : entries) {
    std::string line = "  " + pad(e.designator, 5) + pad(e.value, 10) +
                       pad(e.tolerance.empty() ? "-" : e.tolerance, 7) +
                       pad(e.series.empty() ? "-" : e.series, 6) + e.description;
    if (e.power) line += ", up to " + PowerText(*e.power);
    text += line + "\n";
    if (!e.note.empty()) text += "         note: " + e.note + "\n";
  }
  return text;
}

}  // namespace t555::sim
