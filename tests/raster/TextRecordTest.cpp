// The record of the texts a raster canvas shows, which the pixel comparison of the two shells
// leaves to each platform's glyphs.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "raster/RasterCanvas.h"

namespace t555 {
namespace {

// Every character is 6 pixels wide and the cell 10 high; no ink.
class BoxGlyphs : public GlyphSource {
 public:
  int TextWidth(const Font&, std::string_view text) override {
    return 6 * static_cast<int>(text.size());
  }
  int TextHeight(const Font&) override { return 10; }
  const GlyphMask& Glyphs(const Font&, std::string_view, Point, double) override { return none_; }

 private:
  GlyphMask none_;
};

class BufferCanvas : public RasterCanvas {
 public:
  explicit BufferCanvas(GlyphSource& glyphs)
      : RasterCanvas(glyphs, 1), pixels_(100 * 50, ToArgb(kWhite)) {}
  void Blank() { ClearTexts(); }

 protected:
  PixelBuffer Pixels() const override {
    return PixelBuffer{const_cast<std::uint32_t*>(pixels_.data()), 100, 50, 100};
  }

 private:
  std::vector<std::uint32_t> pixels_;
};

std::vector<std::string> Shown(const RasterCanvas& canvas) {
  std::vector<std::string> out;
  for (const TextBox& t : canvas.Texts()) {
    out.push_back(t.text + "@" + std::to_string(t.box.Left) + "," + std::to_string(t.box.Top) +
                  "-" + std::to_string(t.box.Right) + "," + std::to_string(t.box.Bottom));
  }
  return out;
}

TEST(TextRecord, KeepsEachTextsCellUntilAFillCoversItOrTheSameBoxIsWrittenAgain) {
  BoxGlyphs glyphs;
  BufferCanvas canvas(glyphs);
  canvas.TextOut(2, 3, "R1");
  canvas.TextOut(40, 20, "7.2K");
  EXPECT_EQ(Shown(canvas), (std::vector<std::string>{"R1@2,3-14,13", "7.2K@40,20-64,30"}));

  // A fill over part of a box leaves the text; one over the whole box takes it away.
  canvas.FillRect(Rect{0, 0, 10, 10});
  EXPECT_EQ(Shown(canvas).size(), 2u);
  canvas.FillRect(Rect{0, 0, 14, 13});
  EXPECT_EQ(Shown(canvas), (std::vector<std::string>{"7.2K@40,20-64,30"}));

  // A value printed again in its place replaces the one before; elsewhere it is one more text.
  canvas.TextOut(40, 20, "7.5K");
  canvas.TextOut(41, 20, "7.5K");
  EXPECT_EQ(Shown(canvas), (std::vector<std::string>{"7.5K@40,20-64,30", "7.5K@41,20-65,30"}));

  // A whole new surface shows nothing.
  canvas.Blank();
  EXPECT_TRUE(canvas.Texts().empty());
}

}  // namespace
}  // namespace t555
