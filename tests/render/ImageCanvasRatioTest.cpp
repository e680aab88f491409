// The image canvas on a high-density screen: the same figures in canvas pixels, drawn with the
// image's own pixels.
#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <functional>
#include <set>

#include "render/ImageCanvas.h"

namespace t555 {
namespace {

bool IsInk(QRgb c) {
  return qGray(c) < 128;
}

// A picture drawn at `ratio` on a 40 x 30 canvas.
struct Drawn {
  QImage image;
  explicit Drawn(double ratio, const std::function<void(ImageCanvas&)>& draw)
      : image(ImageCanvas::NewImage(40, 30, ratio)) {
    ImageCanvas canvas(image, ratio);
    draw(canvas);
  }
  int Ink() const {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) n += IsInk(image.pixel(x, y));
    }
    return n;
  }
};

void Zigzag(ImageCanvas& c) {
  c.MoveTo(2, 20);
  c.LineTo(7, 10);
  c.LineTo(12, 25);
  c.LineTo(30, 16);
}

TEST(ImageCanvasRatioTest, TheCanvasKeepsItsOwnPixelsAndTextSizes) {
  QImage plain = ImageCanvas::NewImage(40, 30, 1.0);
  QImage dense = ImageCanvas::NewImage(40, 30, 2.0);
  QImage fractional = ImageCanvas::NewImage(40, 30, 1.5);
  ASSERT_EQ(dense.size(), QSize(80, 60));
  ASSERT_EQ(fractional.size(), QSize(60, 45));
  ImageCanvas a(plain), b(dense, 2.0), c(fractional, 1.5);
  for (ImageCanvas* canvas : {&a, &b, &c}) {
    EXPECT_EQ(canvas->Width(), 40);
    EXPECT_EQ(canvas->Height(), 30);
    canvas->SetFontName("Comic Sans MS");
    canvas->SetFontSize(19);
    canvas->SetFontStyle(kStyleBold);
    EXPECT_EQ(canvas->TextWidth("Applications"), a.TextWidth("Applications"));
    EXPECT_EQ(canvas->TextHeight("Applications"), a.TextHeight("Applications"));
  }
}

TEST(ImageCanvasRatioTest, ALevelLineCoversItsCanvasPixelsAndStopsBeforeTheEnd) {
  const Drawn d(2.0, [](ImageCanvas& c) {
    c.MoveTo(3, 5);
    c.LineTo(10, 5);
  });
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 80; ++x) {
      const bool on_line = x >= 6 && x < 20 && (y == 10 || y == 11);
      EXPECT_EQ(IsInk(d.image.pixel(x, y)), on_line) << x << "," << y;
    }
  }
}

// At ratio 2 every ink pixel of the plain picture has ink in its 2 x 2 block and nothing is
// drawn outside the blocks next to the plain picture's ink; the lines keep their weight (two
// image pixels across, as much ink as the plain picture magnified), but the slopes step by
// single image pixels, so the picture is not the plain one magnified.
TEST(ImageCanvasRatioTest, SlopesAreDrawnWithTheImagePixelsNotMagnified) {
  const Drawn plain(1.0, Zigzag);
  const Drawn dense(2.0, Zigzag);
  int mixed_blocks = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      const std::array<bool, 4> block = {IsInk(dense.image.pixel(2 * x, 2 * y)),
                                         IsInk(dense.image.pixel(2 * x + 1, 2 * y)),
                                         IsInk(dense.image.pixel(2 * x, 2 * y + 1)),
                                         IsInk(dense.image.pixel(2 * x + 1, 2 * y + 1))};
      const bool any = block[0] || block[1] || block[2] || block[3];
      const bool all = block[0] && block[1] && block[2] && block[3];
      if (IsInk(plain.image.pixel(x, y))) {
        EXPECT_TRUE(any) << x << "," << y;
      }
      mixed_blocks += any && !all;
      if (any) {
        bool near_plain_ink = false;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            near_plain_ink |=
                plain.image.valid(x + dx, y + dy) && IsInk(plain.image.pixel(x + dx, y + dy));
          }
        }
        EXPECT_TRUE(near_plain_ink) << x << "," << y;
      }
    }
  }
  EXPECT_GT(mixed_blocks, plain.Ink() / 2);
  EXPECT_NEAR(dense.Ink(), 4 * plain.Ink(), plain.Ink() / 2);
}

