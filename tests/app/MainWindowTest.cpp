/*
 * Opens the main window anew for each test and checks its starting state, control geometry,
 * navigation spans, painting and closing. The painting tests run the core's draw functions on a
 * plain image and compare the result with a grab of the widget, so both sides need the same size,
 * font name and white ground. Clicks go through the fixture's helpers, and their effect is read
 * from the window or from the design state behind it.
 */
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>

#include "app/MainWindowFixture.h"
#include "draw/Pages.h"
#include "render/ImageCanvas.h"

namespace t555::test {
namespace {

QRect Geometry(const QWidget* w) {
  return w->geometry();
}

TEST_F(MainWindowTest, StartsWithTheTitlePageAndTheInputPanelHidden) {
  EXPECT_EQ(W().windowTitle(), QStringLiteral("Version 1.3"));
  EXPECT_EQ(S().CurrentPage, PageNone);
  EXPECT_FALSE(W().GB1()->isVisible());
  EXPECT_FALSE(W().GB2()->isVisible());
  EXPECT_FALSE(W().GB3()->isVisible());
  EXPECT_EQ(W().size(), QSize(650, 350));
  EXPECT_EQ(S().ScaleFactor, 1.2);
  EXPECT_EQ(S().UiFontName, "Comic Sans MS");
  // The fixture passes a path without a trailing slash, so the window must have added it.
  EXPECT_TRUE(S().AppDir.ends_with('/'));
}

TEST_F(MainWindowTest, TheInputPanelIsBuiltOnlyWhenADesignPageNeedsIt) {
  // Nothing of the hidden panel is made before the first frame.
  EXPECT_TRUE(W().findChildren<QGroupBox*>().isEmpty());
  ClickNav(S().NavHelpRect);
  EXPECT_TRUE(W().findChildren<QGroupBox*>().isEmpty());
  OpenDesign(1);
  // Counted by child search, not through GB1() and its siblings, which other tests can use before
  // any design page is opened.
  EXPECT_EQ(W().findChildren<QGroupBox*>().size(), 3);
  EXPECT_TRUE(W().GB3()->isVisible());
  // The Calculate face is drawn as the window draws it: the core's face, shown in the control.
  QImage face(96, 27, QImage::Format_RGB32);
  // A new QImage holds undefined pixels; without the fill the comparison would depend on leftover
  // memory.
  face.fill(Qt::white);
  ImageCanvas canvas(face);
  canvas.SetFontName("Comic Sans MS");
  DrawCalculateFace(canvas, DesignState{});
  // QImage equality also compares the pixel format, so the grab is converted to that of the
  // expected image.
  EXPECT_EQ(W().Image3()->grab().toImage().convertToFormat(QImage::Format_RGB32), face);
}

// Positions are relative to the parent. Inside GB1, for example, Image3 ends at 90 + 96 = 186, the
// same right edge as NumEdit1 at 112 + 74.
TEST_F(MainWindowTest, ControlsSitAtTheirScaledPlaces) {
  struct Case {
    const char* name;
    const QWidget* widget;
    QRect expected;
  };
  // clang-format off
  const Case cases[] = {
      {"Image1",   W().Image1(),   QRect(  0,   0, 650,  42)},
      {"Image2",   W().Image2(),   QRect(  0,  42, 650, 308)},
      {"GB1",      W().GB1(),      QRect(391,  56, 233, 134)},
      {"Image3",   W().Image3(),   QRect( 90,  95,  96,  27)},
      {"NumEdit1", W().NumEdit1(), QRect(112,  23,  74,  25)},
      {"NumEdit2", W().NumEdit2(), QRect(112,  58,  74,  25)},
      {"GB2",      W().GB2(),      QRect(391, 193, 233,  57)},
      {"Image4",   W().Image4(),   QRect(146,  22,  62,  22)},
      {"RB1",      W().RB1(),      QRect( 17,  25,  42,  23)},
      {"RB2",      W().RB2(),      QRect( 65,  25,  71,  23)},
      {"GB3",      W().GB3(),      QRect(391, 253, 233,  88)},
      {"Image5",   W().Image5(),   QRect( 13,  25, 203,  58)},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(Geometry(c.widget), c.expected) << c.name;
  EXPECT_EQ(W().Label1()->pos(), QPoint(17, 28));
  EXPECT_EQ(W().Label2()->pos(), QPoint(17, 62));
  EXPECT_EQ(W().Label3()->pos(), QPoint(193, 62));
  EXPECT_EQ(W().Label4()->pos(), QPoint(193, 28));
  EXPECT_EQ(W().NumEdit1()->maxLength(), 10);
  EXPECT_TRUE(W().RB1()->isChecked());
}

// With "Design" 60 pixels wide, m is 10 and the first span runs from 10 to 80; the next then
// starts at 80 + 10 + 1 = 91.
TEST_F(MainWindowTest, NavigationSpansFollowTheMeasuredWordWidths) {
  ImageCanvas& bar = W().Image1()->Canvas();
  bar.SetFontName("Comic Sans MS");
  // The size comes from the 42-pixel bar height and gives 19. Font, size and style must be set
  // before any width is measured.
  bar.SetFontSize(42 / 2 - 2);
  bar.SetFontStyle(kStyleBold);
  const int m = bar.TextWidth("Design") / 6;
  EXPECT_EQ(S().NavDesignRect, (Rect{m, 0, bar.TextWidth("Design") + 2 * m, 42}));
  const Rect* spans[] = {&S().NavDesignRect, &S().NavApplicationsRect, &S().NavDataRect,
                         &S().NavQuitRect, &S().NavHelpRect};
  const char* words[] = {"Design", "Applications", "Data", "Quit", "Help"};
  for (int i = 1; i < 5; ++i) {
    EXPECT_EQ(spans[i]->Left, spans[i - 1]->Right + m + 1) << words[i];
    EXPECT_EQ(spans[i]->Right, spans[i - 1]->Right + 2 * m + bar.TextWidth(words[i])) << words[i];
  }
}

TEST_F(MainWindowTest, TheWindowShowsWhatTheCorePaints) {
  QImage expected(650, 308, QImage::Format_RGB32);
  expected.fill(Qt::white);
  ImageCanvas canvas(expected);
  canvas.SetFontName("Comic Sans MS");
  // A default state is enough, because nothing has been clicked yet.
  DesignState state;
  DrawTitlePage(canvas, state);
  EXPECT_EQ(W().Image2()->grab().toImage().convertToFormat(QImage::Format_RGB32), expected);
}

TEST_F(MainWindowTest, TheBarBottomEdgeAndTheTitleAreDrawn) {
  const QImage& bar = W().Image1()->Image();
  // Row 41 is the last of the bar's 42 rows.
  for (int x = 0; x < 650; x += 50) EXPECT_EQ(bar.pixel(x, 41), qRgb(0, 0, 0)) << x;
  // Some navy pixels of the three-word title.
  const QImage& content = W().Image2()->Image();
  int navy = 0;
  for (int y = 0; y < content.height(); ++y) {
    for (int x = 0; x < content.width(); ++x) navy += content.pixel(x, y) == qRgb(0, 0, 128);
  }
  // A lower bound, since the exact count depends on how the font is rendered.
  EXPECT_GT(navy, 500);
}

TEST_F(MainWindowTest, ClosingRemovesThePrivateFontFileFromTheWorkingDirectory) {
  const QString old_dir = QDir::currentPath();
  QTemporaryDir work;
  // The files are named relative to the working directory, so the test moves to a folder of its
  // own first.
  ASSERT_TRUE(QDir::setCurrent(work.path()));
  QFile font(QStringLiteral("TECHNCLN.TTF"));
  ASSERT_TRUE(font.open(QIODevice::WriteOnly));
  font.close();
  QFile other(QStringLiteral("keep.txt"));
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.close();
  W().close();
  EXPECT_FALSE(QFile::exists(QStringLiteral("TECHNCLN.TTF")));
  // The second file shows that closing removes one name and does not empty the folder.
  EXPECT_TRUE(QFile::exists(QStringLiteral("keep.txt")));
  QDir::setCurrent(old_dir);
}

TEST_F(MainWindowTest, QuitClosesTheWindow) {
  ClickNav(S().NavQuitRect);
  EXPECT_FALSE(W().isVisible());
}

}  // namespace
}  // namespace t555::test
