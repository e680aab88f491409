// The spread's histogram on the recording canvas: bars for the counts, the band and the request,
// the labelled percentiles, all inside the area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/Timing.h"
#include "sim/Histogram.h"
#include "support/RecordingCanvas.h"

namespace t555::sim {
namespace {

using test::DrawCall;
using test::Op;
using test::RecordingCanvas;

// 200 astable samples from 940 to 1060 Hz, crowded in the middle, around a 1 kHz request.
SpreadSummary Summary() {
  SimRequest request;
  request.mode = ModeAstableBelow50;
  request.frequency = 1000.0;
  request.duty_cycle = 0.25;
  std::vector<RunFigures> figures(200);
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const double u = (static_cast<double>(i) + 0.5) / 200.0 * 2.0 - 1.0;
    figures[i].frequency = 1000.0 + 60.0 * u * std::abs(u);
    figures[i].duty_cycle = 0.25;
  }
  figures[7] = RunFigures{};  // one sample that did not oscillate
  return SummariseSpread(request, SpreadSettings{}, figures);
}

bool Inside(const Rect& area, Point p) {
  return area.Left <= p.x && p.x <= area.Right && area.Top <= p.y && p.y <= area.Bottom;
}

TEST(HistogramTest, BarsBandRequestAndPercentilesAreDrawnInsideTheArea) {
  const SpreadSummary s = Summary();
  ASSERT_EQ(s.no_oscillation, 1u);
  for (const Rect area : {Rect{0, 0, 800, 450}, Rect{10, 20, 410, 260}}) {
    RecordingCanvas canvas(area.Right + 10, area.Bottom + 10);
    PaintSpreadHistogram(canvas, area, s);
    for (const char* text : {"5 %", "50 %", "95 %", "frequency (kHz)", "samples", "request 1 kHz",
                             "200 samples, 1 without output"}) {
      EXPECT_NE(canvas.FindText(text), nullptr) << text << " at width " << area.Right;
    }
    EXPECT_NE(
        canvas.FindText(
            "+/-5 %: " + std::to_string(static_cast<int>(std::lround(100 * s.accepted_share))) +
            " % accepted"),
        nullptr);
    std::size_t bars = 0, nonzero = 0;
    const DrawCall* band = nullptr;
    int tallest_top = area.Bottom;
    // Bars stand on the axis, the lowest edge of all; the key's swatch is far above it.
    int axis = area.Top;
    for (const DrawCall& call : canvas.Calls()) {
      if (call.op == Op::FillRect && call.brush == kBarColor)
        axis = std::max(axis, call.rect.Bottom);
    }
    for (const DrawCall& call : canvas.Calls()) {
      for (Point p : call.points) EXPECT_TRUE(Inside(area, p)) << p.x << "," << p.y;
      if (call.op != Op::FillRect) continue;
      EXPECT_TRUE(Inside(area, {call.rect.Left, call.rect.Top}));
      EXPECT_TRUE(Inside(area, {call.rect.Right, call.rect.Bottom}));
      if (call.brush == kBandColor && call.rect.Bottom - call.rect.Top > 40) band = &call;
      if (call.brush == kBarColor && call.rect.Bottom == axis) {
        ++bars;
        tallest_top = std::min(tallest_top, call.rect.Top);
      }
    }
    for (const HistogramBin& bin : s.bins) nonzero += bin.count > 0;
    EXPECT_EQ(bars, nonzero);
    ASSERT_NE(band, nullptr);
    // The request line stands inside the band, in the middle of it.
    const auto request_lines = [&] {
      std::vector<DrawCall> lines;
      for (const DrawCall& l : canvas.Lines()) {
        if (l.pen == kRequestColor) lines.push_back(l);
      }
      return lines;
    }();
    ASSERT_EQ(request_lines.size(), 1u);
    const int request_x = request_lines[0].from().x;
    EXPECT_NEAR(request_x, (band->rect.Left + band->rect.Right) / 2, 2);
    // The percentiles' labels stand in order around the request.
    const int x5 = canvas.FindText("5 %")->from().x;
    const int x50 = canvas.FindText("50 %")->from().x + 16;
    const int x95 = canvas.FindText("95 %")->from().x + 16;
    EXPECT_LT(x5, x50);
    EXPECT_LT(x50, x95);
    EXPECT_NEAR(x50, request_x, 6);
    // The headroom keeps the labels above the tallest bar.
    EXPECT_GT(tallest_top, canvas.FindText("50 %")->from().y + 16);
  }
}

TEST(HistogramTest, ThePulseLengthTakesATimeUnitAndNoSpreadSaysSo) {
  SimRequest request;
  request.mode = ModeMonostable;
  request.pulse_length = 1.1e-3;
  std::vector<RunFigures> figures(20);
  for (std::size_t i = 0; i < figures.size(); ++i) figures[i].pulse_length = 1e-3 + 1e-5 * i;
  RecordingCanvas canvas(800, 450);
  PaintSpreadHistogram(canvas, Rect{0, 0, 800, 450},
                       SummariseSpread(request, SpreadSettings{}, figures));
  EXPECT_NE(canvas.FindText("pulse length (ms)"), nullptr);
  EXPECT_NE(canvas.FindText("request 1.1 ms"), nullptr);
  RecordingCanvas empty(800, 450);
  PaintSpreadHistogram(empty, Rect{0, 0, 800, 450}, SpreadSummary{});
  EXPECT_NE(empty.FindText("No spread"), nullptr);
  EXPECT_EQ(SpreadValueText(1.0204e3, true), "1.02 kHz");
}

TEST(HistogramTest, TheCornersStandInATableBesideTheBarsAndNeverOverThem) {
  SpreadSummary s = Summary();
  const struct {
    double vcc;
    double celsius;
    std::optional<double> frequency;
  } corners[] = {{8.1, 0.0, 1012.0}, {8.1, 70.0, 1019.0}, {9.9, 0.0, 987.5}, {9.9, 70.0, {}}};
  for (const auto& c : corners) {
    RunFigures figures;
    figures.frequency = c.frequency;
    s.corners.push_back({c.vcc, c.celsius, figures});
  }
  RecordingCanvas canvas(810, 460);
  PaintSpreadHistogram(canvas, Rect{0, 0, 800, 450}, s);
  const DrawCall* title = canvas.FindText("Typical parts");
  ASSERT_NE(title, nullptr);
  for (const char* text : {"supply", "degrees C", "frequency", "8.1 V", "9.9 V", "70", "1.012 kHz",
                           "987.5 Hz", "no output"}) {
    const DrawCall* cell = canvas.FindText(text);
    ASSERT_NE(cell, nullptr) << text;
    EXPECT_GE(cell->from().x, title->from().x) << text;
    EXPECT_LE(cell->from().x + canvas.TextWidth(text), 800) << text;
  }
  // Every bar lies left of the table.
  for (const DrawCall& call : canvas.Calls()) {
    if (call.op == Op::FillRect && call.brush == kBarColor) {
      EXPECT_LT(call.rect.Right, title->from().x);
    }
  }
  // Without corners the bars take the whole width.
  RecordingCanvas plain(810, 460);
  PaintSpreadHistogram(plain, Rect{0, 0, 800, 450}, Summary());
  EXPECT_EQ(plain.FindText("Typical parts"), nullptr);
}

}  // namespace
}  // namespace t555::sim
