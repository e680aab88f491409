/*
 * Builds a fixed-size box from one copy of the session's component view, taken during
 * construction, and hands the typed text back when OK is clicked. The main window runs it modally
 * and then tells the session it has closed, whichever way it ended.
 */
#include "app/AdjustDialog.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "app/ErrorReport.h"
#include "app/NumEdit.h"
#include "render/Fonts.h"

namespace t555 {
namespace {

// The dialog's controls use the "Technical" face with a cell height of 16 pixels.
QFont DialogFont() {
  Font f;
  f.name = "Technical";
  f.height = 16;
  return ToQFont(f);
}

}  // namespace

TfmAdjust::TfmAdjust(window::Session& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), session_(session) {
  setFixedSize(193, 45);
  move(309, 239);
  setFont(DialogFont());

  auto* frame = new QFrame(this);
  frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
  frame->setGeometry(0, 0, 193, 45);

  view_ = session_.ComponentValueView();
  label1_ = new QLabel(QString::fromStdString(view_.name), this);
  label1_->setGeometry(4, 14, 48, 18);
  num_edit1_ = new TNumEdit(this);
  num_edit1_->setGeometry(36, 12, 65, 25);
  num_edit1_->setText(QString::fromStdString(view_.value_text));
  label2_ = new QLabel(QString::fromStdString(view_.unit), this);
  label2_->setGeometry(108, 14, 48, 18);
  bit_btn1_ = new QPushButton(QStringLiteral("OK"), this);
  bit_btn1_->setGeometry(148, 12, 37, 25);
  // As the default button, OK also answers the Enter key; Escape closes the dialog without passing
  // the text to the session.
  bit_btn1_->setDefault(true);
  connect(bit_btn1_, &QPushButton::clicked, this, &TfmAdjust::BitBtn1Click);
  num_edit1_->setFocus();
}

void TfmAdjust::BitBtn1Click() {
  // A refusal's message shows while the dialog is still up.
  const window::Effects effects = session_.ComponentValueOk(num_edit1_->text().toStdString());
  // Only the messages are used here; the main window applies the effects of ComponentValueClosed
  // once exec() has returned.
  for (const std::string& message : effects.messages) ReportError(message);
  accept();
}

}  // namespace t555
