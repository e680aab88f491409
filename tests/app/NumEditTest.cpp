/*
 * Sends keys, shortcuts, a context-menu event and direct calls to a numeric edit and checks its
 * text, its focus and its Beeped signal. Typed characters pass a filter that keeps digits and
 * points and beeps once for each refused one, while text set by the program goes in unchanged. The
 * fixture shows two edits in an active window, because focus moves need a real focus chain; the
 * second one receives the focus after Enter and the paste in the menu test.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "app/NumEdit.h"
#include "gtest/gtest.h"

namespace t555 {
namespace {

// One row: the keys sent, the text left and the number of refused characters. "1e3" loses its e
// and leaves "13" with one beep. "1.2.3" passes whole, because characters are judged and not the
// form of the number.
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
  // The focus order follows the order of creation, so first_ must be made before second_. Focus is
  // set last, once the window is active.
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
  // The form owns both edits as their Qt parent, so the raw pointers below need no delete.
  QWidget form_;
  TNumEdit* first_;
  TNumEdit* second_;
};

TEST_F(NumEditTest, OnlyDigitsAndThePointCanBeTyped) {
  for (const TypingCase& c : kTypingCases) {
    first_->clear();
    // Made after clear() and anew for each row, so it counts this row's typing alone.
    QSignalSpy beeps(first_, &TNumEdit::Beeped);
    QTest::keyClicks(first_, QString::fromLatin1(c.typed));
    EXPECT_EQ(first_->text(), QString::fromLatin1(c.text)) << c.typed;
    EXPECT_EQ(beeps.count(), c.beeps) << c.typed;
  }
}

TEST_F(NumEditTest, CopyCutAndPasteShortcutsAreSwallowedWithABeep) {
  first_->setText(QStringLiteral("123"));
  // Without a selection Cut would have nothing to remove, and the unchanged text would prove
  // nothing.
  first_->selectAll();
  QSignalSpy beeps(first_, &TNumEdit::Beeped);
  QTest::keyClick(first_, Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(first_, Qt::Key_X, Qt::ControlModifier);
  QTest::keyClick(first_, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(beeps.count(), 3);
  EXPECT_EQ(first_->text(), QStringLiteral("123"));
}

// Traced: "1234" loses its 4 to Backspace, then its 1 to Delete at the start. End and Left put the
// cursor between 2 and 3, where the 9 goes in, giving "293".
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

// Typed by keys, the same text would shrink to "1400".
TEST_F(NumEditTest, TextSetByTheProgramIsNotFiltered) {
  first_->setText(QStringLiteral("-1e400"));
  EXPECT_EQ(first_->text(), QStringLiteral("-1e400"));
}

// The entry of `menu` whose text, without its accelerator mark, is `name`.
QAction* Entry(const QMenu& menu, const char* name) {
  // text() returns a copy, so removing the mark leaves the menu's label alone. Callers must check
  // for null, the answer when no entry matches.
  for (QAction* action : menu.actions()) {
    if (action->text().remove(QLatin1Char('&')) == QLatin1String(name)) return action;
  }
  return nullptr;
}

// A menu can show a shortcut in two ways: as text after a tab in the label, or as the action's own
// shortcut.
bool NamesAShortcut(const QMenu& menu) {
  for (const QAction* action : menu.actions()) {
    if (action->text().contains(QLatin1Char('\t')) || !action->shortcut().isEmpty()) return true;
  }
  return false;
}

TEST_F(NumEditTest, TheContextMenuNamesNoShortcutsAndItsEntriesWork) {
  // The line edit's own menu promises Ctrl+C and the like, which this edit refuses.
  const std::unique_ptr<QMenu> standard(first_->createStandardContextMenu());
  // If the standard menu had no hints here, finding none in the edit's menu would prove nothing.
  ASSERT_TRUE(NamesAShortcut(*standard));

  first_->setText(QStringLiteral("123"));
  first_->selectAll();
  QApplication::clipboard()->clear();
  QStringList shown;
  bool hints = true;
  // Armed before the event is sent, because the open menu runs its own event loop and sendEvent
  // returns only after the menu closes. As hints starts true, a callback that did not run fails
  // the test.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (const QAction* action : menu->actions()) {
      if (!action->isSeparator()) shown << action->text();
    }
    hints = NamesAShortcut(*menu);
    QAction* copy = Entry(*menu, "Copy");
    // Closed before the next assertion, so a missing Copy entry cannot leave the menu open and the
    // test waiting.
    menu->close();
    ASSERT_NE(copy, nullptr);
    copy->trigger();
  });
  const QPoint at(5, 5);
  QContextMenuEvent open(QContextMenuEvent::Mouse, at, first_->mapToGlobal(at));
  QApplication::sendEvent(first_, &open);
  EXPECT_FALSE(hints) << shown.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("&Copy")));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("123"));

  // Pasting through the menu is not filtered; Select All still selects.
  second_->setText(QStringLiteral("-"));
  // With the dash selected, Paste replaces it instead of adding to it.
  second_->selectAll();
  const std::unique_ptr<QMenu> menu(second_->CreateContextMenu());
  QAction* paste = Entry(*menu, "Paste");
  ASSERT_NE(paste, nullptr);
  paste->trigger();
  EXPECT_EQ(second_->text(), QStringLiteral("123"));
  const std::unique_ptr<QMenu> again(second_->CreateContextMenu());
  QAction* select_all = Entry(*again, "Select All");
  ASSERT_NE(select_all, nullptr);
  select_all->trigger();
  EXPECT_EQ(second_->selectedText(), QStringLiteral("123"));
}

}  // namespace
}  // namespace t555
