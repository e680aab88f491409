// The window on a screen with two pixels per window pixel. Each test drives two windows through
// the same steps: the one under test, which paints at the screen's resolution, and a twin that
// paints its images at one pixel per window pixel, the render of a standard screen, which the
// screen then shows magnified. The grab of the first must put every line, figure and text where
// the twin has it, and draw it with the screen's own pixels.
#include <QCursor>
#include <QGroupBox>
#include <QPixmap>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "app/MainWindowFixture.h"

namespace t555::test {
namespace {

constexpr int kRatio = 2;

bool IsInk(QRgb c) {
  return qGray(c) < 128;
}
bool IsPaper(QRgb c) {
  return qGray(c) >= 230;
}

// How a grab at ratio 2 compares with the standard render inside the image controls.
struct Comparison {
  int plain_ink = 0;  // ink pixels of the standard render
  int found = 0;      // ... that have ink in (or right beside) their 2 x 2 block
  int dense_ink = 0;  // ink pixels of the grab
  int placed = 0;     // ... that lie next to something drawn in the standard render
  // 2 x 2 blocks holding both ink and paper: edges drawn finer than a window pixel. A plain
  // magnification has none (each block is one pixel repeated), a smoothed one has no paper
  // beside its ink.
  int fine_blocks = 0;
  // 2 x 2 blocks only partly inked, whatever the rest (on the grey arrow buttons, say).
  int split_blocks = 0;
};

// The window pixels where one of `images` shows (not covered by another control).
using Mask = std::vector<QPoint>;

// `plain` is the window at one pixel per window pixel (650 x 350), `dense` the grab at ratio 2.
Comparison Compare(const QImage& plain, const QImage& dense, const Mask& shown) {
  Comparison c;
  // Anything but paper counts here: a glyph's thin stroke that the standard render blends
  // into a light shade comes out in full ink at twice the resolution.
  const auto plain_drawn_near = [&](int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (plain.valid(x + dx, y + dy) && !IsPaper(plain.pixel(x + dx, y + dy))) return true;
      }
    }
    return false;
  };
  const auto dense_ink_near = [&](int x, int y) {
    for (int dy = -1; dy <= kRatio; ++dy) {
      for (int dx = -1; dx <= kRatio; ++dx) {
        const int X = kRatio * x + dx;
        const int Y = kRatio * y + dy;
        if (dense.valid(X, Y) && IsInk(dense.pixel(X, Y))) return true;
      }
    }
    return false;
  };
  for (const QPoint& at : shown) {
    const int x = at.x();
    const int y = at.y();
    if (IsInk(plain.pixel(x, y))) {
      ++c.plain_ink;
      c.found += dense_ink_near(x, y);
    }
    bool ink = false;
    bool paper = false;
    bool other = false;
    for (int dy = 0; dy < kRatio; ++dy) {
      for (int dx = 0; dx < kRatio; ++dx) {
        const QRgb p = dense.pixel(kRatio * x + dx, kRatio * y + dy);
        if (IsInk(p)) {
          ++c.dense_ink;
          c.placed += plain_drawn_near(x, y);
          ink = true;
        } else {
          other = true;
        }
        paper |= IsPaper(p);
      }
    }
    c.fine_blocks += ink && paper;
    c.split_blocks += ink && other;
  }
  return c;
}

class WindowRatioTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_EQ(W().devicePixelRatioF(), kRatio) << "the test main sets QT_SCALE_FACTOR=2";
    MainWindowOptions options;
    options.app_dir = dir_.path();
    options.terms_check = [](const QString&) { return true; };
    options.image_ratio = 1;
    twin_ = std::make_unique<TfmMain>(options);
    twin_->move(0, 0);
    twin_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(twin_.get()));
  }
  void TearDown() override {
    twin_.reset();
    MainWindowTest::TearDown();
  }

  // Runs the same user steps on the window under test and on its twin.
  void OnBoth(const std::function<void()>& steps) {
    steps();
    std::swap(window_, twin_);
    steps();
    std::swap(window_, twin_);
  }

  // The window pixels where `images` show, not covered by another control.
  Mask Shown(const std::vector<QWidget*>& images) {
    Mask shown;
    for (int y = 0; y < W().height(); ++y) {
      for (int x = 0; x < W().width(); ++x) {
        QWidget* top = W().childAt(x, y);
        if (std::find(images.begin(), images.end(), top) != images.end()) shown.emplace_back(x, y);
      }
    }
    return shown;
  }

  // The twin as a standard screen shows it: one pixel per window pixel.
  QImage TwinPlain() {
    const QImage grab = twin_->grab().toImage();
    QImage plain(twin_->size(), QImage::Format_RGB32);
    for (int y = 0; y < plain.height(); ++y) {
      for (int x = 0; x < plain.width(); ++x) {
        plain.setPixel(x, y, grab.pixel(kRatio * x, kRatio * y));
      }
    }
    return plain;
  }

  // The grab is the window at the screen's size; every image agrees with the twin as the
  // comments on Comparison say; and the same check fails on the twin's own magnified grab.
  void ExpectDrawnAtTheScreensResolution(const char* page) {
    const QImage dense = W().grab().toImage();
    ASSERT_EQ(dense.size(), QSize(1300, 700)) << page;
    const QImage plain = TwinPlain();
    const Comparison c =
        Compare(plain, dense,
                Shown({W().Image1(), W().Image2(), W().Image3(), W().Image4(), W().Image5()}));
    ASSERT_GT(c.plain_ink, 100) << page;
    EXPECT_GE(c.found, c.plain_ink * 995 / 1000) << page;
    EXPECT_GE(c.placed, c.dense_ink * 995 / 1000) << page;
    EXPECT_GT(c.fine_blocks, c.plain_ink / 5) << page;
    // The twin shows the arrow picture as the stored bitmap stretched by the screen, which is
    // not a magnification by two: it is left out here.
    const Comparison magnified =
        Compare(plain, twin_->grab().toImage(),
                Shown({W().Image1(), W().Image2(), W().Image3(), W().Image5()}));
    EXPECT_EQ(magnified.fine_blocks, 0) << page;
  }

  std::unique_ptr<TfmMain> twin_;
};

