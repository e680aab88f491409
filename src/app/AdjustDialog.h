// The component value dialog: a small frameless box showing C1, R1 or R2 with its calculated value
// split into number and unit, as the window's session offers it. OK hands the typed value to the
// session, which stores it within +/- 20 % of the shown number.
#pragma once

#include <QDialog>

#include "window/Session.h"

class QLabel;
class QPushButton;

namespace t555 {

class TNumEdit;

class TfmAdjust : public QDialog {
  Q_OBJECT

 public:
  explicit TfmAdjust(window::Session& session, QWidget* parent = nullptr);

  QLabel* Label1() const { return label1_; }
  QLabel* Label2() const { return label2_; }
  TNumEdit* NumEdit1() const { return num_edit1_; }
  QPushButton* BitBtn1() const { return bit_btn1_; }
  const AdjustView& View() const { return view_; }

  // The OK button: the session checks and stores the typed value; the dialog closes in every case.
  void BitBtn1Click();

 private:
  window::Session& session_;
  AdjustView view_;
  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
  TNumEdit* num_edit1_ = nullptr;
  QPushButton* bit_btn1_ = nullptr;
};

}  // namespace t555
