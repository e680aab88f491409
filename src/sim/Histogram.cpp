#include "sim/Histogram.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/CNumber.h"
#include "sim/Plot.h"

namespace t555::sim {
namespace {

AxisUnit UnitFor(double value, bool frequency) {
  const double v = std::abs(value);
  if (!frequency) return TimeUnitFor(v);
  if (v >= 1e6) return {"MHz", 1e-6};
  if (v >= 1e3) return {"kHz", 1e-3};
  return {"Hz", 1.0};
}

std::string Digits(double value, int significant) {
  return CNumber(value, significant);
}

// A tick label: as many decimals as the step needs.
std::string TickText(double v, double step) {
  const int decimals =
      step >= 1.0 ? 0 : std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 0, 6);
  return CFormat("%.*f", decimals, v);
}

struct Frame {
  Rect box;
  double low = 0.0;
  double high = 1.0;
  std::size_t top_count = 1;
  int X(double v) const {
    return box.Left +
           static_cast<int>(std::lround((box.Right - box.Left) * (v - low) / (high - low)));
  }
  int Y(double count) const {
    return box.Bottom - static_cast<int>(std::lround((box.Bottom - box.Top) * count /
                                                     static_cast<double>(top_count)));
  }
};

void DashedVertical(Canvas& canvas, int x, int y1, int y2, int dash) {
  for (int y = y1; y < y2; y += 2 * dash) {
    canvas.MoveTo(x, y);
    canvas.LineTo(x, std::min(y + dash, y2));
  }
}

void Axes(Canvas& canvas, const Frame& f, const AxisUnit& unit, bool frequency, int text_h) {
  const double y_step = std::max(1.0, NiceStep(static_cast<double>(f.top_count), 5));
  canvas.SetPenWidth(1);
  canvas.SetBrushColor(kWhite);
  for (double c = 0.0; c <= static_cast<double>(f.top_count) + 1e-9; c += y_step) {
    canvas.SetPenColor(kGridColor);
    canvas.MoveTo(f.box.Left, f.Y(c));
    canvas.LineTo(f.box.Right, f.Y(c));
    const std::string label = TickText(c, 1.0);
    canvas.TextOut(f.box.Left - 6 - canvas.TextWidth(label), f.Y(c) - text_h / 2, label);
  }
  const double span = (f.high - f.low) * unit.scale;
  const double x_step = NiceStep(span, 6);
  for (double v = std::ceil(f.low * unit.scale / x_step) * x_step;
       v <= f.high * unit.scale + 1e-9 * span; v += x_step) {
    const int x = f.X(v / unit.scale);
    canvas.SetPenColor(kAxisColor);
    canvas.MoveTo(x, f.box.Bottom);
    canvas.LineTo(x, f.box.Bottom + 4);
    const std::string label = TickText(v, x_step);
    canvas.TextOut(x - canvas.TextWidth(label) / 2, f.box.Bottom + 5, label);
  }
  AxisLines(canvas, f.box, text_h, 7,
            std::string(frequency ? "frequency (" : "pulse length (") + unit.name + ")", "samples");
}

void Band(Canvas& canvas, const Frame& f, const SpreadSummary& s) {
  const int x1 = std::clamp(f.X(s.band_low), f.box.Left, f.box.Right);
  const int x2 = std::clamp(f.X(s.band_high), f.box.Left, f.box.Right);
  canvas.SetBrushColor(kBandColor);
  canvas.FillRect(Rect{x1, f.box.Top, x2 + 1, f.box.Bottom});
}

void Bars(Canvas& canvas, const Frame& f, const SpreadSummary& s) {
  for (const HistogramBin& bin : s.bins) {
    if (bin.count == 0) continue;
    const int x1 = f.X(bin.low);
    const int x2 = std::max(f.X(bin.high), x1 + 2);
    const int y = f.Y(static_cast<double>(bin.count));
    canvas.SetBrushColor(kBarColor);
    canvas.FillRect(Rect{x1 + 1, y, x2, f.box.Bottom});
  }
}

// The request as a solid line, the percentiles as dashed ones, each labelled at the top.
void Markers(Canvas& canvas, const Frame& f, const SpreadSummary& s, int text_h) {
  const Percentiles& p = s.histogram_of_frequency ? *s.frequency : *s.pulse_length;
  const struct {
    double value;
    const char* label;
  } marks[] = {{p.p5, "5 %"}, {p.p50, "50 %"}, {p.p95, "95 %"}};
  canvas.SetBrushColor(kWhite);
  canvas.SetPenWidth(1);
  int row = 0;
  int last_right = -1000000;
  for (const auto& m : marks) {
    const int x = f.X(m.value);
    canvas.SetPenColor(kPercentileColor);
    DashedVertical(canvas, x, f.box.Top + text_h + 4, f.box.Bottom, 4);
    // Labels that would overlap step down a row.
    const int w = canvas.TextWidth(m.label);
    row = x - w / 2 <= last_right + 4 ? row + 1 : 0;
    last_right = x + w / 2;
    canvas.SetFontColor(kPercentileColor);
    canvas.TextOut(x - w / 2, f.box.Top + 2 + row * (text_h + 2), m.label);
  }
  if (s.request_value > 0.0) {
    const int x = f.X(s.request_value);
    canvas.SetPenColor(kRequestColor);
    canvas.SetPenWidth(2);
    canvas.MoveTo(x, f.box.Top);
    canvas.LineTo(x, f.box.Bottom);
    canvas.SetPenWidth(1);
  }
  canvas.SetFontColor(kAxisColor);
}

// The key above the plot, at the right: the request, the band with the share accepted, and the
// samples, each after a swatch of its colour.
void Key(Canvas& canvas, const Rect& area, const SpreadSummary& s, int text_h) {
  const struct {
    Color color;
    std::string text;
  } items[] = {
      {kRequestColor, "request " + SpreadValueText(s.request_value, s.histogram_of_frequency)},
      {kBandColor, "+/-" + Digits(s.settings.accept_percent, 3) +
                       " %: " + Digits(100.0 * s.accepted_share, 3) + " % accepted"},
      {kBarColor,
       std::to_string(s.samples) + " samples" +
           (s.no_oscillation ? ", " + std::to_string(s.no_oscillation) + " without output" : "")},
  };
  const int swatch = text_h;
  int width = 0;
  for (const auto& item : items) width += swatch + 4 + canvas.TextWidth(item.text) + 14;
  int x = std::max(area.Left + 4, area.Right - 10 - width);
  const int y = area.Top + 4;
  for (const auto& item : items) {
    canvas.SetBrushColor(item.color);
    canvas.FillRect(Rect{x, y + 2, x + swatch, y + text_h - 2});
    canvas.SetBrushColor(kWhite);
    canvas.TextOut(x + swatch + 4, y, item.text);
    x += swatch + 4 + canvas.TextWidth(item.text) + 14;
  }
}

// The typical parts at each corner of supply and temperature, as a table at the right of the
// area: the supply, the temperature and the figure the histogram counts.
using CornerRow = std::array<std::string, 3>;
constexpr int kCornerGap = 10;

std::vector<CornerRow> CornerRows(const SpreadSummary& s) {
  std::vector<CornerRow> rows{
      {"supply", "degrees C", s.histogram_of_frequency ? "frequency" : "pulse"}};
  for (const SpreadCorner& c : s.corners) {
    const std::optional<double> value =
        s.histogram_of_frequency ? c.figures.frequency : c.figures.pulse_length;
    rows.push_back({Digits(c.vcc, 3) + " V", Digits(c.celsius, 3),
                    value ? SpreadValueText(*value, s.histogram_of_frequency) : "no output"});
  }
  return rows;
}

std::array<int, 3> ColumnWidths(Canvas& canvas, const std::vector<CornerRow>& rows) {
  std::array<int, 3> widths{};
  for (const CornerRow& row : rows) {
    for (std::size_t i = 0; i < 3; ++i) widths[i] = std::max(widths[i], canvas.TextWidth(row[i]));
  }
  return widths;
}

// The table's width; 0 without corners.
int CornerTableWidth(Canvas& canvas, const SpreadSummary& s) {
  if (s.corners.empty()) return 0;
  const std::array<int, 3> w = ColumnWidths(canvas, CornerRows(s));
  return w[0] + w[1] + w[2] + 4 * kCornerGap;
}

void CornerTable(Canvas& canvas, const Rect& box, const SpreadSummary& s, int text_h) {
  const std::vector<CornerRow> rows = CornerRows(s);
  const std::array<int, 3> w = ColumnWidths(canvas, rows);
  canvas.SetBrushColor(kWhite);
  canvas.SetFontColor(kAxisColor);
  int y = box.Top;
  canvas.TextOut(box.Left + kCornerGap, y, "Typical parts");
  y += text_h + 6;
  for (const CornerRow& row : rows) {
    int x = box.Left + kCornerGap;
    for (std::size_t i = 0; i < 3; ++i) {
      // Each column flush right, as numbers stand.
      canvas.TextOut(x + w[i] - canvas.TextWidth(row[i]), y, row[i]);
      x += w[i] + kCornerGap;
    }
    y += text_h + 2;
  }
}

}  // namespace

