// The rasteriser on its own buffer: the pixel rules the window's images rely on, at the ratios
// screens have.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "raster/Raster.h"
#include "raster/Shapes.h"

namespace t555 {
namespace {

constexpr std::uint32_t kWhiteArgb = ToArgb(kWhite);

// A white buffer for a canvas of width x height canvas pixels at `ratio`.
struct Picture {
  double ratio;
  int width, height;
  std::vector<std::uint32_t> pixels;
  Picture(int canvas_width, int canvas_height, double r)
      : ratio(r),
        width(Rasterizer({}, r).Dev(canvas_width)),
        height(Rasterizer({}, r).Dev(canvas_height)),
        pixels(static_cast<std::size_t>(width * height), kWhiteArgb) {}
  Rasterizer Raster() {
    return Rasterizer(PixelBuffer{pixels.data(), width, height, width}, ratio);
  }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
  bool Is(int x, int y, Color c) const { return At(x, y) == ToArgb(c); }
  // How many device pixels have colour `c`.
  int Count(Color c) const {
    int n = 0;
    for (const std::uint32_t p : pixels) n += p == ToArgb(c);
    return n;
  }
};

std::string RatioName(double r) {
  std::string s = std::to_string(r);
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  for (char& ch : s) ch = ch == '.' ? '_' : ch;
  return "Ratio" + s;
}

// clang-format off
struct MappingCase { double ratio; std::array<int, 6> dev; };  // Dev(0) .. Dev(5)
const MappingCase kMappings[] = {
  {1.0,  {0, 1, 2, 3, 4, 5}},
  {1.25, {0, 1, 3, 4, 5, 6}},   // 1.25 -> 1, 2.5 -> 3 (halves up), 3.75 -> 4, 6.25 -> 6
  {1.5,  {0, 2, 3, 5, 6, 8}},
  {2.0,  {0, 2, 4, 6, 8, 10}},
};
// clang-format on

void PrintTo(const MappingCase& c, std::ostream* os) {
  *os << "ratio " << c.ratio;
}

class RatioMapping : public testing::TestWithParam<MappingCase> {};

TEST_P(RatioMapping, CanvasPixelsStartAtTheRoundedProductAndTileTheBuffer) {
  const MappingCase& c = GetParam();
  Picture pic(40, 30, c.ratio);
  const Rasterizer r = pic.Raster();
  for (int v = 0; v < 6; ++v) EXPECT_EQ(r.Dev(v), c.dev[static_cast<std::size_t>(v)]) << v;
  EXPECT_EQ(r.CanvasWidth(), 40);
  EXPECT_EQ(r.CanvasHeight(), 30);
  // Single pixels side by side cover every device pixel of their row once.
  for (int x = 0; x < 40; ++x) pic.Raster().SetPixel(x, 3, x % 2 ? kRed : kBlue);
  for (int dx = 0; dx < pic.width; ++dx) {
    EXPECT_FALSE(pic.Is(dx, r.Dev(3), kWhite)) << dx;
    EXPECT_TRUE(pic.Is(dx, r.Dev(3) - 1, kWhite)) << dx;
    EXPECT_TRUE(pic.Is(dx, r.Dev(4), kWhite)) << dx;
  }
}

INSTANTIATE_TEST_SUITE_P(Raster, RatioMapping, testing::ValuesIn(kMappings),
                         [](const auto& info) { return RatioName(info.param.ratio); });

class AtRatio : public testing::TestWithParam<double> {};

TEST_P(AtRatio, LevelAndUprightLinesCoverTheirCanvasPixelsAndLeaveOutTheEnd) {
  Picture pic(30, 30, GetParam());
  Rasterizer r = pic.Raster();
  r.Line({3, 5}, {10, 5}, 1, kBlack);
  r.Line({20, 2}, {20, 9}, 1, kBlack);
  // The level line: canvas columns 3 .. 9 of row 5; the upright one: rows 2 .. 8 of column 20.
  EXPECT_EQ(pic.Count(kBlack), (r.Dev(10) - r.Dev(3)) * (r.Dev(6) - r.Dev(5)) +
                                   (r.Dev(9) - r.Dev(2)) * (r.Dev(21) - r.Dev(20)));
  EXPECT_TRUE(pic.Is(r.Dev(3), r.Dev(5), kBlack));
  EXPECT_TRUE(pic.Is(r.Dev(10) - 1, r.Dev(6) - 1, kBlack));
  EXPECT_TRUE(pic.Is(r.Dev(10), r.Dev(5), kWhite));
  EXPECT_TRUE(pic.Is(r.Dev(20), r.Dev(9), kWhite));
}

TEST_P(AtRatio, ASlopeStepsByDevicePixelsFromStartToJustBeforeTheEnd) {
  Picture pic(30, 30, GetParam());
  Rasterizer r = pic.Raster();
  r.Line({2, 3}, {22, 13}, 1, kBlack);
  EXPECT_TRUE(pic.Is(r.Dev(2), r.Dev(3), kBlack));
  EXPECT_TRUE(pic.Is(r.Dev(22), r.Dev(13), kWhite));
  // One column of ink per device column walked, as wide across as a one-pixel pen.
  for (int dx = r.Dev(2); dx < r.Dev(22); ++dx) {
    int ink = 0;
    for (int dy = 0; dy < pic.height; ++dy) ink += pic.Is(dx, dy, kBlack);
    EXPECT_GE(ink, 1) << dx;
    EXPECT_LE(ink, 2) << dx;
  }
}

TEST_P(AtRatio, ARectangleFramesItsCornersAndFillsTheInsideAndFillRectLeavesOutRightAndBottom) {
  Picture pic(30, 30, GetParam());
  Rasterizer r = pic.Raster();
  r.Rectangle(2, 3, 12, 9, kRed, kBlue);
  r.FillRect(Rect{15, 15, 25, 20}, kGreen);
  const auto block = [&](int x, int y, Color c) {
    for (int dy = r.Dev(y); dy < r.Dev(y + 1); ++dy) {
      for (int dx = r.Dev(x); dx < r.Dev(x + 1); ++dx) {
        if (!pic.Is(dx, dy, c)) return false;
      }
    }
    return true;
  };
  EXPECT_TRUE(block(2, 3, kRed));
  EXPECT_TRUE(block(11, 8, kRed));
  EXPECT_TRUE(block(11, 3, kRed));
  EXPECT_TRUE(block(3, 4, kBlue));
  EXPECT_TRUE(block(10, 7, kBlue));
  EXPECT_TRUE(block(12, 9, kWhite));
  EXPECT_TRUE(block(15, 15, kGreen));
  EXPECT_TRUE(block(24, 19, kGreen));
  EXPECT_TRUE(block(25, 19, kWhite));
  EXPECT_TRUE(block(24, 20, kWhite));
  EXPECT_EQ(pic.Count(kGreen), (r.Dev(25) - r.Dev(15)) * (r.Dev(20) - r.Dev(15)));
}

TEST_P(AtRatio, AWidePenIsASquareMovedAlongTheLine) {
  Picture pic(30, 30, GetParam());
  Rasterizer r = pic.Raster();
  r.Line({4, 10}, {14, 10}, 2, kBlack);
  // A two-pixel pen covers rows 10 and 11 (its square starts at the point), columns 4 .. 13.
  EXPECT_TRUE(pic.Is(r.Dev(4), r.Dev(10), kBlack));
  EXPECT_TRUE(pic.Is(r.Dev(14) - 1, r.Dev(12) - 1, kBlack));
  EXPECT_TRUE(pic.Is(r.Dev(4), r.Dev(12), kWhite));
  EXPECT_TRUE(pic.Is(r.Dev(4) - 1, r.Dev(10), kWhite));
}

// Every outline pixel of an ellipse lies on the true ellipse of its box to within a device
// pixel, the ink fills the box exactly, and the inside is the brush.
TEST_P(AtRatio, EllipsesFollowTheTrueCurveAndFillTheirBoxExactly) {
  for (int w = 4; w <= 24; w += 3) {
    for (int h = 4; h <= 24; h += 5) {
      Picture pic(30, 30, GetParam());
      Rasterizer r = pic.Raster();
      r.Ellipse(3, 2, 3 + w, 2 + h, kRed, kBlue);
      const double cx = (r.Dev(3) + r.Dev(3 + w)) / 2.0;
      const double cy = (r.Dev(2) + r.Dev(2 + h)) / 2.0;
      const double ax = (r.Dev(3 + w) - r.Dev(3)) / 2.0;
      const double ay = (r.Dev(2 + h) - r.Dev(2)) / 2.0;
      int min_x = pic.width, max_x = -1, min_y = pic.height, max_y = -1;
      for (int y = 0; y < pic.height; ++y) {
        for (int x = 0; x < pic.width; ++x) {
          if (pic.Is(x, y, kWhite)) continue;
          min_x = std::min(min_x, x);
          max_x = std::max(max_x, x);
          min_y = std::min(min_y, y);
          max_y = std::max(max_y, y);
          // The pixel's centre measured in radii of the ellipse: 1 on the curve.
          const double ex = (x + 0.5 - cx) / ax;
          const double ey = (y + 0.5 - cy) / ay;
          const double rho = std::hypot(ex, ey);
          const double slack = 1.5 * std::max(1.0 / ax, 1.0 / ay) + 0.05;
          if (pic.Is(x, y, kRed)) {
            EXPECT_NEAR(rho, 1.0, slack + r.Ratio() / std::min(ax, ay)) << w << "x" << h;
          } else {
            EXPECT_LT(rho, 1.0 + slack) << w << "x" << h << " at " << x << "," << y;
          }
        }
      }
      EXPECT_EQ(min_x, r.Dev(3)) << w << "x" << h;
      EXPECT_EQ(max_x, r.Dev(3 + w) - 1) << w << "x" << h;
      EXPECT_EQ(min_y, r.Dev(2)) << w << "x" << h;
      EXPECT_EQ(max_y, r.Dev(2 + h) - 1) << w << "x" << h;
    }
  }
}

// An arc is the part of its ellipse's outline between the two rays, counter-clockwise.
TEST_P(AtRatio, AnArcIsItsEllipsesOutlineBetweenTheRays) {
  Picture whole(30, 30, GetParam());
  whole.Raster().Ellipse(4, 4, 24, 24, kRed, kWhite);
  // From the ray to the right (3 o'clock) counter-clockwise to the ray upward (12 o'clock).
  Picture quarter(30, 30, GetParam());
  Rasterizer r = quarter.Raster();
  r.Arc(4, 4, 24, 24, Point{30, 14}, Point{14, 0}, kRed);
  const double c = (r.Dev(4) + r.Dev(24)) / 2.0;
  int ink = 0;
  for (int y = 0; y < quarter.height; ++y) {
    for (int x = 0; x < quarter.width; ++x) {
      if (!quarter.Is(x, y, kRed)) continue;
      ++ink;
      EXPECT_TRUE(whole.Is(x, y, kRed)) << x << "," << y;
      EXPECT_GE(x + 0.5, c) << x << "," << y;
      EXPECT_LE(y + 0.5, c) << x << "," << y;
    }
  }
  EXPECT_GT(ink, quarter.Count(kRed) - 1);
  EXPECT_GT(4 * ink, whole.Count(kRed) - 8 * static_cast<int>(std::ceil(r.Ratio())));
  // Equal rays make the whole turn.
  Picture full(30, 30, GetParam());
  full.Raster().Arc(4, 4, 24, 24, Point{30, 14}, Point{30, 14}, kRed);
  EXPECT_EQ(full.Count(kRed), whole.Count(kRed));
}

TEST_P(AtRatio, APolygonFillsThePixelsWhoseCentresLieInsideAndOutlinesItsCorners) {
  Picture pic(30, 30, GetParam());
  Rasterizer r = pic.Raster();
  const std::array<Point, 3> triangle{{{3, 3}, {25, 8}, {8, 25}}};
  r.Polygon(triangle, kRed, kBlue);
  for (const Point& p : triangle) EXPECT_TRUE(pic.Is(r.Dev(p.x), r.Dev(p.y), kRed));
  // A pixel well inside is brush, one well outside untouched.
  EXPECT_TRUE(pic.Is(r.Dev(10), r.Dev(10), kBlue));
  EXPECT_TRUE(pic.Is(r.Dev(22), r.Dev(22), kWhite));
  EXPECT_GT(pic.Count(kBlue), 0);
}

TEST_P(AtRatio, ATextBoxIsTheBackgroundWithTheGlyphsBlendedOverIt) {
  Picture pic(30, 20, GetParam());
  Rasterizer r = pic.Raster();
  // A 3 x 2 device-pixel mask: full, half and no coverage, partly outside the buffer.
  GlyphMask glyphs{r.Dev(2), r.Dev(2), 3, 2, {255, 128, 0, 255, 128, 0}, false};
  r.Text(1, 1, 10, 6, kGreen, glyphs, kBlack);
  EXPECT_TRUE(pic.Is(r.Dev(2), r.Dev(2), kBlack));
  EXPECT_EQ(pic.At(r.Dev(2) + 1, r.Dev(2)), ToArgb(Color{0, 64, 0}));  // 128 x 127 / 255
  EXPECT_TRUE(pic.Is(r.Dev(2) + 2, r.Dev(2), kGreen));
  EXPECT_EQ(pic.Count(kGreen) + pic.Count(kBlack) + 2,
            (r.Dev(11) - r.Dev(1)) * (r.Dev(7) - r.Dev(1)));
  EXPECT_TRUE(pic.Is(r.Dev(11), r.Dev(1), kWhite));
  // Glyphs outside the buffer are left out.
  GlyphMask outside{-2, pic.height - 1, 4, 3, std::vector<std::uint8_t>(12, 255), false};
  r.Text(0, 0, 0, 0, kWhite, outside, kRed);
  EXPECT_TRUE(pic.Is(0, pic.height - 1, kRed));
  EXPECT_TRUE(pic.Is(1, pic.height - 1, kRed));
}

INSTANTIATE_TEST_SUITE_P(Raster, AtRatio, testing::Values(1.0, 1.25, 1.5, 2.0),
                         [](const auto& info) { return RatioName(info.param); });

TEST(GlyphBlend, GammaCorrectedEdgesAreLighterThanPlainOnesForDarkInkOnLight) {
  Picture plain(4, 1, 1.0), gamma(4, 1, 1.0);
  const std::vector<std::uint8_t> cover{64, 128, 192, 255};
  plain.Raster().Text(0, 0, 4, 1, kWhite, GlyphMask{0, 0, 4, 1, cover, false}, kBlack);
  gamma.Raster().Text(0, 0, 4, 1, kWhite, GlyphMask{0, 0, 4, 1, cover, true}, kBlack);
  // Straight: 255 - coverage. In linear light with gamma 1.7: 255 (1 - c / 255)^(1 / 1.7).
  for (int x = 0; x < 4; ++x) {
    const double c = cover[static_cast<std::size_t>(x)] / 255.0;
    const int expected_plain = 255 - cover[static_cast<std::size_t>(x)];
    const double expected_gamma = 255 * std::pow(1 - c, 1 / 1.7);
    EXPECT_EQ(plain.At(x, 0) & 0xFF, static_cast<std::uint32_t>(expected_plain)) << x;
    EXPECT_NEAR(static_cast<double>(gamma.At(x, 0) & 0xFF), expected_gamma, 1.0) << x;
  }
}

TEST(PixelLayout, RgbaBytesComeInBrowserOrder) {
  std::array<std::uint32_t, 2> pixels{ToArgb(Color{1, 2, 3}), ToArgb(Color{250, 128, 0})};
  const auto bytes = ToRgba8(PixelBuffer{pixels.data(), 2, 1, 2});
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3, 255, 250, 128, 0, 255}));
}