TEST_F(WindowRatioTest, TitlePage) {
  EXPECT_EQ(S().NavHelpRect, twin_->State().NavHelpRect);
  ExpectDrawnAtTheScreensResolution("title");
}

TEST_F(WindowRatioTest, DesignPageAfterTheTypicalRequest) {
  OnBoth([this] { TypicalRequest(); });
  ASSERT_TRUE(W().GB1()->isVisible());
  EXPECT_EQ(S().ResistorHitRects, twin_->State().ResistorHitRects);
  EXPECT_EQ(S().C1HitRect, twin_->State().C1HitRect);
  ExpectDrawnAtTheScreensResolution("design");
}

// The ink rows of the up triangle in a grab at ratio 2: how many screen rows hold some of it,
// and on how many of them it is wider or narrower than on the row above.
std::pair<int, int> UpTriangleRows(const QImage& grab, const QRect& arrows) {
  // Inside the left button's border (26 of the picture's 57 columns): a few screen pixels in
  // from its edges.
  const QRect inside(kRatio * arrows.left() + 4, kRatio * arrows.top() + 4,
                     kRatio * arrows.width() * 26 / 57 - 8, kRatio * arrows.height() - 8);
  int rows = 0;
  int changes = 0;
  int previous = 0;
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    int ink = 0;
    for (int x = inside.left(); x <= inside.right(); ++x) ink += IsInk(grab.pixel(x, y));
    rows += ink > 0;
    changes += ink > 0 && previous > 0 && ink != previous;
    previous = ink;
  }
  return {rows, changes};
}

// The arrow picture, drawn as figures at the screen's resolution, covers what the stored bitmap
// covers, and the triangles widen on every screen row, where the bitmap stretched by the screen
// widens on every other one.
TEST_F(WindowRatioTest, ArrowPictureAgreesWithTheStoredBitmap) {
  OnBoth([this] { OpenDesign(1); });
  const QImage dense = W().grab().toImage();
  const Comparison c = Compare(TwinPlain(), dense, Shown({W().Image4()}));
  EXPECT_GT(c.plain_ink, 200);
  EXPECT_GE(c.found, c.plain_ink * 99 / 100);
  EXPECT_EQ(c.placed, c.dense_ink);
  const QRect arrows(W().Image4()->mapTo(&W(), QPoint(0, 0)), W().Image4()->size());
  const auto [rows, changes] = UpTriangleRows(dense, arrows);
  EXPECT_GT(rows, 10);
  EXPECT_GE(changes, rows - 2);
  const auto [bitmap_rows, bitmap_changes] = UpTriangleRows(twin_->grab().toImage(), arrows);
  EXPECT_LT(bitmap_changes, bitmap_rows - 2);
}

TEST_F(WindowRatioTest, ApplicationPage) {
  OnBoth([this] {
    ClickNav(S().NavApplicationsRect);
    ClickContent(100, 10);
  });
  ASSERT_EQ(S().AppNumber, 1);
  ExpectDrawnAtTheScreensResolution("application");
}

TEST_F(WindowRatioTest, HelpPage) {
  OnBoth([this] { ClickNav(S().NavHelpRect); });
  ExpectDrawnAtTheScreensResolution("help");
}

// The pointer over R1 and C1 is found in window pixels, and the pointer shapes come at the
// screen's resolution with the hot spot in window pixels.
TEST_F(WindowRatioTest, PointerShapesAreSharpAndFoundInWindowPixels) {
  TypicalRequest();
  const std::pair<Rect, int> targets[] = {{S().ResistorHitRects[1], 23}, {S().C1HitRect, 22}};
  for (const auto& [rect, pointer] : targets) {
    MoveOverContent((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2);
    EXPECT_EQ(W().ContentPointer(), pointer);
    const QCursor cursor = W().Image2()->cursor();
    EXPECT_EQ(cursor.hotSpot(), QPoint(15, 15));
    EXPECT_EQ(cursor.pixmap().size(), QSize(64, 64));
    EXPECT_EQ(cursor.pixmap().devicePixelRatio(), kRatio);
  }
  MoveOverContent(5, 5);
  EXPECT_EQ(W().ContentPointer(), 0);
}

}  // namespace
}  // namespace t555::test
