// The plot of a simulation: v(out) and v(C1) over time, the 1/3 and 2/3 Vcc levels, both axes
// with units and a legend, painted on any canvas at any size (the window, PNG and SVG).
#pragma once

#include <string_view>

#include "core/Geometry.h"
#include "draw/Canvas.h"
#include "sim/Run.h"

namespace t555::sim {

// The colours of the two traces and of the levels, so a legend, a test or a table can match them.
inline constexpr Color kOutTraceColor{0, 0, 200};
inline constexpr Color kCapTraceColor{200, 0, 0};
inline constexpr Color kLevelColor{0, 128, 0};

// The axes, the grid and the face of the plots (the waveform and the spread's histogram).
inline constexpr Color kAxisColor{0, 0, 0};
inline constexpr Color kGridColor{220, 220, 220};
inline constexpr const char* kPlotFont = "DejaVu Sans";

// The unit of an axis and the factor from the SI value to the axis's numbers.
struct AxisUnit {
  const char* name;
  double scale;
};
// The time unit that keeps the axis numbers below a thousand.
AxisUnit TimeUnitFor(double t_end);

// Clears `area` to white and sets the plots' face at a size that suits its height; returns the
// height of a line of text.
int BeginPlot(Canvas& canvas, const Rect& area);
// The frame `box` with `words` in its middle: a plot with nothing to show.
void EmptyFrame(Canvas& canvas, const Rect& box, int text_h, std::string_view words);

// The left and bottom axis lines of `box`, the bottom axis's title centred `title_gap` pixels
// below the tick labels' line and the left axis's title above its top.
void AxisLines(Canvas& canvas, const Rect& box, int text_h, int title_gap,
               std::string_view bottom_title, std::string_view left_title);

// Round steps (1, 2 or 5 times a power of ten) that divide `span` into about `count` parts: the
// ticks of an axis.
double NiceStep(double span, int count);

// Paints into `area` (cleared to white first). An empty waveform paints the frame and the words
// "No waveform".
void PaintSimulationPlot(Canvas& canvas, const Rect& area, const Waveform& wave, double vcc);

}  // namespace t555::sim
