// The simulation plot on the recording canvas: both traces, the two levels, the axes with their
// units and the legend, all inside the area at any size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "sim/Plot.h"
#include "support/RecordingCanvas.h"

namespace t555::sim {
namespace {

using test::DrawCall;
using test::Op;
using test::RecordingCanvas;

// Two periods of an astable between the levels, sampled as a simulator would.
Waveform Sampled(double period, double vcc) {
  Waveform wave;
  for (int i = 0; i <= 400; ++i) {
    const double t = 2.0 * period * i / 400;
    const double phase = std::fmod(t, period) / period;
    wave.time.push_back(t);
    wave.out.push_back(phase < 0.75 ? vcc - 1.7 : 0.1);
    wave.cap.push_back(phase < 0.75 ? vcc / 3 + vcc / 3 * phase / 0.75
                                    : 2 * vcc / 3 - vcc / 3 * (phase - 0.75) / 0.25);
  }
  return wave;
}

bool Inside(const Rect& area, Point p) {
  return area.Left <= p.x && p.x <= area.Right && area.Top <= p.y && p.y <= area.Bottom;
}

TEST(PlotTest, EverythingAPersonReadsIsThereAndInsideTheArea) {
  for (const Rect area : {Rect{0, 0, 640, 400}, Rect{20, 30, 320, 230}, Rect{0, 0, 1600, 900}}) {
    RecordingCanvas canvas(area.Right + 10, area.Bottom + 10);
    PaintSimulationPlot(canvas, area, Sampled(1e-3, 10.0), 10.0);
    for (const char* text :
         {"v(out)", "v(C1)", "1/3 Vcc", "2/3 Vcc", "time (ms)", "V", "0", "10"}) {
      EXPECT_NE(canvas.FindText(text), nullptr) << text << " at width " << area.Right;
    }
    for (const DrawCall& call : canvas.Calls()) {
      if (call.op == Op::FillRect) {
        EXPECT_EQ(call.rect, area);
        continue;
      }
      for (Point p : call.points) EXPECT_TRUE(Inside(area, p)) << p.x << "," << p.y;
      if (call.op == Op::Text) {
        const Point end{call.from().x + canvas.TextWidth(call.text),
                        call.from().y + RecordingCanvas::kTextHeight};
        EXPECT_TRUE(Inside(area, end)) << call.text;
      }
    }
    // Both traces are drawn, and the levels are horizontal dashes at one third and two thirds
    // of the height of the 0 .. 10 V axis.
    std::vector<int> level_rows;
    int out_lines = 0, cap_lines = 0;
    for (const DrawCall& line : canvas.Lines()) {
      out_lines += line.pen == kOutTraceColor;
      cap_lines += line.pen == kCapTraceColor;
      if (line.pen == kLevelColor && line.from().y == line.to().y) {
        level_rows.push_back(line.from().y);
      }
    }
    EXPECT_GT(out_lines, 4);
    EXPECT_GT(cap_lines, 4);
    std::sort(level_rows.begin(), level_rows.end());
    level_rows.erase(std::unique(level_rows.begin(), level_rows.end()), level_rows.end());
    ASSERT_EQ(level_rows.size(), 2u);
    const int zero_y = canvas.FindText("0")->from().y;  // the 0 V label sits on the axis
    const int top_y = canvas.FindText("10")->from().y;
    const double third = (zero_y - top_y) / 3.0;
    EXPECT_NEAR(level_rows[1], zero_y + RecordingCanvas::kTextHeight / 2 - third, 2.0);
    EXPECT_NEAR(level_rows[0], zero_y + RecordingCanvas::kTextHeight / 2 - 2 * third, 2.0);
  }
}

// A trace that passes a level's label is hidden or cut by it: the labels stand to the right of
// every trace point, each centred on the row of its dashed line.
TEST(PlotTest, TheLevelLabelsStandClearOfTheTraces) {
  for (const double vcc : {5.0, 9.0, 15.0}) {
    RecordingCanvas canvas(800, 450);
    PaintSimulationPlot(canvas, Rect{0, 0, 800, 450}, Sampled(1e-3, vcc), vcc);
    int trace_right = 0;
    std::vector<int> level_rows;
    for (const DrawCall& line : canvas.Lines()) {
      if (line.pen == kOutTraceColor || line.pen == kCapTraceColor) {
        for (Point p : line.points) trace_right = std::max(trace_right, p.x);
      } else if (line.pen == kLevelColor && line.from().y == line.to().y) {
        level_rows.push_back(line.from().y);
      }
    }
    std::sort(level_rows.begin(), level_rows.end());
    level_rows.erase(std::unique(level_rows.begin(), level_rows.end()), level_rows.end());
    ASSERT_EQ(level_rows.size(), 2u);
    const struct {
      const char* text;
      int row;
    } labels[] = {{"2/3 Vcc", level_rows[0]}, {"1/3 Vcc", level_rows[1]}};
    for (const auto& label : labels) {
      const DrawCall* text = canvas.FindText(label.text);
      ASSERT_NE(text, nullptr) << label.text;
      EXPECT_GT(text->from().x, trace_right + 2) << label.text << " at " << vcc << " V";
      EXPECT_NEAR(text->from().y + RecordingCanvas::kTextHeight / 2.0, label.row, 1.0)
          << label.text << " at " << vcc << " V";
    }
  }
}

TEST(PlotTest, TheTimeAxisTakesAUnitThatFitsTheRun) {
  struct Case {
    double period;
    const char* title;
  };
  for (const Case c : {Case{2.0, "time (s)"}, Case{1e-5, "time (us)"}, Case{2e-7, "time (ns)"}}) {
    RecordingCanvas canvas(640, 400);
    PaintSimulationPlot(canvas, Rect{0, 0, 640, 400}, Sampled(c.period, 5.0), 5.0);
    EXPECT_NE(canvas.FindText(c.title), nullptr) << c.title;
  }
}

TEST(PlotTest, AnEmptyWaveformSaysSo) {
  RecordingCanvas canvas(300, 200);
  PaintSimulationPlot(canvas, Rect{0, 0, 300, 200}, Waveform{}, 9.0);
  EXPECT_NE(canvas.FindText("No waveform"), nullptr);
  EXPECT_TRUE(canvas.Lines().empty());
}

}  // namespace
}  // namespace t555::sim
