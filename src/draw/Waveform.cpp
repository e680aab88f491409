// The Vout panel: an idealised output waveform with its times below it.
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "core/Engineering.h"
#include "draw/Design.h"

namespace t555 {
namespace {

constexpr int kFontPoints = 10;

// Both times are written in the unit and with the decimals that suit the shorter one.
struct DecimalsBand {
  double above;  // in the unit
  int decimals;
};
struct TimeUnit {
  double below;  // seconds
  const char* text;
  double scale;
  std::array<DecimalsBand, 4> bands;
};

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// clang-format off
constexpr std::array<TimeUnit, 2> kTimeUnits = {{
    {0.001,     "us", 1e6, {{{100.0, 1},  {10.0, 2},  {1.0, 3},  {-kInfinity, 4}}}},
    {kInfinity, "ms", 1e3, {{{1000.0, 0}, {100.0, 1}, {10.0, 2}, {-kInfinity, 4}}}},
}};
// clang-format on

struct TimeFormat {
  const char* unit;
  double scale;
  int decimals;
};

TimeFormat FormatFor(double shorter) {
  const TimeUnit* unit = &kTimeUnits.back();
  for (const TimeUnit& candidate : kTimeUnits) {
    if (shorter < candidate.below) {
      unit = &candidate;
      break;
    }
  }
  const double value = shorter * unit->scale;
  for (const DecimalsBand& band : unit->bands) {
    if (value > band.above) return {unit->text, unit->scale, band.decimals};
  }
  return {unit->text, unit->scale, unit->bands.back().decimals};
}

// The drawing area inside the panel: a margin on both sides, high level at the top edge.
struct PanelLayout {
  int margin;
  int width;
  int low_y;
  int text_y;
};

PanelLayout LayoutOf(const Canvas& vout) {
  const int margin = vout.Width() / 20;
  const int low_y = vout.Height() / 2;
  return {margin, vout.Width() - 2 * margin, low_y, (low_y * 5) / 4};
}

template <std::size_t N>
void Polyline(Canvas& canvas, const std::array<Point, N>& points) {
  canvas.MoveTo(points[0].x, points[0].y);
  for (std::size_t i = 1; i < N; ++i) canvas.LineTo(points[i].x, points[i].y);
}

std::string TimeText(const char* label, double seconds, const TimeFormat& format) {
  return label + FormatFixed(seconds * format.scale, 4, format.decimals) + format.unit;
}

void DrawAstable(Workspace& ws, const PanelLayout& at) {
  DesignState& state = ws.state;
  const int period = at.width / 2;
  // Only the picture is held to 0..1, so a stray duty cycle cannot become a wild coordinate.
  double fraction = state.DutyCycle;
  if (!(fraction >= 0.0)) fraction = 0.0;
  if (fraction > 1.0) fraction = 1.0;
  const int high = static_cast<int>(period * fraction);
  const int m = at.margin;
  Polyline(ws.vout, std::array<Point, 9>{{{m, at.low_y},
                                          {m, 0},
                                          {m + high, 0},
                                          {m + high, at.low_y},
                                          {m + period, at.low_y},
                                          {m + period, 0},
                                          {m + period + high, 0},
                                          {m + period + high, at.low_y},
                                          {m + at.width, at.low_y}}});

  const double high_time = state.DutyCycle / state.Frequency;
  const double low_time = (1.0 - state.DutyCycle) / state.Frequency;
  if (!std::isfinite(high_time) || !std::isfinite(low_time)) return;
  state.HighTime = high_time;
  state.LowTime = low_time;
  const TimeFormat format = FormatFor(low_time < high_time ? low_time : high_time);
  ws.vout.TextOut(0, at.text_y, TimeText("tH = ", high_time, format));
  ws.vout.TextOut(ws.vout.Width() / 2, at.text_y, TimeText("tL = ", low_time, format));
}

void DrawMonostable(Workspace& ws, const PanelLayout& at) {
  const int m = at.margin;
  const int pulse_end = m + (3 * at.width) / 4;
  Polyline(ws.vout, std::array<Point, 5>{{{m, at.low_y},
                                          {m, 0},
                                          {pulse_end, 0},
                                          {pulse_end, at.low_y},
                                          {m + at.width, at.low_y}}});
  // The pulse length as typed (or as the recomputation wrote it), not reformatted.
  ws.vout.TextOut(0, at.text_y, "tH = " + ws.state.InputText1 + " sec");
}

}  // namespace

void DrawOutputWaveform(Workspace& ws, int kind) {
  Canvas& vout = ws.vout;
  vout.SetBrushColor(kWhite);
  vout.FillRect(Rect{0, 0, vout.Width(), vout.Height()});
  vout.SetFontName(ws.state.UiFontName);
  vout.SetFontSize(kFontPoints);
  const PanelLayout layout = LayoutOf(vout);
  if (kind == 0) {
    DrawAstable(ws, layout);
  } else if (kind == 1) {
    DrawMonostable(ws, layout);
  }
}

}  // namespace t555
