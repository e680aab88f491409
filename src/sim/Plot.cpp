#include "sim/Plot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/CNumber.h"

namespace t555::sim {
namespace {

std::string Number(double v, double step) {
  const int decimals = step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
  return CFormat("%.*f", std::clamp(decimals, 0, 6), v);
}

// Maps volts and seconds to pixels of the plot frame.
struct Frame {
  Rect box;  // the inside of the axes
  double t_end = 1.0;
  double v_max = 1.0;
  int X(double t) const {
    return box.Left + static_cast<int>(std::lround((box.Right - box.Left) * (t / t_end)));
  }
  int Y(double v) const {
    const double f = std::clamp(v / v_max, -0.05, 1.05);
    return box.Bottom - static_cast<int>(std::lround((box.Bottom - box.Top) * f));
  }
};

void DashedLine(Canvas& canvas, int x1, int x2, int y) {
  const int dash = 6;
  for (int x = x1; x < x2; x += 2 * dash) {
    canvas.MoveTo(x, y);
    canvas.LineTo(std::min(x + dash, x2), y);
  }
}

// One trace as a polyline, dropping points that land on the pixel of the one before.
void Trace(Canvas& canvas, const Frame& f, const std::vector<double>& t,
           const std::vector<double>& v) {
  const std::size_t n = std::min(t.size(), v.size());
  if (n == 0) return;
  Point last{f.X(t[0]), f.Y(v[0])};
  canvas.MoveTo(last.x, last.y);
  for (std::size_t i = 1; i < n; ++i) {
    const Point p{f.X(t[i]), f.Y(v[i])};
    if (p == last && i + 1 < n) continue;
    canvas.LineTo(p.x, p.y);
    last = p;
  }
  canvas.LineTo(last.x + 1, last.y);  // the end pixel too
}

void Axes(Canvas& canvas, const Frame& f, const AxisUnit& unit, int text_h) {
  const double v_step = NiceStep(f.v_max, 5);
  const double t_step = NiceStep(f.t_end * unit.scale, 6);
  canvas.SetPenWidth(1);
  for (double v = 0.0; v <= f.v_max * (1 + 1e-9); v += v_step) {
    canvas.SetPenColor(kGridColor);
    canvas.MoveTo(f.box.Left, f.Y(v));
    canvas.LineTo(f.box.Right, f.Y(v));
    const std::string label = Number(v, v_step);
    canvas.TextOut(f.box.Left - 6 - canvas.TextWidth(label), f.Y(v) - text_h / 2, label);
  }
  for (double t = 0.0; t <= f.t_end * unit.scale * (1 + 1e-9); t += t_step) {
    const int x = f.X(t / unit.scale);
    canvas.SetPenColor(kGridColor);
    canvas.MoveTo(x, f.box.Top);
    canvas.LineTo(x, f.box.Bottom);
    const std::string label = Number(t, t_step);
    canvas.TextOut(x - canvas.TextWidth(label) / 2, f.box.Bottom + 4, label);
  }
  AxisLines(canvas, f.box, text_h, 6, std::string("time (") + unit.name + ")", "V");
}

constexpr std::pair<double, const char*> kLevels[] = {{1.0 / 3.0, "1/3 Vcc"},
                                                      {2.0 / 3.0, "2/3 Vcc"}};

void Levels(Canvas& canvas, const Frame& f, double vcc) {
  canvas.SetPenColor(kLevelColor);
  for (const auto& [fraction, label] : kLevels)
    DashedLine(canvas, f.box.Left, f.box.Right, f.Y(vcc * fraction));
}

// The levels' names stand in the right margin, each beside the end of its line, where no trace
// can pass them.
void LevelLabels(Canvas& canvas, const Frame& f, double vcc, int text_h) {
  canvas.SetFontColor(kLevelColor);
  for (const auto& [fraction, label] : kLevels)
    canvas.TextOut(f.box.Right + 6, f.Y(vcc * fraction) - text_h / 2, label);
}

int LevelLabelsWidth(Canvas& canvas) {
  int width = 0;
  for (const auto& [fraction, label] : kLevels) width = std::max(width, canvas.TextWidth(label));
  return width;
}

// The legend box in the top left corner of the plot.
void Legend(Canvas& canvas, const Frame& f, int text_h) {
  const struct {
    Color color;
    const char* text;
  } rows[] = {{kOutTraceColor, "v(out)"}, {kCapTraceColor, "v(C1)"}};
  const int sample = 3 * text_h / 2;
  const int width = sample + 12 + canvas.TextWidth("v(out)") + 8;
  const int x = f.box.Left + 8;
  const int y = f.box.Top + 6;
  canvas.SetPenColor(kAxisColor);
  canvas.SetPenWidth(1);
  canvas.SetBrushColor(kWhite);
  canvas.Rectangle(x, y, x + width, y + 2 * (text_h + 4) + 6);
  for (int i = 0; i < 2; ++i) {
    const int row_y = y + 4 + i * (text_h + 4);
    canvas.SetPenColor(rows[i].color);
    canvas.SetPenWidth(2);
    canvas.MoveTo(x + 6, row_y + text_h / 2);
    canvas.LineTo(x + 6 + sample, row_y + text_h / 2);
    canvas.SetPenWidth(1);
    canvas.SetFontColor(rows[i].color);
    canvas.TextOut(x + 12 + sample, row_y, rows[i].text);
  }
}

}  // namespace

int BeginPlot(Canvas& canvas, const Rect& area) {
  canvas.SetBrushColor(kWhite);
  canvas.FillRect(area);
  canvas.SetFontName(kPlotFont);
  canvas.SetFontStyle(kStyleNone);
  canvas.SetFontColor(kAxisColor);
  canvas.SetFontSize(std::clamp((area.Bottom - area.Top) / 30, 7, 12));
  return canvas.TextHeight("0123456789");
}

void EmptyFrame(Canvas& canvas, const Rect& box, int text_h, std::string_view words) {
  canvas.SetPenColor(kAxisColor);
  canvas.SetBrushColor(kWhite);
  canvas.Rectangle(box.Left, box.Top, box.Right, box.Bottom);
  canvas.TextOut((box.Left + box.Right - canvas.TextWidth(words)) / 2,
                 (box.Top + box.Bottom - text_h) / 2, words);
}

void AxisLines(Canvas& canvas, const Rect& box, int text_h, int title_gap,
               std::string_view bottom_title, std::string_view left_title) {
  canvas.SetPenColor(kAxisColor);
  canvas.MoveTo(box.Left, box.Top);
  canvas.LineTo(box.Left, box.Bottom);
  canvas.LineTo(box.Right + 1, box.Bottom);
  canvas.TextOut((box.Left + box.Right - canvas.TextWidth(bottom_title)) / 2,
                 box.Bottom + title_gap + text_h, bottom_title);
  canvas.TextOut(box.Left - canvas.TextWidth(left_title) / 2, box.Top - text_h - 6, left_title);
}

AxisUnit TimeUnitFor(double t_end) {
  if (t_end >= 1.0) return {"s", 1.0};
  if (t_end >= 1e-3) return {"ms", 1e3};
  if (t_end >= 1e-6) return {"us", 1e6};
  return {"ns", 1e9};
}

double NiceStep(double span, int count) {
  const double raw = span / std::max(count, 1);
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0}) {
    if (m * power >= raw) return m * power;
  }
  return 10.0 * power;
}

