// What the fourteen application pages show, read as someone who builds the circuits would: wires
// that meet, labels inside the page, grounds clear of the notes, inputs tied where they belong.
// The pages are painted as in the window: a 650 x 308 content area, a 9-pixel grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ApplicationPageFixture.h"
#include "data/Texts.h"
#include "draw/Pages.h"
#include "support/RecordingCanvas.h"

namespace t555 {
namespace {

using test::DrawCall;
using test::Op;
using test::RecordingCanvas;

constexpr int kPageW = 650;
constexpr int kPageH = 308;
constexpr int kGrid = 9;
constexpr int kApplications = 14;

// A straight wire or stroke, its ends ordered so that `a` is the upper or the left one.
struct Segment {
  Point a;
  Point b;
  bool Vertical() const { return a.x == b.x; }
  bool Horizontal() const { return a.y == b.y; }
  bool Contains(Point p) const {
    if (Vertical()) return p.x == a.x && p.y >= a.y && p.y <= b.y;
    if (Horizontal()) return p.y == a.y && p.x >= a.x && p.x <= b.x;
    return p == a || p == b;
  }
};

struct Box {
  int left, top, right, bottom;  // right and bottom exclusive
  bool Overlaps(const Box& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};

Box TextBox(const DrawCall& text) {
  const int w = static_cast<int>(text.text.size()) * RecordingCanvas::kCharWidth;
  return {text.from().x, text.from().y, text.from().x + w,
          text.from().y + RecordingCanvas::kTextHeight};
}

class ApplicationDrawing : public test::ApplicationPageFixture {
 protected:
  ApplicationDrawing() : ApplicationPageFixture(kPageW, kPageH) {}

  // Paints the page and parts what it wrote before the circuit from what the circuit drew.
  void ShowParted(int number) {
    Show(number);
    ASSERT_TRUE(errors.empty()) << number;
    // The title is the last thing written before the circuit is drawn.
    const auto& calls = content.Calls();
    const std::string& title = SHApps()[static_cast<std::size_t>(number - 1)];
    const auto at = std::find_if(calls.begin(), calls.end(), [&title](const DrawCall& c) {
      return c.op == Op::Text && c.text == title;
    });
    ASSERT_NE(at, calls.end()) << number;
    page_texts.assign(calls.begin(), at + 1);
    std::erase_if(page_texts, [](const DrawCall& c) { return c.op != Op::Text; });
    circuit.assign(at + 1, calls.end());
  }

  std::vector<Segment> Segments() const {
    std::vector<Segment> out;
    for (const DrawCall& c : circuit) {
      if (c.op != Op::Line || c.from() == c.to()) continue;
      Point a = c.from();
      Point b = c.to();
      if (b.y < a.y || (b.y == a.y && b.x < a.x)) std::swap(a, b);
      out.push_back({a, b});
    }
    return out;
  }

  // The grounds of the circuit: three bars, 17, 9 and 3 pixels wide, 3 pixels apart, centred
  // under the point where the wire ends.
  std::vector<Point> Grounds() const {
    const auto segments = Segments();
    const auto has = [&segments](Point a, Point b) {
      return std::any_of(segments.begin(), segments.end(),
                         [&](const Segment& s) { return s.a == a && s.b == b; });
    };
    std::vector<Point> grounds;
    for (const Segment& s : segments) {
      if (!s.Horizontal() || s.b.x - s.a.x != 16) continue;
      const Point top{s.a.x + 8, s.a.y};
      if (has({top.x - 4, top.y + 3}, {top.x + 4, top.y + 3}) &&
          has({top.x - 1, top.y + 6}, {top.x + 1, top.y + 6})) {
        grounds.push_back(top);
      }
    }
    return grounds;
  }

  // Every stroke joined to the one that contains `start`: strokes are joined where an end of one
  // lies on the other; strokes that only cross are not.
  std::vector<Segment> NetOf(Point start) const {
    const auto segments = Segments();
    std::vector<bool> in(segments.size(), false);
    std::vector<Segment> net;
    std::vector<Point> ends = {start};
    for (bool grew = true; grew;) {
      grew = false;
      for (std::size_t i = 0; i < segments.size(); ++i) {
        if (in[i]) continue;
        const Segment& s = segments[i];
        const bool joined =
            std::any_of(ends.begin(), ends.end(), [&s](Point p) { return s.Contains(p); }) ||
            std::any_of(net.begin(), net.end(),
                        [&s](const Segment& n) { return n.Contains(s.a) || n.Contains(s.b); });
        if (!joined) continue;
        in[i] = true;
        grew = true;
        net.push_back(s);
        ends.push_back(s.a);
        ends.push_back(s.b);
      }
    }
    return net;
  }