// Fractional ratios: every figure is made of whole image pixels in the pen and brush colours
// (no blend of the two); a level line fills the image rows of its canvas row and no more, and
// lines on neighbouring rows join with no gap between them.
TEST(ImageCanvasRatioTest, FractionalRatiosDrawCrispFigures) {
  for (const double ratio : {1.25, 1.5, 1.75}) {
    const Drawn d(ratio, [](ImageCanvas& c) {
      c.SetPenColor(kBlue);
      c.SetBrushColor(kRed);
      c.Rectangle(1, 1, 12, 9);
      c.Ellipse(14, 2, 26, 12);
      c.Arc(28, 2, 38, 12, 38, 7, 28, 7);
      const std::array<Point, 3> triangle = {{{5, 14}, {12, 26}, {1, 26}}};
      c.Polygon(triangle);
      Zigzag(c);
      c.MoveTo(15, 27);
      c.LineTo(38, 27);
      c.MoveTo(15, 28);
      c.LineTo(38, 28);
    });
    const std::set<QRgb> allowed = {qRgb(255, 255, 255), qRgb(0, 0, 255), qRgb(255, 0, 0)};
    for (int y = 0; y < d.image.height(); ++y) {
      for (int x = 0; x < d.image.width(); ++x) {
        ASSERT_TRUE(allowed.count(d.image.pixel(x, y))) << ratio << ": " << x << "," << y;
      }
    }
    const auto dev = [ratio](int v) { return static_cast<int>(v * ratio + 0.5); };
    const int column = dev(20);
    EXPECT_EQ(d.image.pixel(column, dev(27) - 1), qRgb(255, 255, 255)) << ratio;
    for (int y = dev(27); y < dev(29); ++y) {
      EXPECT_EQ(d.image.pixel(column, y), qRgb(0, 0, 255)) << ratio << ": " << y;
    }
    EXPECT_EQ(d.image.pixel(column, dev(29)), qRgb(255, 255, 255)) << ratio;
  }
}

// Neighbouring fills share their edge exactly, and a rectangle's far edges lie where lines
// through its last column and row lie, so frames and wires meet at any ratio.
TEST(ImageCanvasRatioTest, FillsTileAndFramesMeetTheirLines) {
  for (const double ratio : {1.5, 2.0, 2.5}) {
    const Drawn d(ratio, [](ImageCanvas& c) {
      c.SetBrushColor(kRed);
      c.FillRect(Rect{0, 0, 7, 30});
      c.SetBrushColor(kGreen);
      c.FillRect(Rect{7, 0, 13, 30});
      c.SetBrushColor(kWhite);
      c.Rectangle(15, 3, 30, 20);
      c.MoveTo(29, 20);
      c.LineTo(29, 28);
      c.MoveTo(30, 19);
      c.LineTo(38, 19);
    });
    const int edge = static_cast<int>(7 * ratio + 0.5);
    for (int y = 0; y < d.image.height(); ++y) {
      EXPECT_EQ(d.image.pixel(edge - 1, y), qRgb(255, 0, 0)) << ratio;
      EXPECT_EQ(d.image.pixel(edge, y), qRgb(0, 128, 0)) << ratio;
    }
    // The frame's right edge continues straight down into the wire at column 29, and its
    // bottom edge right into the wire on row 19: no step where they meet.
    const int right = static_cast<int>(29 * ratio + 0.5);
    const int bottom = static_cast<int>(19 * ratio + 0.5);
    for (int y = static_cast<int>(3 * ratio + 0.5); y < static_cast<int>(28 * ratio + 0.5); ++y) {
      EXPECT_TRUE(IsInk(d.image.pixel(right, y))) << ratio << ": " << y;
    }
    for (int x = static_cast<int>(15 * ratio + 0.5); x < static_cast<int>(38 * ratio + 0.5); ++x) {
      EXPECT_TRUE(IsInk(d.image.pixel(x, bottom))) << ratio << ": " << x;
    }
  }
}

TEST(ImageCanvasRatioTest, TextKeepsItsPlaceAndBackgroundWithSharperGlyphs) {
  const auto text = [](ImageCanvas& c) {
    c.SetFontName("Comic Sans MS");
    c.SetFontHeight(-16);
    c.SetBrushColor(kButtonFace);
    c.TextOut(3, 4, "Wg");
  };
  const Drawn plain(1.0, text);
  const Drawn dense(2.0, text);
  QImage p = plain.image;
  ImageCanvas measure(p);
  text(measure);
  const int w = measure.TextWidth("Wg");
  const int h = measure.TextHeight("Wg");
  // The background is exactly the text's box, scaled.
  const QRgb face = qRgb(240, 240, 240);
  EXPECT_EQ(dense.image.pixel(6, 8), face);
  EXPECT_EQ(dense.image.pixel(2 * (3 + w) - 1, 2 * (4 + h) - 1), face);
  EXPECT_EQ(dense.image.pixel(5, 8), qRgb(255, 255, 255));
  EXPECT_EQ(dense.image.pixel(2 * (3 + w), 2 * (4 + h) - 1), qRgb(255, 255, 255));
  EXPECT_EQ(dense.image.pixel(6, 2 * (4 + h)), qRgb(255, 255, 255));
  // Glyphs rendered at the image's resolution: blocks that are only partly inked.
  int mixed = 0;
  for (int y = 4; y < 4 + h; ++y) {
    for (int x = 3; x < 3 + w; ++x) {
      const int ink = IsInk(dense.image.pixel(2 * x, 2 * y)) +
                      IsInk(dense.image.pixel(2 * x + 1, 2 * y)) +
                      IsInk(dense.image.pixel(2 * x, 2 * y + 1)) +
                      IsInk(dense.image.pixel(2 * x + 1, 2 * y + 1));
      mixed += ink > 0 && ink < 4;
    }
  }
  EXPECT_GT(mixed, plain.Ink() / 4);
}

}  // namespace
}  // namespace t555
