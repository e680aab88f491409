#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>

#include "render/ImageCanvas.h"

namespace t555 {
namespace {

class ImageCanvasTest : public ::testing::Test {
 protected:
  ImageCanvasTest() : image_(40, 30, QImage::Format_RGB32), canvas_(image_) {
    image_.fill(Qt::white);
  }
  bool IsBlack(int x, int y) const { return image_.pixel(x, y) == qRgb(0, 0, 0); }
  bool IsWhite(int x, int y) const { return image_.pixel(x, y) == qRgb(255, 255, 255); }
  int CountColour(QRgb c) const {
    int n = 0;
    for (int y = 0; y < image_.height(); ++y) {
      for (int x = 0; x < image_.width(); ++x) n += image_.pixel(x, y) == c;
    }
    return n;
  }
  QImage image_;
  ImageCanvas canvas_;
};

TEST_F(ImageCanvasTest, LineToLeavesTheEndPixelUnpaintedAndMovesThePosition) {
  canvas_.MoveTo(2, 5);
  canvas_.LineTo(10, 5);
  for (int x = 2; x < 10; ++x) EXPECT_TRUE(IsBlack(x, 5)) << x;
  EXPECT_TRUE(IsWhite(10, 5));
  EXPECT_EQ(canvas_.PenPos(), (Point{10, 5}));
  canvas_.LineTo(10, 9);
  for (int y = 5; y < 9; ++y) EXPECT_TRUE(IsBlack(10, y)) << y;
  EXPECT_TRUE(IsWhite(10, 9));
  EXPECT_EQ(CountColour(qRgb(0, 0, 0)), 12);
}

TEST_F(ImageCanvasTest, DiagonalLineStopsBeforeItsEnd) {
  canvas_.SetPenColor(kBlue);
  canvas_.MoveTo(0, 0);
  canvas_.LineTo(4, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(image_.pixel(i, i), qRgb(0, 0, 255));
  EXPECT_TRUE(IsWhite(4, 4));
}

TEST_F(ImageCanvasTest, RectangleCoversX1ToX2MinusOneAndFillsWithTheBrush) {
  canvas_.SetBrushColor(kRed);
  canvas_.Rectangle(12, 8, 5, 2);  // corners in either order
  for (int x = 5; x < 12; ++x) {
    EXPECT_TRUE(IsBlack(x, 2)) << x;
    EXPECT_TRUE(IsBlack(x, 7)) << x;
  }
  for (int y = 2; y < 8; ++y) {
    EXPECT_TRUE(IsBlack(5, y));
    EXPECT_TRUE(IsBlack(11, y));
  }
  EXPECT_TRUE(IsWhite(12, 4));
  EXPECT_TRUE(IsWhite(8, 8));
  EXPECT_EQ(image_.pixel(8, 4), qRgb(255, 0, 0));
}

TEST_F(ImageCanvasTest, EllipseStaysInsideItsBox) {
  canvas_.SetBrushColor(kGreen);
  canvas_.Ellipse(10, 10, 20, 20);
  int min_x = 100, max_x = -1, min_y = 100, max_y = -1;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      if (!IsWhite(x, y)) {
        min_x = std::min(min_x, x), max_x = std::max(max_x, x);
        min_y = std::min(min_y, y), max_y = std::max(max_y, y);
      }
    }
  }
  EXPECT_EQ(min_x, 10);
  EXPECT_EQ(max_x, 19);
  EXPECT_EQ(min_y, 10);
  EXPECT_EQ(max_y, 19);
  EXPECT_EQ(image_.pixel(15, 15), qRgb(0, 128, 0));
}

TEST_F(ImageCanvasTest, FillRectExcludesRightAndBottom) {
  canvas_.SetBrushColor(kNavy);
  canvas_.FillRect(Rect{1, 1, 4, 3});
  EXPECT_EQ(CountColour(qRgb(0, 0, 128)), 6);
  EXPECT_TRUE(IsWhite(4, 1));
  EXPECT_TRUE(IsWhite(1, 3));
}

TEST_F(ImageCanvasTest, TextOutPaintsOnTheBrushAndAdvancesByItsWidth) {
  canvas_.SetFontName("Comic Sans MS");
  canvas_.SetFontSize(10);
  canvas_.SetBrushColor(kBlue);
  const int w = canvas_.TextWidth("Ab");
  const int h = canvas_.TextHeight("Ab");
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);
  canvas_.TextOut(3, 4, "Ab");
  EXPECT_EQ(canvas_.PenPos(), (Point{3 + w, 4}));
  // The background box is the brush colour wherever the glyphs did not paint.
  EXPECT_EQ(image_.pixel(3, 4), qRgb(0, 0, 255));
  EXPECT_TRUE(IsWhite(3 + w, 4));
  EXPECT_TRUE(IsWhite(3, 4 + h));
}

TEST_F(ImageCanvasTest, TextOfTabsAloneIsItsBackgroundBox) {
  // Qt measures the ink of a text of tabs as a box some hundred thousand pixels wide.
  canvas_.SetFontName("Comic Sans MS");
  canvas_.SetFontSize(11);
  canvas_.SetBrushColor(kBlue);
  const int w = canvas_.TextWidth("\t\t\t");
  const int h = canvas_.TextHeight("\t\t\t");
  canvas_.TextOut(2, 3, "\t\t\t");
  EXPECT_EQ(canvas_.PenPos(), (Point{2 + w, 3}));
  const int right = std::min(2 + w, image_.width());
  const int bottom = std::min(3 + h, image_.height());
  EXPECT_EQ(CountColour(qRgb(0, 0, 255)), (right - 2) * (bottom - 3));
}

TEST_F(ImageCanvasTest, SizesAreFixedPixelsAtNinetySixPerInch) {
  canvas_.SetFontSize(10);
  EXPECT_EQ(canvas_.FontHeight(), -13);
  canvas_.SetFontSize(11);
  EXPECT_EQ(canvas_.FontHeight(), -15);
  EXPECT_EQ(canvas_.FontSize(), 11);
}

TEST_F(ImageCanvasTest, PixelsOutsideTheImageAreIgnored) {
  canvas_.SetPixel(-1, 5, kRed);
  canvas_.SetPixel(40, 5, kRed);
  canvas_.MoveTo(-10, -10);
  canvas_.LineTo(50, 50);
  canvas_.Rectangle(-5, -5, 100, 100);
  EXPECT_EQ(CountColour(qRgb(255, 0, 0)), 0);
}

}  // namespace
}  // namespace t555
