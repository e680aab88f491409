// The plot of a simulation: v(out) and v(C1) over time, the 1/3 and 2/3 Vcc levels, both axes
// with units and a legend, painted on any canvas at any size (the window, PNG and SVG).
#pragma once

#include "core/Geometry.h"
#include "draw/Canvas.h"
#include "sim/Runner.h"

namespace t555::sim {

// The colours of the two traces and of the levels, so a legend, a test or a table can match them.
inline constexpr Color kOutTraceColor{0, 0, 200};
inline constexpr Color kCapTraceColor{200, 0, 0};
inline constexpr Color kLevelColor{0, 128, 0};

// Paints into `area` (cleared to white first). An empty waveform paints the frame and the words
// "No waveform".
void PaintSimulationPlot(Canvas& canvas, const Rect& area, const Waveform& wave, double vcc);

}  // namespace t555::sim