  // The centre of an open terminal on the net that carries a green label `label` beside it.
  std::optional<Point> LabelledTerminal(const std::vector<Segment>& net,
                                        const std::string& label) const {
    for (const DrawCall& c : circuit) {
      if (c.op != Op::Ellipse) continue;
      const Point centre{(c.points[0].x + c.points[1].x) / 2, (c.points[0].y + c.points[1].y) / 2};
      const bool on_net = std::any_of(net.begin(), net.end(),
                                      [centre](const Segment& s) { return s.Contains(centre); });
      if (!on_net) continue;
      for (const DrawCall& t : circuit) {
        if (t.op != Op::Text || t.text != label || t.font.color != kGreen) continue;
        const Box near = TextBox(t);
        const int reach = RecordingCanvas::kTextHeight;
        if (Box{near.left - reach, near.top - reach, near.right + reach, near.bottom + reach}
                .Overlaps({centre.x, centre.y, centre.x + 1, centre.y + 1})) {
          return centre;
        }
      }
    }
    return std::nullopt;
  }

  std::vector<DrawCall> page_texts;  // title, notes and marks, written before the circuit
  std::vector<DrawCall> circuit;     // everything the circuit draws
};

TEST_F(ApplicationDrawing, EveryLabelOfTheCircuitStaysInsideThePage) {
  for (int n = 1; n <= kApplications; ++n) {
    ShowParted(n);
    ASSERT_GT(draw.GridX, 0);
    EXPECT_EQ(draw.GridX, kGrid);
    for (const DrawCall& c : circuit) {
      if (c.op != Op::Text) continue;
      const Box box = TextBox(c);
      EXPECT_GE(box.left, 0) << "application " << n << ": \"" << c.text << "\"";
      EXPECT_LE(box.right, kPageW) << "application " << n << ": \"" << c.text << "\"";
      EXPECT_GE(box.top, 0) << "application " << n << ": \"" << c.text << "\"";
      EXPECT_LE(box.bottom, kPageH) << "application " << n << ": \"" << c.text << "\"";
    }
  }
}

TEST_F(ApplicationDrawing, NoGroundIsDrawnOverTheTitleOrANote) {
  int grounds = 0;
  for (int n = 1; n <= kApplications; ++n) {
    ShowParted(n);
    for (const Point g : Grounds()) {
      ++grounds;
      const Box ground{g.x - 8, g.y, g.x + 9, g.y + 7};
      for (const DrawCall& text : page_texts) {
        EXPECT_FALSE(ground.Overlaps(TextBox(text)))
            << "application " << n << ": ground at (" << g.x << ", " << g.y << ") over \""
            << text.text << "\"";
      }
    }
    // The notes themselves stay on the page.
    for (const DrawCall& text : page_texts) {
      EXPECT_LE(TextBox(text).bottom, kPageH) << "application " << n << ": \"" << text.text << "\"";
    }
  }
  // The bar pattern is found at all: most circuits have a ground or more.
  EXPECT_GT(grounds, 20);
}

// A wire that stops a few pixels short of the lead it continues, with nothing else at either
// end, is a break in the circuit however it looks at a glance.
TEST_F(ApplicationDrawing, NoWireStopsJustShortOfTheLeadItContinues) {
  for (int n = 1; n <= kApplications; ++n) {
    ShowParted(n);
    const auto segments = Segments();
    const auto free_end = [&segments](Point p) {
      return std::count_if(segments.begin(), segments.end(),
                           [p](const Segment& s) { return s.Contains(p); }) == 1;
    };
    for (const Segment& upper : segments) {
      for (const Segment& lower : segments) {
        const bool collinear = (upper.Vertical() && lower.Vertical() && upper.a.x == lower.a.x) ||
                               (upper.Horizontal() && lower.Horizontal() && upper.a.y == lower.a.y);
        if (!collinear || upper.Vertical() == upper.Horizontal()) continue;
        const int gap = upper.Vertical() ? lower.a.y - upper.b.y : lower.a.x - upper.b.x;
        if (gap <= 0 || gap >= kGrid) continue;
        EXPECT_FALSE(free_end(upper.b) && free_end(lower.a))
            << "application " << n << ": gap of " << gap << " pixels between (" << upper.b.x << ", "
            << upper.b.y << ") and (" << lower.a.x << ", " << lower.a.y << ")";
      }
    }
  }
}

TEST_F(ApplicationDrawing, ExactSquareWaveFlipFlopHasJAndKTiedToVcc) {
  ShowParted(11);
  // The flip-flop's clock input is at grid point (37, 12); J and K are 4 and 8 rows below it.
  const Point j{37 * kGrid, (16 + 2) * kGrid};
  const Point k{37 * kGrid, (20 + 2) * kGrid};
  for (const Point pin : {j, k}) {
    const auto net = NetOf(pin);
    ASSERT_FALSE(net.empty()) << pin.y;
    EXPECT_TRUE(LabelledTerminal(net, "Vcc").has_value()) << "pin at y " << pin.y;
    for (const Point g : Grounds()) {
      EXPECT_FALSE(
          std::any_of(net.begin(), net.end(), [g](const Segment& s) { return s.Contains(g); }))
          << "pin at y " << pin.y << " grounded at (" << g.x << ", " << g.y << ")";
    }
  }
  // The clock comes from the timer's output, not from the supply.
  EXPECT_FALSE(LabelledTerminal(NetOf({37 * kGrid, (12 + 2) * kGrid}), "Vcc").has_value());
}

}  // namespace
}  // namespace t555
