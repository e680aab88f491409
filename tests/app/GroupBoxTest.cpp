#include <QGroupBox>

#include "app/GroupBox.h"
#include "app/MainWindowFixture.h"

namespace t555::test {
namespace {

// The frame's grey line as found in a grab of a group box: the rows and columns that are mostly
// grey, and where the line is broken.
struct FoundFrame {
  QRect rect;         // left and top lines on its edges, right and bottom lines on its far edges
  int gap_left = -1;  // the part of the top line that is not grey (under the caption)
  int gap_right = -1;
  bool intact = false;  // every other pixel of the four lines is grey
};

bool Grey(const QImage& image, int x, int y) {
  return image.pixel(x, y) == kGroupFrameShadow;
}

FoundFrame FindFrame(const QImage& box) {
  const int w = box.width();
  const int h = box.height();
  const auto grey_in_row = [&](int y) {
    int n = 0;
    for (int x = 0; x < w; ++x) n += Grey(box, x, y);
    return n;
  };
  const auto grey_in_column = [&](int x) {
    int n = 0;
    for (int y = 0; y < h; ++y) n += Grey(box, x, y);
    return n;
  };
  int top = -1, bottom = -1, left = -1, right = -1;
  for (int y = 0; y < h; ++y) {
    if (grey_in_row(y) >= w / 2) (top < 0 ? top : bottom) = y;
  }
  for (int x = 0; x < w; ++x) {
    if (grey_in_column(x) >= h / 2) (left < 0 ? left : right) = x;
  }
  FoundFrame found;
  if (top < 0 || bottom < 0 || left < 0 || right < 0) return found;
  found.rect = QRect(QPoint(left, top), QPoint(right, bottom));
  found.intact = true;
  for (int x = left; x <= right; ++x) {
    if (!Grey(box, x, top)) {
      if (found.gap_left < 0) found.gap_left = x;
      // One gap only: a second one is a control lying on the line.
      if (found.gap_right >= 0 && found.gap_right != x - 1) found.intact = false;
      found.gap_right = x;
    }
    found.intact = found.intact && Grey(box, x, bottom);
  }
  for (int y = top; y <= bottom; ++y) {
    found.intact = found.intact && Grey(box, left, y) && Grey(box, right, y);
  }
  return found;
}

// The rows that hold the caption's dark ink.
std::pair<int, int> InkRows(const QImage& box, const QRect& caption) {
  int first = -1, last = -1;
  for (int y = caption.top(); y <= caption.bottom(); ++y) {
    for (int x = caption.left(); x <= caption.right(); ++x) {
      if (qGray(box.pixel(x, y)) < 96) {
        if (first < 0) first = y;
        last = y;
        break;
      }
    }
  }
  return {first, last};
}

class GroupBoxTest : public MainWindowTest {
 protected:
  std::vector<TGroupBox*> Groups() {
    std::vector<TGroupBox*> groups;
    for (QGroupBox* g : {W().GB1(), W().GB2(), W().GB3()}) {
      groups.push_back(qobject_cast<TGroupBox*>(g));
    }
    return groups;
  }
};

TEST_F(GroupBoxTest, TheFrameRunsThroughTheCaptionAndClearOfEveryControl) {
  TypicalRequest();
  ASSERT_TRUE(errors_.empty());
  for (TGroupBox* group : Groups()) {
    ASSERT_NE(group, nullptr);
    const std::string name = group->title().toStdString();
    const QRect frame = group->FrameRect();
    const QRect caption = group->CaptionRect();
    EXPECT_GE(frame.top(), caption.top()) << name;
    EXPECT_LE(frame.top(), caption.bottom()) << name;
    // The two lines take the frame's outer two pixels; every control lies inside them.
    const QRect inside = frame.adjusted(2, 2, -2, -2);
    for (const QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      EXPECT_TRUE(inside.contains(child->geometry()))
          << name << ": " << child->metaObject()->className() << " at " << child->x() << ","
          << child->y() << " " << child->width() << "x" << child->height();
    }
  }
}

TEST_F(GroupBoxTest, TheGrabShowsEachFrameWholeWithItsTopLineInTheCaption) {
  TypicalRequest();
  ASSERT_TRUE(errors_.empty());
  const QImage window = W().grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (TGroupBox* group : Groups()) {
    ASSERT_NE(group, nullptr);
    const std::string name = group->title().toStdString();
    const QImage box = window.copy(group->geometry());
    const FoundFrame found = FindFrame(box);
    // The grey line is where the box says its frame is, and no control covers any part of it.
    EXPECT_EQ(found.rect, group->FrameRect().adjusted(0, 0, -1, -1)) << name;
    EXPECT_TRUE(found.intact) << name;
    // The top line is broken only under the caption, whose ink spans the line.
    const auto [ink_top, ink_bottom] = InkRows(box, group->CaptionRect());
    EXPECT_LT(ink_top, found.rect.top()) << name;
    EXPECT_GT(ink_bottom, found.rect.top()) << name;
    EXPECT_LE(found.gap_left, group->CaptionRect().left()) << name;
    EXPECT_GE(found.gap_right, group->CaptionRect().right()) << name;
    // The caption's background is white.
    EXPECT_EQ(box.pixel(found.gap_left, found.rect.top()), qRgb(255, 255, 255)) << name;
  }
}

}  // namespace
}  // namespace t555::test
