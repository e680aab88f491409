#include "sim/Capacitor.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace t555::sim {
namespace {

struct KindFigures {
  CapacitorKind kind;
  std::string_view name;
  std::string_view words;
  double leakage_per_farad_volt;  // A / (F V): the k of k C V
  double leakage_floor;           // A
  double typical_share;           // of the rated maximum
  double bias_loss_at_rated;      // share of the capacitance lost at the rated voltage
  double tempco;                  // per degree, linear (film, C0G, electrolytic, tantalum)
  double class2_loss;             // class-2 ceramics: share lost at the end of the range
  double class2_span;             // degrees from 25 to that end
  double tolerance_percent;       // as usually sold
};

// Where the figures come from:
//  leakage of aluminium electrolytics: 0.01 C V (uA, with C in uF and V in volts) or 3 uA,
//    whichever is larger, after two minutes at the rated voltage: the general-purpose series of
//    the large makers (Nichicon, Panasonic, Rubycon) state this limit. Tantalum: 0.01 C V or
//    0.5 uA (KEMET T491 and AVX TAJ, the same form). The typical share of the limit a part draws
//    once it has formed is not in those tables; a tenth is taken.
//  DC bias: X7R -20 % at the rated voltage (WIMA's table of dielectrics, X7R: capacitance
//    versus voltage -20 %); X5R: twice that, taken (smaller cases of the same value are worse).
//  temperature: C0G 0 (EIA class 1, 0 +/- 30 ppm per degree); polyester film +300 ppm per degree
//    (WIMA's table, PET: +/- 5 % from -55 to +105 degrees, rising with the temperature);
//    tantalum +550 ppm per degree (the same table: +/- 10 % from -55 to +125 degrees), taken for
//    aluminium electrolytics too; X7R and X5R lose up to 15 % towards either end of their ranges
//    (EIA class 2: -55 to +125 and -55 to +85 degrees).
//  tolerance: C0G 5 %, polyester film 10 %, X7R 10 %, tantalum 20 % (the middle or the wider of
//    the grades in WIMA's table); aluminium electrolytics 20 % (grade M of the general-purpose
//    series); X5R 20 %, taken as the X7R's wider grade.
constexpr KindFigures kKinds[] = {
    {CapacitorKind::C0g, "c0g", "C0G (NP0) ceramic", 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 5.0},
    {CapacitorKind::Film, "film", "polyester film", 0.0, 0.0, 0.0, 0.0, 300e-6, 0.0, 1.0, 10.0},
    {CapacitorKind::X7r, "x7r", "X7R ceramic", 0.0, 0.0, 0.0, 0.20, 0.0, 0.15, 100.0, 10.0},
    {CapacitorKind::X5r, "x5r", "X5R ceramic", 0.0, 0.0, 0.0, 0.40, 0.0, 0.15, 80.0, 20.0},
    {CapacitorKind::Electrolytic, "electrolytic", "aluminium electrolytic", 0.01, 3e-6, 0.1, 0.0,
     550e-6, 0.0, 1.0, 20.0},
    {CapacitorKind::Tantalum, "tantalum", "tantalum", 0.01, 0.5e-6, 0.1, 0.0, 550e-6, 0.0, 1.0,
     20.0},
};

const KindFigures& FiguresOf(CapacitorKind kind) {
  return kKinds[static_cast<int>(kind)];
}

constexpr double kRatings[] = {6.3, 10.0, 16.0, 25.0, 35.0, 50.0, 63.0, 100.0};
constexpr double kRatingMargin = 1.25;

}  // namespace

std::string_view CapacitorName(CapacitorKind kind) {
  return FiguresOf(kind).name;
}

std::optional<CapacitorKind> ParseCapacitor(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const KindFigures& k : kKinds) {
    if (k.name == lower) return k.kind;
  }
  return std::nullopt;
}

std::string_view CapacitorWords(CapacitorKind kind) {
  return FiguresOf(kind).words;
}

double DefaultTolerancePercent(CapacitorKind kind) {
  return FiguresOf(kind).tolerance_percent;
}

std::optional<CapacitorKind> DefaultCapacitor(TimerModel model, double farads) {
  if (model == TimerModel::Ideal) return std::nullopt;
  return KindByValue(farads);
}

CapacitorKind KindByValue(double farads) {
  if (farads < 1e-9 * (1.0 - 1e-9)) return CapacitorKind::C0g;
  if (farads <= 10e-6 * (1.0 + 1e-9)) return CapacitorKind::Film;
  return CapacitorKind::Electrolytic;
}

double RatedVoltage(double vcc) {
  for (double rating : kRatings) {
    if (rating >= kRatingMargin * vcc) return rating;
  }
  return kRatings[std::size(kRatings) - 1];
}

double MaxLeakage(CapacitorKind kind, double farads, double rated_volts) {
  const KindFigures& k = FiguresOf(kind);
  if (!(k.leakage_per_farad_volt > 0.0)) return 0.0;
  return std::max(k.leakage_per_farad_volt * farads * rated_volts, k.leakage_floor);
}

double TypicalLeakageShare(CapacitorKind kind) {
  return FiguresOf(kind).typical_share;
}

std::optional<double> LeakageResistance(CapacitorKind kind, double farads, double vcc,
                                        double share) {
  const double rated = RatedVoltage(vcc);
  const double amps = share * MaxLeakage(kind, farads, rated);
  if (!(amps > 0.0)) return std::nullopt;
  return rated / amps;
}

double WorkingCapacitance(CapacitorKind kind, double farads, double vcc, double celsius) {
  const KindFigures& k = FiguresOf(kind);
  const double bias = 1.0 - k.bias_loss_at_rated * std::min(0.5 * vcc / RatedVoltage(vcc), 1.0);
  const double delta = celsius - 25.0;
  const double temperature =
      1.0 + k.tempco * delta - k.class2_loss * std::min(std::abs(delta) / k.class2_span, 1.0);
  return farads * bias * temperature;
}

}  // namespace t555::sim
