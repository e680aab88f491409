// Reading typed numbers and writing component values and times as the program shows them.
#pragma once

#include <string>
#include <string_view>

#include "core/DesignState.h"

namespace t555 {

// The usual decimal notation only: leading blanks, an optional sign, digits with an optional point
// and fraction, an optional exponent. Anything else, and anything that overflows, reads as 0.
double ParseNumber(std::string_view text);

// x with exactly `decimals` digits after the point, rounded on its decimal digits (18 significant
// digits first, then halves away from zero), left-padded with blanks to `width`.
std::string FormatFixed(double x, int width, int decimals);

std::string TrimLeadingBlanks(std::string_view text);
std::string StripTrailingZeros(std::string_view text);
// Keeps n digits and the point, rounding on the character after them.
std::string RoundToDigits(std::string_view text, int n);

std::string FormatCapacitance(double farads);  // "100nF", "4.7uF", "0.001"
std::string FormatResistance(double ohms);     // "7.214K", "470", "  N/A"

// Copies C1, R1, R2 into the snapshot and counts the decimals typed into the two input fields.
void SnapshotDesign(DesignState& state);

}  // namespace t555
