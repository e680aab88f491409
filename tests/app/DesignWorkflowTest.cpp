/*
 * Drives the real main window with mouse clicks, key presses and typed text, then checks the
 * design state, the input fields, the collected messages and the painted pixels. A typical test
 * opens a design mode, fills the fields, calculates, and then clicks arrows, components or the
 * navigation bar. The order matters: component pointers appear only after a calculation, and a
 * content click is read according to the page that the previous click left. Messages gather in
 * errors_ across the steps of a test.
 */
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "app/MainWindowFixture.h"
#include "draw/Design.h"
#include "render/ImageCanvas.h"

namespace t555::test {
namespace {

// Pixels of `area` that are clearly red (the glyphs' edges are smoothed).
int CountRed(const QImage& image, QRect area) {
  int n = 0;
  // Clipping keeps pixelColor inside the image. QRect's right() and bottom() are inclusive, hence
  // the <= in the loops, and an area wholly outside the image counts 0.
  area = area.intersected(image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      n += c.red() > 200 && c.green() < 120 && c.blue() < 120;
    }
  }
  return n;
}

QPoint Centre(const Rect& r) {
  return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

class DesignWorkflowTest : public MainWindowTest {
 protected:
  // Only x chooses the button: 10 is up, 50 is down and 30 falls between them.
  void ClickArrow(int x) { QTest::mouseClick(W().Image4(), Qt::LeftButton, {}, QPoint(x, 11)); }
};

TEST_F(DesignWorkflowTest, TheTypicalRequestGivesACompleteDesign) {
  OpenDesign(1);
  EXPECT_EQ(W().windowTitle(), QStringLiteral("Astable, Duty Cycle > 50%"));
  EXPECT_TRUE(W().GB1()->isVisible());
  EXPECT_TRUE(S().DesignShown);
  EXPECT_EQ(S().C1, 1e-6);
  Type(W().NumEdit1(), "1000");
  Type(W().NumEdit2(), "75");
  ClickCalculate();

  EXPECT_TRUE(errors_.empty());
  // The calculation replaces the starting 1e-6 by 1e-7. At 1000 Hz, R1 + 2 R2 = 1 / (ln 2 * 1000 *
  // 1e-7), about 14427 ohms; 75% of that is R1 + R2, about 10820, which leaves 3607 for R2 and
  // 7213 for R1.
  EXPECT_DOUBLE_EQ(S().C1, 1e-7);
  EXPECT_EQ(S().CapDecade, 9);
  EXPECT_NEAR(S().R1, 7213.475, 0.001);
  EXPECT_NEAR(S().R2, 3606.737, 0.001);
  EXPECT_TRUE(S().DesignCalculated);

  // R1's value is printed in red left of its zigzag (which runs down from (108, 72)), ending six
  // pixels left of the wire, 20 below the pen; C1's (from (108, 234)) ten pixels left, 16 below.
  const QImage& content = W().Image2()->Image();
  // The area spans x 40 to 101, and the next check finds the six columns from 102 to 107 free of
  // red, which pins the right edge of the text.
  EXPECT_GT(CountRed(content, QRect(40, 92, 62, 18)), 30);
  EXPECT_EQ(CountRed(content, QRect(102, 92, 6, 18)), 0);
  EXPECT_GT(CountRed(content, QRect(40, 250, 58, 18)), 30);
  EXPECT_EQ(CountRed(content, QRect(98, 250, 8, 18)), 0);

  // The Vout panel shows what the engine paints for the same design.
  QImage vout(W().Image5()->Image().size(), QImage::Format_RGB32);
  // A new QImage holds undefined pixels, so without the fill the comparison with the panel would
  // be meaningless.
  vout.fill(Qt::white);
  ImageCanvas vout_canvas(vout);
  vout_canvas.SetFontName("Comic Sans MS");
  // The second drawing works on a copy, so nothing it writes can change the state checked below.
  DesignState copy = S();
  DrawState draw = W().Draw();
  ImageCanvas& content_canvas = W().Image2()->Canvas();
  Workspace ws{copy, draw, content_canvas, vout_canvas, {}};
  DrawOutputWaveform(ws, 0);
  EXPECT_EQ(W().Image5()->Image(), vout);
  // One period at 1000 Hz is 1 ms, split 75 to 25.
  EXPECT_NEAR(S().HighTime, 750e-6, 1e-12);
  EXPECT_NEAR(S().LowTime, 250e-6, 1e-12);
}

TEST_F(DesignWorkflowTest, ThePointerShowsTheComponentUnderIt) {
  OpenDesign(1);
  MoveOverContent(Centre(S().ResistorHitRects[1]).x(), Centre(S().ResistorHitRects[1]).y());
  EXPECT_EQ(W().ContentPointer(), 0) << "no component pointer before Calculate";
  Type(W().NumEdit1(), "1000");
  Type(W().NumEdit2(), "75");
  ClickCalculate();
  const QPoint r1 = Centre(S().ResistorHitRects[1]);
  MoveOverContent(r1.x(), r1.y());
  EXPECT_EQ(W().ContentPointer(), 23);
  EXPECT_EQ(S().HoverResistor, 1);
  const QPoint r2 = Centre(S().ResistorHitRects[2]);
  MoveOverContent(r2.x(), r2.y());
  EXPECT_EQ(S().HoverResistor, 2);
  const QPoint c1 = Centre(S().C1HitRect);
  MoveOverContent(c1.x(), c1.y());
  EXPECT_EQ(W().ContentPointer(), 22);
  MoveOverContent(600, 20);
  EXPECT_EQ(W().ContentPointer(), 0);
  EXPECT_EQ(S().HoverResistor, 2) << "the last resistor is remembered";
}

TEST_F(DesignWorkflowTest, RefusedInputsShowOneMessageAndChangeNothing) {
  OpenDesign(1);
  ClickCalculate();
  // Both fields are empty, yet only the frequency is reported: the first refusal ends the
  // calculation.
  ASSERT_EQ(errors_, std::vector<std::string>{"Frequency not entered."});
  Type(W().NumEdit1(), "0.009");
  Type(W().NumEdit2(), "75");
  ClickCalculate();
  // errors_ still holds the message of the first attempt, so only the newest one is compared.
  EXPECT_EQ(errors_.back(), "Frequency not realistic.");
  EXPECT_FALSE(S().DesignCalculated);
  // 1e-6 is the value that opening mode 1 set, so the refused request chose no capacitor.
  EXPECT_EQ(S().C1, 1e-6);
}

TEST_F(DesignWorkflowTest, TheArrowsStepTheCapacitorAndTheTimer) {
  TypicalRequest();
  const int index = S().CapStepIndex;
  ClickArrow(10);  // up
  EXPECT_EQ(S().CapStepIndex, index + 1);
  EXPECT_TRUE(errors_.empty());
  ClickArrow(50);  // down
  EXPECT_EQ(S().CapStepIndex, index);

  // With RB2 checked the same arrows step the timer instead of the capacitor. TimerKind stays
  // within 0 to 3 and wraps both ways: up from 3 gives 0, and down from 0 gives 3.
  QTest::mouseClick(W().RB2(), Qt::LeftButton);
  ASSERT_TRUE(W().RB2()->isChecked());
  ClickArrow(10);
  EXPECT_EQ(S().TimerKind, 2);
  ClickArrow(10);
  EXPECT_EQ(S().TimerKind, 3);
  ClickArrow(10);
  EXPECT_EQ(S().TimerKind, 0);
  ClickArrow(50);
  EXPECT_EQ(S().TimerKind, 3);

  // The gap between the buttons steps nothing.
  ClickArrow(30);
  EXPECT_EQ(S().TimerKind, 3);
}

TEST_F(DesignWorkflowTest, AnArrowWithAnEmptyFieldStepsNothing) {
  OpenDesign(4);
  QTest::mouseClick(W().Image4(), Qt::LeftButton, {}, QPoint(10, 11));
  // An arrow needs a valid input before it steps, so the empty pulse length gives the same kind of
  // message as Calculate would.
  EXPECT_EQ(errors_, std::vector<std::string>{"Pulse length not entered."});
  EXPECT_EQ(S().CapStepIndex, 0);
}

TEST_F(DesignWorkflowTest, EachModeSetsUpItsInputPanel) {
  OpenDesign(4);
  EXPECT_EQ(W().windowTitle(), QStringLiteral("Monostable  (one-shot)"));
  EXPECT_EQ(W().Label1()->text(), QStringLiteral("Pulse length"));
  EXPECT_EQ(W().Label4()->text(), QStringLiteral("sec"));
  EXPECT_FALSE(W().NumEdit2()->isEnabled());
  EXPECT_FALSE(W().Label2()->isEnabled());
  EXPECT_EQ(S().C1, 1e-3);

  // Mode 1 follows mode 4 on purpose: it must enable again the duty field and label that mode 4
  // disabled.
  OpenDesign(1);
  EXPECT_EQ(W().Label1()->text(), QStringLiteral("Frequency"));
  EXPECT_EQ(W().Label4()->text(), QStringLiteral("Hz"));
  EXPECT_TRUE(W().NumEdit2()->isEnabled());
  EXPECT_TRUE(W().Label2()->isEnabled());

  OpenDesign(2);
  // Mode 2 has a fixed duty cycle, so the program fills in 50 itself and locks the field.
  EXPECT_EQ(W().NumEdit2()->text(), QStringLiteral("50"));
  EXPECT_FALSE(W().NumEdit2()->isEnabled());
  EXPECT_EQ(S().DutyCycle, 0.5);
  EXPECT_EQ(S().C1, 1e-8);
}

TEST_F(DesignWorkflowTest, AGapClickOnTheBarClearsTheFlagsAndKeepsThePage) {
  TypicalRequest();
  // This is the first pixel right of the Design button; the assertion makes sure that it does not
  // already belong to the next one.
  const int gap = S().NavDesignRect.Right + 1;
  ASSERT_LT(gap, S().NavApplicationsRect.Left);
  QTest::mouseClick(W().Image1(), Qt::LeftButton, {}, QPoint(gap, 10));
  EXPECT_FALSE(S().DesignShown);
  EXPECT_FALSE(S().DesignCalculated);
  EXPECT_EQ(W().windowTitle(), QStringLiteral("Version 1.3"));
  EXPECT_TRUE(W().GB1()->isVisible()) << "the page stays on screen";
  // The next content click is read as a choice on the design menu: mode 3, empty inputs.
  ClickContent(100, 250);
  EXPECT_EQ(S().DesignMode, 3);
  EXPECT_TRUE(W().NumEdit1()->text().isEmpty());
  EXPECT_TRUE(W().NumEdit2()->text().isEmpty());
}

TEST_F(DesignWorkflowTest, TheMiddleLinesBelongToTheLeftAndTopQuadrants) {
  // The left half ends at x 325 and the top half at y 154. One pixel further in both directions
  // moves the choice from mode 1 to mode 4.
  ClickNav(S().NavDesignRect);
  ClickContent(325, 154);
  EXPECT_EQ(S().DesignMode, 1);
  ClickNav(S().NavDesignRect);
  ClickContent(326, 155);
  EXPECT_EQ(S().DesignMode, 4);
}

TEST_F(DesignWorkflowTest, ApplicationRowsFollowTheClickArithmetic) {
  // A row is 44 pixels high, and x above 325 adds 7. For example, y 300 gives 300 / 44 = 6, so row
  // 7 on the left and 14 on the right.
  struct Case {
    int x;
    int y;
    int app;
  };
  // clang-format off
  const Case cases[] = {
      {100,   0,  1}, {500,   0,  8}, {100,  43,  1}, {100,  44,  2},
      {325, 300,  7}, {326, 300, 14},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Each content click leaves PageNone, where further content clicks do nothing, so the
    // applications page must be opened anew for each case.
    ClickNav(S().NavApplicationsRect);
    ClickContent(c.x, c.y);
    EXPECT_EQ(S().AppNumber, c.app) << c.x << "," << c.y;
    EXPECT_EQ(S().CurrentPage, PageNone);
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(DesignWorkflowTest, PagesAfterApplicationsAndDataIgnoreContentClicks) {
  ClickNav(S().NavDataRect);
  ClickContent(325, 100);  // the middle column opens the specifications
  EXPECT_EQ(S().CurrentPage, PageNone);
  // The page no longer answers clicks, which shows as an image that stays equal pixel by pixel.
  const QImage before = W().Image2()->Image();
  ClickContent(100, 100);
  EXPECT_EQ(W().Image2()->Image(), before);
  ClickNav(S().NavHelpRect);
  EXPECT_EQ(S().CurrentPage, PageHelp);
  EXPECT_FALSE(W().GB1()->isVisible());
}

TEST_F(DesignWorkflowTest, EnterMovesFromTheFrequencyToTheDutyCycle) {
  OpenDesign(1);
  W().NumEdit1()->setFocus();
  // Mode 1 is used because its duty field is enabled; a disabled field, as in modes 2 and 4, could
  // not take the focus.
  QTest::keyClick(W().NumEdit1(), Qt::Key_Return);
  EXPECT_TRUE(W().NumEdit2()->hasFocus());
}

}  // namespace
}  // namespace t555::test
