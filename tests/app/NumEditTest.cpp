#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "app/NumEdit.h"
#include "gtest/gtest.h"

namespace t555 {
namespace {

struct TypingCase {
  const char* typed;
  const char* text;
  int beeps;
};

// clang-format off
constexpr TypingCase kTypingCases[] = {
    {"12.5",  "12.5",  0},
    {"1.2.3", "1.2.3", 0},
    {"-5",    "5",     1},
    {"1e3",   "13",    1},
    {"4k7",   "47",    1},
    {"1 0",   "10",    1},
    {"+x",    "",      2},
};
// clang-format on

class NumEditTest : public ::testing::Test {
 protected:
  NumEditTest() {
    auto* layout = new QVBoxLayout(&form_);
    first_ = new TNumEdit(&form_);
    second_ = new TNumEdit(&form_);
    layout->addWidget(first_);
    layout->addWidget(second_);
    form_.show();
    QApplication::setActiveWindow(&form_);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form_));
    first_->setFocus();
  }
  QWidget form_;
  TNumEdit* first_;
  TNumEdit* second_;
};

TEST_F(NumEditTest, OnlyDigitsAndThePointCanBeTyped) {
  for (const TypingCase& c : kTypingCases) {
    first_->clear();
    QSignalSpy beeps(first_, &TNumEdit::Beeped);
    QTest::keyClicks(first_, QString::fromLatin1(c.typed));
    EXPECT_EQ(first_->text(), QString::fromLatin1(c.text)) << c.typed;
    EXPECT_EQ(beeps.count(), c.beeps) << c.typed;
  }
}

TEST_F(NumEditTest, CopyCutAndPasteShortcutsAreSwallowedWithABeep) {
  first_->setText(QStringLiteral("123"));
  first_->selectAll();
  QSignalSpy beeps(first_, &TNumEdit::Beeped);
  QTest::keyClick(first_, Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(first_, Qt::Key_X, Qt::ControlModifier);
  QTest::keyClick(first_, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(beeps.count(), 3);
  EXPECT_EQ(first_->text(), QStringLiteral("123"));
}

TEST_F(NumEditTest, EditingKeysKeepWorking) {
  first_->setText(QStringLiteral("1234"));
  first_->setCursorPosition(4);
  QSignalSpy beeps(first_, &TNumEdit::Beeped);
  QTest::keyClick(first_, Qt::Key_Backspace);
  QTest::keyClick(first_, Qt::Key_Home);
  QTest::keyClick(first_, Qt::Key_Delete);
  QTest::keyClick(first_, Qt::Key_End);
  QTest::keyClick(first_, Qt::Key_Left);
  QTest::keyClicks(first_, QStringLiteral("9"));
  EXPECT_EQ(first_->text(), QStringLiteral("293"));
  EXPECT_EQ(beeps.count(), 0);
}

TEST_F(NumEditTest, EnterMovesTheFocusAndNeverReachesTheText) {
  QTest::keyClicks(first_, QStringLiteral("5"));
  QTest::keyClick(first_, Qt::Key_Return);
  EXPECT_TRUE(second_->hasFocus());
  EXPECT_EQ(first_->text(), QStringLiteral("5"));
}

TEST_F(NumEditTest, TextSetByTheProgramIsNotFiltered) {
  first_->setText(QStringLiteral("-1e400"));
  EXPECT_EQ(first_->text(), QStringLiteral("-1e400"));
}

}  // namespace
}  // namespace t555
