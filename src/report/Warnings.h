// The design rules of the program's own reference pages, checked against a finished design. A
// warning is one plain sentence; it never changes the design.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace t555::cli {

inline constexpr double kMinTimingResistance = 5000.0;  // ohms: "R1 should be at least 5K ohm"
// Vcc / (7.5E-7) ohms at the bipolar timer's lowest supply of 4.5 V.
inline constexpr double kMaxBipolarTimingResistance = 6e6;
inline constexpr double kBipolarMaxFrequency = 0.5e6;  // Hz, typical fmax of the bipolar timer
inline constexpr double kCmosMaxFrequency = 2e6;       // Hz, typical fmax of the CMOS timer
// Well above the 5 - 20 pF of circuit parasitics.
inline constexpr double kMinTimingCapacitor = 500e-12;

// `frequency` is the design's frequency in the astable modes, nothing in the monostable one.
std::vector<std::string> DesignWarnings(int mode, double r1, double r2, double c1,
                                        std::optional<double> frequency);

}  // namespace t555::cli
