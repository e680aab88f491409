#include <gtest/gtest.h>

#include <QImage>
#include <QXmlStreamReader>
#include <string>
#include <vector>

#include "render/Fonts.h"
#include "render/ImageCanvas.h"
#include "render/SvgCanvas.h"

namespace t555 {
namespace {

// One drawn element of the document, with the shift of the group it sits in.
struct SvgElement {
  QString name;
  QXmlStreamAttributes attrs;
  QString shift;  // the enclosing group's transform, empty outside a group
  QString text;

  int Int(const char* attr) const { return attrs.value(QLatin1String(attr)).toInt(); }
  QString Str(const char* attr) const { return attrs.value(QLatin1String(attr)).toString(); }
};

// Parses `doc`; fails the test when it is not well-formed XML with an svg root.
std::vector<SvgElement> Parse(const std::string& doc) {
  QXmlStreamReader xml(QByteArray::fromStdString(doc));
  std::vector<SvgElement> elements;
  QString shift;
  bool saw_root = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const QString name = xml.name().toString();
      if (name == QLatin1String("svg")) {
        saw_root = true;
      } else if (name == QLatin1String("g")) {
        shift = xml.attributes().value(QLatin1String("transform")).toString();
      } else {
        SvgElement e{name, xml.attributes(), shift, {}};
        if (name == QLatin1String("text")) e.text = xml.readElementText();
        elements.push_back(e);
      }
    } else if (xml.isEndElement() && xml.name() == QLatin1String("g")) {
      shift.clear();
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_TRUE(saw_root);
  return elements;
}

class SvgCanvasTest : public ::testing::Test {
 protected:
  SvgCanvas canvas_{100, 60};
  std::vector<SvgElement> Elements() { return Parse(canvas_.Document()); }
};

TEST_F(SvgCanvasTest, StartsWithAWhiteBackgroundOfTheSurfaceSize) {
  const auto elements = Elements();
  ASSERT_EQ(elements.size(), 1u);
  EXPECT_EQ(elements[0].name, "rect");
  EXPECT_EQ(elements[0].Int("width"), 100);
  EXPECT_EQ(elements[0].Int("height"), 60);
  EXPECT_EQ(elements[0].Str("fill"), "#ffffff");
}

TEST_F(SvgCanvasTest, OutlinesRunThroughPixelCentresWithWholePixelCoordinates) {
  canvas_.MoveTo(2, 5);
  canvas_.LineTo(10, 5);
  canvas_.LineTo(10, 5);  // paints nothing: the end pixel is never painted
  canvas_.Rectangle(20, 30, 10, 10);
  canvas_.SetPenWidth(2);
  canvas_.SetPenColor(kGreen);
  canvas_.LineTo(10, 20);
  const auto e = Elements();
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[1].name, "line");
  EXPECT_EQ(e[1].shift, "translate(0.5 0.5)");
  EXPECT_EQ((std::vector<int>{e[1].Int("x1"), e[1].Int("y1"), e[1].Int("x2"), e[1].Int("y2")}),
            (std::vector<int>{2, 5, 10, 5}));
  // Corners in either order; the outline covers columns 10..19 and rows 10..29.
  EXPECT_EQ(e[2].name, "rect");
  EXPECT_EQ(e[2].shift, "translate(0.5 0.5)");
  EXPECT_EQ((std::vector<int>{e[2].Int("x"), e[2].Int("y"), e[2].Int("width"), e[2].Int("height")}),
            (std::vector<int>{10, 10, 9, 19}));
  // A two-pixel pen covers x .. x + 1, centred one pixel to the right.
  EXPECT_EQ(e[3].shift, "translate(1 1)");
  EXPECT_EQ(e[3].Str("stroke-width"), "2");
  EXPECT_EQ(e[3].Str("stroke"), "#008000");
}

TEST_F(SvgCanvasTest, AWholeSurfaceFillHidesWhatWasDrawnBefore) {
  canvas_.MoveTo(0, 0);
  canvas_.LineTo(50, 50);
  canvas_.SetPixel(3, 4, kBlue);
  canvas_.SetBrushColor(kRed);
  canvas_.FillRect(Rect{0, 0, 100, 60});
  canvas_.FillRect(Rect{5, 6, 15, 26});
  canvas_.SetPixel(7, 8, kBlue);
  canvas_.SetPixel(100, 8, kBlue);  // outside: dropped
  const auto e = Elements();
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[1].Str("fill"), "#ff0000");
  EXPECT_EQ(e[1].Int("width"), 100);
  EXPECT_EQ((std::vector<int>{e[2].Int("x"), e[2].Int("y"), e[2].Int("width"), e[2].Int("height")}),
            (std::vector<int>{5, 6, 10, 20}));
  EXPECT_TRUE(e[2].shift.isEmpty());
  EXPECT_EQ((std::vector<int>{e[3].Int("x"), e[3].Int("y"), e[3].Int("width"), e[3].Int("height")}),
            (std::vector<int>{7, 8, 1, 1}));
  EXPECT_EQ(e[3].Str("fill"), "#0000ff");
}

