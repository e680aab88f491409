// The single-line edit for every typed number: only digits, the point and Backspace can be typed;
// Enter moves the focus on to the next control. Text set by the program, or pasted through the
// edit's context menu, is not filtered. The context menu names no shortcuts: the edit refuses the
// copy, cut and paste keys.
#pragma once

#include <QLineEdit>

class QMenu;

namespace t555 {

class TNumEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TNumEdit(QWidget* parent = nullptr);

  // The edit's standard context menu with the shortcut hints left out of its entries; the
  // caller owns it.
  QMenu* CreateContextMenu();

 signals:
  // A typed character was refused (the system beep sounds too).
  void Beeped();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
};

}  // namespace t555