void PaintSimulationPlot(Canvas& canvas, const Rect& area, const Waveform& wave, double vcc) {
  const int height = area.Bottom - area.Top;
  const int text_h = BeginPlot(canvas, area);
  const std::string widest = Number(vcc, 1.0) + "0";
  Frame f;
  f.box = Rect{area.Left + canvas.TextWidth(widest) + 12, area.Top + text_h + 12,
               area.Right - LevelLabelsWidth(canvas) - 10, area.Bottom - 2 * text_h - 14};
  if (f.box.Right - f.box.Left < 20 || f.box.Bottom - f.box.Top < 20) return;
  if (wave.time.size() < 2 || !(vcc > 0.0)) {
    EmptyFrame(canvas, f.box, text_h, "No waveform");
    return;
  }
  f.t_end = wave.time.back() > 0.0 ? wave.time.back() : 1.0;
  f.v_max = 1.08 * vcc;  // headroom above the high output
  const AxisUnit unit = TimeUnitFor(f.t_end);
  canvas.SetBrushColor(kWhite);
  Axes(canvas, f, unit, text_h);
  Levels(canvas, f, vcc);
  LevelLabels(canvas, f, vcc, text_h);
  canvas.SetPenWidth(height >= 300 ? 2 : 1);
  canvas.SetPenColor(kCapTraceColor);
  Trace(canvas, f, wave.time, wave.cap);
  canvas.SetPenColor(kOutTraceColor);
  Trace(canvas, f, wave.time, wave.out);
  canvas.SetPenWidth(1);
  Legend(canvas, f, text_h);
  canvas.SetFontColor(kAxisColor);
}

}  // namespace t555::sim