TEST_F(SvgCanvasTest, TextsKeepTheImageCanvasLayoutAndNameTheirFaces) {
  canvas_.SetFontName("Comic Sans MS");
  canvas_.SetFontSize(10);
  canvas_.SetFontStyle(kStyleBold | kStyleUnderline);
  canvas_.SetFontColor(kNavy);
  const std::string text = "     tH = 750.0us";
  canvas_.TextOut(4, 9, text);
  QImage image(100, 60, QImage::Format_RGB32);
  ImageCanvas image_canvas(image);
  image_canvas.SetFont(canvas_.CurrentFont());
  const int width = image_canvas.TextWidth(text);
  EXPECT_EQ(canvas_.TextWidth(text), width);
  EXPECT_EQ(canvas_.PenPos(), (Point{4 + width, 9}));

  const auto e = Elements();
  ASSERT_EQ(e.size(), 3u);
  // The background in the brush colour, then the text with its baseline below the cell's top.
  EXPECT_EQ((std::vector<int>{e[1].Int("x"), e[1].Int("y"), e[1].Int("width"), e[1].Int("height")}),
            (std::vector<int>{4, 9, width, image_canvas.TextHeight(text)}));
  const SvgElement& t = e[2];
  EXPECT_EQ(t.name, "text");
  EXPECT_EQ(t.text.toStdString(), text);  // leading blanks kept
  EXPECT_EQ(t.Int("x"), 4);
  EXPECT_GT(t.Int("y"), 9);
  EXPECT_TRUE(t.Str("font-family").contains(ResolveFamily("Comic Sans MS")));
  EXPECT_TRUE(t.Str("font-family").contains("Comic Sans MS"));
  EXPECT_EQ(t.Str("font-weight"), "bold");
  EXPECT_EQ(t.Str("text-decoration"), "underline");
  EXPECT_EQ(t.Str("fill"), "#000080");
  EXPECT_EQ(t.Int("textLength"), width);
}

TEST_F(SvgCanvasTest, MarkupCharactersAndLatin1TextsAreEscaped) {
  canvas_.TextOut(0, 0, "R<1> & \"C\" \xb5");
  const auto e = Elements();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[2].text, QString::fromUtf8("R<1> & \"C\" \xc2\xb5"));
}

TEST_F(SvgCanvasTest, ArcsRunCounterClockwiseAndTheSameRayTwiceDrawsTheWholeOutline) {
  // From the ray up counter-clockwise to the ray left: a quarter, the small arc.
  canvas_.Arc(10, 10, 30, 30, 20, 0, 0, 20);
  canvas_.Arc(10, 10, 31, 31, 40, 20, 40, 20);
  const auto e = Elements();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[1].name, "path");
  EXPECT_EQ(e[1].Str("d"), "M 19.5 10 A 9.5 9.5 0 0 0 10 19.5");
  EXPECT_EQ(e[1].Str("fill"), "none");
  EXPECT_EQ(e[2].name, "ellipse");
  EXPECT_EQ((std::vector<int>{e[2].Int("cx"), e[2].Int("cy"), e[2].Int("rx"), e[2].Int("ry")}),
            (std::vector<int>{20, 20, 10, 10}));
}

TEST_F(SvgCanvasTest, EllipsesAndPolygonsAreFilledWithTheBrush) {
  canvas_.SetBrushColor(kBlack);
  canvas_.Ellipse(0, 0, 9, 5);
  const Point triangle[] = {{1, 1}, {8, 1}, {4, 6}};
  canvas_.Polygon(triangle);
  const auto e = Elements();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[1].Str("cx"), "4");
  EXPECT_EQ(e[1].Str("cy"), "2");
  EXPECT_EQ(e[1].Str("rx"), "4");
  EXPECT_EQ(e[1].Str("ry"), "2");
  EXPECT_EQ(e[1].Str("fill"), "#000000");
  EXPECT_EQ(e[2].Str("points"), "1,1 8,1 4,6");
  EXPECT_EQ(e[2].shift, "translate(0.5 0.5)");
}

}  // namespace
}  // namespace t555
