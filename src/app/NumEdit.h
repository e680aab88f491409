// The single-line edit for every typed number: only digits, the point and Backspace can be typed;
// Enter moves the focus on to the next control. Text set by the program, or pasted through the
// edit's context menu, is not filtered.
#pragma once

#include <QLineEdit>

namespace t555 {

class TNumEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TNumEdit(QWidget* parent = nullptr);

 signals:
  // A typed character was refused (the system beep sounds too).
  void Beeped();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace t555
