#include "app/NumEdit.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <memory>
#include <string_view>

#include "window/NumEditKeys.h"

namespace t555 {
namespace {

window::FieldKey KeyKind(int key) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return window::FieldKey::Enter;
  if (key == Qt::Key_Backspace || key == Qt::Key_Delete) return window::FieldKey::Erase;
  return window::FieldKey::Other;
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
  const QByteArray typed = event->text().toUtf8();
  const window::FieldKeyAction action =
      window::NumEditKey(KeyKind(event->key()), std::string_view(typed.constData(), typed.size()));
  if (action == window::FieldKeyAction::FocusNext) {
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
  if (action == window::FieldKeyAction::Refuse) {
    // The copy, cut and paste control codes are refused too.
    QApplication::beep();
    emit Beeped();
    event->accept();
    return;
  }
  // Digits, the point, Backspace and keys that type nothing (arrows, Delete, Home, End).
  QLineEdit::keyPressEvent(event);
}

}  // namespace t555
