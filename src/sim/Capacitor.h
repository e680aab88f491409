// The timing capacitor as built: its technology with its leakage, its loss of capacitance under DC
// bias (class-2 ceramics), its temperature coefficient and a rated voltage above the supply.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sim/Model.h"

namespace t555::sim {

enum class CapacitorKind { C0g, Film, X7r, X5r, Electrolytic, Tantalum };
inline constexpr CapacitorKind kAllCapacitorKinds[] = {
    CapacitorKind::C0g, CapacitorKind::Film,         CapacitorKind::X7r,
    CapacitorKind::X5r, CapacitorKind::Electrolytic, CapacitorKind::Tantalum};

// "c0g", "film", "x7r", "x5r", "electrolytic", "tantalum" (parsed in any case).
std::string_view CapacitorName(CapacitorKind kind);
std::optional<CapacitorKind> ParseCapacitor(std::string_view name);
// "C0G (NP0) ceramic", "polyester film", ..., "aluminium electrolytic", "tantalum".
std::string_view CapacitorWords(CapacitorKind kind);

// The tolerance a part of the kind is usually sold with, in percent.
double DefaultTolerancePercent(CapacitorKind kind);

// The kind a value gets by default, as the parts list describes it: C0G below 1 nF, film up to
// 10 uF, aluminium electrolytic above.
CapacitorKind KindByValue(double farads);

// What C1 is when the user names no kind: a timer part's C1 is the kind its value is bought as
// (KindByValue); the ideal timer's is the formulas' capacitor (none), as its figures are the
// formulas'.
std::optional<CapacitorKind> DefaultCapacitor(TimerModel model, double farads);

// The smallest standard rated voltage (6.3 to 100 V) at least a quarter above the supply.
double RatedVoltage(double vcc);

// The rated maximum leakage at the rated voltage, k C V or the floor, whichever is larger (0 for
// the kinds whose leakage is negligible), and its typical share.
double MaxLeakage(CapacitorKind kind, double farads, double rated_volts);
double TypicalLeakageShare(CapacitorKind kind);

// The resistance of the parallel leakage path that passes `share` of the rated maximum at the
// rated voltage (none where the kind has no leakage to speak of).
std::optional<double> LeakageResistance(CapacitorKind kind, double farads, double vcc,
                                        double share);

// The capacitance at work: class-2 ceramics lose capacitance with the voltage across them (taken
// at half the supply, the middle of C1's swing) and every kind moves with the temperature.
double WorkingCapacitance(CapacitorKind kind, double farads, double vcc, double celsius = 25.0);

}  // namespace t555::sim
