#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "data/Circuits.h"
#include "draw/Circuit.h"
#include "render/ImageCanvas.h"

namespace t555 {
namespace {

struct StoredCircuit {
  std::string name;
  ScriptLines lines;
};

std::vector<StoredCircuit> AllStoredCircuits() {
  std::vector<StoredCircuit> out;
  for (int mode = 1; mode <= 4; ++mode) {
    out.push_back({"design " + std::to_string(mode), DesignScript(mode)});
  }
  for (int n = 1; n <= 14; ++n) {
    out.push_back({"application " + std::to_string(n), ApplicationScript(n)});
  }
  return out;
}

class StoredCircuits : public ::testing::Test {
 protected:
  StoredCircuits() : image_(650, 308, QImage::Format_RGB32), canvas_(image_) {
    state_.CurrentPage = PageDesignMenu;
    state_.R1 = 7213.475;
    state_.R2 = 3606.737;
    state_.C1 = 1e-7;
    state_.C2 = 1e-8;
  }

  DrawResult Draw(const ScriptLines& lines, bool show_values) {
    return DrawCircuit(lines, canvas_, Rect{0, 0, 650, 308}, show_values, state_, draw_);
  }

  int CountPixels(QRgb colour) const {
    int n = 0;
    for (int y = 0; y < image_.height(); ++y) {
      for (int x = 0; x < image_.width(); ++x) n += image_.pixel(x, y) == colour;
    }
    return n;
  }

  QImage image_;
  ImageCanvas canvas_;
  DesignState state_;
  DrawState draw_;
};

TEST_F(StoredCircuits, EveryCircuitDrawsCompletelyWithAndWithoutValues) {
  const auto circuits = AllStoredCircuits();
  ASSERT_EQ(circuits.size(), 18u);
  for (const auto& circuit : circuits) {
    ASSERT_EQ(circuit.lines.size(), 10u) << circuit.name;
    for (const bool show_values : {false, true}) {
      const DrawResult result = Draw(circuit.lines, show_values);
      EXPECT_TRUE(result.ok()) << circuit.name << " values " << show_values << ": " << result.error;
      // Wires and green labels on the cleared white area.
      EXPECT_GT(CountPixels(qRgb(0, 0, 0)), 500) << circuit.name;
      EXPECT_GT(CountPixels(qRgb(0, 128, 0)), 0) << circuit.name;
    }
  }
}

TEST_F(StoredCircuits, DesignCircuitsMakeC1AndTheirTimingResistorsClickable) {
  for (int mode = 1; mode <= 4; ++mode) {
    ASSERT_TRUE(Draw(DesignScript(mode), true).ok()) << mode;
    EXPECT_NE(state_.C1HitRect, Rect{}) << mode;
    EXPECT_NE(state_.ResistorHitRects[1], Rect{}) << mode;
    // The monostable has no R2.
    EXPECT_EQ(state_.ResistorHitRects[2] != Rect{}, mode != 4) << mode;
    EXPECT_EQ(state_.ResistorHitRects[3], Rect{}) << mode;
    // Values in red and the chip's pin numbers in navy.
    EXPECT_GT(CountPixels(qRgb(255, 0, 0)), 0) << mode;
    EXPECT_GT(CountPixels(qRgb(0, 0, 128)), 0) << mode;
  }
}

}  // namespace
}  // namespace t555
