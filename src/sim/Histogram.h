// The picture of a tolerance spread: the count of samples against the frequency (or the pulse
// length), the request and the acceptance band marked, the 5th, 50th and 95th percentiles
// labelled, painted on any canvas at any size (the window, PNG and SVG).
#pragma once

#include "core/Geometry.h"
#include "draw/Canvas.h"
#include "sim/Spread.h"

namespace t555::sim {

inline constexpr Color kBarColor{70, 110, 200};
inline constexpr Color kBandColor{214, 240, 214};
inline constexpr Color kRequestColor{200, 0, 0};
inline constexpr Color kPercentileColor{90, 90, 90};

// Paints into `area` (cleared to white first). A summary without bins paints the frame and the
// words "No spread".
void PaintSpreadHistogram(Canvas& canvas, const Rect& area, const SpreadSummary& summary);

// The histogram's quantity in a unit that keeps its numbers readable: "1.02 kHz", "1.1 ms".
std::string SpreadValueText(double value, bool frequency);

}  // namespace t555::sim