// The bytes kept from one image to the next: the first image changes every pixel, the same image
// none, and a new pixel only its own box, whose bytes then equal the whole conversion's.
TEST(PixelLayout, RgbaUpdateTellsTheChangedBox) {
  std::vector<std::uint32_t> pixels(4 * 3, ToArgb(kWhite));
  const PixelBuffer buffer{pixels.data(), 4, 3, 4};
  std::vector<std::uint8_t> bytes(pixels.size() * 4, 0);
  EXPECT_EQ(UpdateRgba8(buffer, bytes), (Rect{0, 0, 4, 3}));
  EXPECT_EQ(UpdateRgba8(buffer, bytes), Rect{});
  pixels[1 * 4 + 2] = ToArgb(Color{9, 8, 7});
  pixels[2 * 4 + 1] = ToArgb(Color{1, 2, 3});
  EXPECT_EQ(UpdateRgba8(buffer, bytes), (Rect{1, 1, 3, 3}));
  EXPECT_EQ(bytes, ToRgba8(buffer));
  // Bytes too few for the image are left alone.
  std::vector<std::uint8_t> short_bytes(7, 0);
  EXPECT_EQ(UpdateRgba8(buffer, short_bytes), Rect{});
  EXPECT_EQ(short_bytes, std::vector<std::uint8_t>(7, 0));
}

