#include "app/NumEdit.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <memory>

namespace t555 {
namespace {

bool IsAllowedCharacter(QChar c) {
  return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
         c == QChar(8) || c == QChar(0);
}

}  // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent) {}

QMenu* TNumEdit::CreateContextMenu() {
  QMenu* menu = createStandardContextMenu();
  for (QAction* action : menu->actions()) {
    // An entry reads "&Copy\tCtrl+C": the hint follows the tab.
    const QString text = action->text();
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0) action->setText(text.left(tab));
    action->setShortcut(QKeySequence());
  }
  return menu;
}

void TNumEdit::contextMenuEvent(QContextMenuEvent* event) {
  const std::unique_ptr<QMenu> menu(CreateContextMenu());
  menu->exec(event->globalPos());
  event->accept();
}

void TNumEdit::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Enter never reaches the text: the focus moves to the next control in the tab order.
    QWidget* window = this->window();
    QWidget* next = nextInFocusChain();
    while (next != nullptr && next != this &&
           (!(next->focusPolicy() & Qt::TabFocus) || !next->isEnabled() || !next->isVisible() ||
            next->window() != window)) {
      next = next->nextInFocusChain();
    }
    if (next != nullptr) next->setFocus(Qt::TabFocusReason);
    event->accept();
    return;
  }
  // Backspace and keys that type nothing (arrows, Delete, Home, End) keep working.
  if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  const QString text = event->text();
  if (text.isEmpty()) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  for (const QChar c : text) {
    if (!IsAllowedCharacter(c)) {
      // Everything else that would type a character, the copy, cut and paste control codes
      // included, is swallowed with a beep.
      QApplication::beep();
      emit Beeped();
      event->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace t555
