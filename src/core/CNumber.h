// Numbers in texts for machines (decks, SVG, JSON, CSV) and in the program's own notation for
// people: always with a decimal point, whatever locale the process has adopted. The window's
// process takes the user's locale at start, and a decimal comma in a deck breaks the simulator.
#pragma once

#include <string>

namespace t555 {

// As printf's "%.<significant>g" in the "C" locale: 7213.4752, 1e-05, 0.005.
std::string CNumber(double value, int significant = 6);

// printf's formatting under the "C" locale, on this thread only.
std::string CFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace t555