// A row is compared several pixels at a time where the machine can: changes in the first block of
// a row, in a later one and in the odd pixels at its end are each found and written.
TEST(PixelLayout, RgbaUpdateFindsChangesAnywhereInARow) {
  std::vector<std::uint32_t> pixels(11 * 3, ToArgb(kWhite));
  const PixelBuffer buffer{pixels.data(), 11, 3, 11};
  std::vector<std::uint8_t> bytes = ToRgba8(buffer);
  pixels[0 * 11 + 3] = ToArgb(Color{1, 2, 3});
  EXPECT_EQ(UpdateRgba8(buffer, bytes), (Rect{3, 0, 4, 1}));
  pixels[1 * 11 + 5] = ToArgb(Color{4, 5, 6});
  pixels[1 * 11 + 6] = ToArgb(Color{4, 5, 6});
  EXPECT_EQ(UpdateRgba8(buffer, bytes), (Rect{5, 1, 7, 2}));
  pixels[2 * 11 + 10] = ToArgb(Color{7, 8, 9});
  pixels[0 * 11 + 0] = ToArgb(Color{7, 8, 9});
  EXPECT_EQ(UpdateRgba8(buffer, bytes), (Rect{0, 0, 11, 3}));
  EXPECT_EQ(bytes, ToRgba8(buffer));
}

}  // namespace
}  // namespace t555
