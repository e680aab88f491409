// The parts list of the circuit a design page draws: every part with its designator, its value in
// the usual notation, tolerance, series and a short description, the worst-case power in each
// resistor at the supply, and a note where a resistor or the discharge transistor is driven past
// what the timer family's data allow. Written as CSV (with a header row) or as plain text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sim/Request.h"

namespace t555::sim {

struct PartsListInput {
  int mode = 0;  // 1..4
  double r1 = 0.0;
  double r2 = 0.0;  // unused in mode 4
  double c1 = 0.0;
  double vcc = kDefaultSupply;
  TimerModel model = TimerModel::Bipolar;
  std::optional<CapacitorKind> capacitor;  // C1's chosen technology; none: by its value
  int timer_kind = 0;  // as drawn: 0 a 555, 2 the first half of a 556, 3 the second half
  double r_tolerance_percent = 5.0;
  double c_tolerance_percent = 10.0;
};

struct PartsListEntry {
  std::string designator;
  std::string value;            // "3.6 K", "100 nF", "555"
  std::string tolerance;        // "5 %", or empty
  std::string series;           // "E24", "none" for a value of no series, or empty
  std::string description;      // "metal-film resistor", ...
  std::optional<double> power;  // W, resistors: the worst case at the supply
  std::string note;             // empty, or where the part is driven too hard
};

// The parts of `request`'s circuit (its mode, components, supply and model).
PartsListInput PartsListInputOf(const SimRequest& request, int timer_kind,
                                double r_tolerance_percent, double c_tolerance_percent);

// The rating assumed for a resistor (a small metal-film resistor).
inline constexpr double kResistorRatingWatts = 0.25;

std::vector<PartsListEntry> BuildPartsList(const PartsListInput& input);

// "3.6 K", "470", "1 M"; "100 nF", "4.7 uF", "47 pF": up to four significant digits.
std::string ResistanceText(double ohms);
std::string CapacitanceText(double farads);

// "R1 = 3 K, R2 = 9.1 K, C1 = 100 nF" (no R2 in the one-shot): the timing parts of a circuit.
std::string TimingPartsText(const SimRequest& request);

std::string PartsListCsv(const std::vector<PartsListEntry>& entries);
// One CSV field as RFC 4180 writes it: quoted, its quotes doubled, when it holds a comma, a quote
// or a line break.
std::string CsvField(const std::string& text);
std::string PartsListText(const std::vector<PartsListEntry>& entries);

}  // namespace t555::sim
