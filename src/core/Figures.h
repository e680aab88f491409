// What a set of timing components gives, in the figures a user asks for: frequency and duty cycle
// for the astable circuits, the pulse length for the monostable one.
#pragma once

#include <optional>

namespace t555::cli {

struct Figures {
  std::optional<double> frequency;     // Hz, astable modes
  std::optional<double> duty_cycle;    // fraction, astable modes
  std::optional<double> pulse_length;  // s, monostable mode
};

// The figures of `mode`'s circuit with these components, or nothing when the circuit gives no
// usable timing with them (the 50 % circuit needs R2 below R1 / 2).
std::optional<Figures> FiguresOf(int mode, double r1, double r2, double c1);

}  // namespace t555::cli