std::string SpreadValueText(double value, bool frequency) {
  const AxisUnit unit = UnitFor(value, frequency);
  return Digits(value * unit.scale, 4) + " " + unit.name;
}

void PaintSpreadHistogram(Canvas& canvas, const Rect& area, const SpreadSummary& summary) {
  const int text_h = BeginPlot(canvas, area);
  Frame f;
  const int corners = CornerTableWidth(canvas, summary);
  f.box = Rect{area.Left + canvas.TextWidth("00000") + 12, area.Top + 2 * text_h + 14,
               area.Right - 14 - corners, area.Bottom - 2 * text_h - 16};
  if (f.box.Right - f.box.Left < 40 || f.box.Bottom - f.box.Top < 40) return;
  const Percentiles* main = summary.histogram_of_frequency
                                ? summary.frequency ? &*summary.frequency : nullptr
                            : summary.pulse_length ? &*summary.pulse_length
                                                   : nullptr;
  if (summary.bins.empty() || main == nullptr) {
    EmptyFrame(canvas, f.box, text_h, "No spread");
    return;
  }
  f.low = summary.bins.front().low;
  f.high = summary.bins.back().high;
  if (!(f.high > f.low)) f.high = f.low + 1.0;
  std::size_t top = 1;
  for (const HistogramBin& bin : summary.bins) top = std::max(top, bin.count);
  // Room above the highest bar for the percentile labels and the key.
  const double room = 1.35 * static_cast<double>(top);
  const double step = std::max(1.0, NiceStep(room, 5));
  f.top_count = static_cast<std::size_t>(std::ceil(room / step) * step);
  const AxisUnit unit = UnitFor(f.high, summary.histogram_of_frequency);
  Band(canvas, f, summary);
  Axes(canvas, f, unit, summary.histogram_of_frequency, text_h);
  Bars(canvas, f, summary);
  Markers(canvas, f, summary, text_h);
  Key(canvas, area, summary, text_h);
  if (corners > 0) {
    CornerTable(canvas, Rect{f.box.Right + 14, f.box.Top, area.Right, f.box.Bottom}, summary,
                text_h);
  }
}

}  // namespace t555::sim
