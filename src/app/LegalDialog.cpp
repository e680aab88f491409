/*
 * Asks for consent to the terms once and remembers it as a marker file. RunTermsCheck opens the
 * dialog only if neither directory holds the marker. The dialog just records the answer;
 * AnswerTerms receives it together with the FileTermsMarker after the dialog is gone. Reading and
 * writing use the same two directories, so a marker kept in either is found at the next start.
 */
#include "app/LegalDialog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QPushButton>
#include <QSaveFile>

#include "app/ErrorReport.h"
#include "app/ImageControl.h"
#include "render/Fonts.h"

namespace t555 {

TfmLegal::TfmLegal(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
  setWindowTitle(QString());
  setFixedSize(416, 299);
  move(104, 50);
  setFont(WidgetFont("Technical", 10));

  auto* panel = new QFrame(this);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setLineWidth(1);
  panel->setGeometry(4, 8, 405, 245);
  // The panel's one-pixel line leaves 405 - 2 = 403 by 245 - 2 = 243 for the image, placed at (1,
  // 1).
  image1_ = new ImageControl(panel, 403, 243);
  image1_->move(1, 1);

  bit_btn2_ = new QPushButton(QStringLiteral("Cancel"), this);
  bit_btn2_->setGeometry(188, 260, 109, 29);
  bit_btn2_->setFont(WidgetFont("Comic Sans MS", 12));
  bit_btn1_ = new QPushButton(QStringLiteral("I Agree"), this);
  bit_btn1_->setGeometry(300, 260, 109, 29);
  bit_btn1_->setFont(WidgetFont("Comic Sans MS", 12));
  // Cancel is created first and would otherwise come before I Agree in the tab order.
  setTabOrder(bit_btn1_, bit_btn2_);

  connect(bit_btn1_, &QPushButton::clicked, this, [this] {
    // Only this click sets the flag, so Cancel, Escape and the close box all leave it false.
    terms_accepted_ = true;
    accept();
  });
  connect(bit_btn2_, &QPushButton::clicked, this, &QDialog::reject);
  window::DrawTerms(image1_->Canvas());
  image1_->Refresh();
}

void TfmLegal::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  bit_btn1_->setFocus();
}

bool WriteTermsMarker(const QString& app_dir, QString* reason) {
  // QSaveFile writes to a temporary file and renames it on commit, so an interrupted write leaves
  // no marker under the final name.
  QSaveFile file(QDir(app_dir).filePath(QString::fromLatin1(kTermsMarkerName)));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
    if (reason != nullptr) *reason = file.errorString();
    return false;
  }
  const QByteArray line =
      "Terms accepted on " + QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8() + "\n";
  // The result needs no check here: commit() fails if an earlier write did.
  file.write(line);
  if (!file.commit()) {
    if (reason != nullptr) *reason = file.errorString();
    return false;
  }
  return true;
}

namespace {

bool HasMarker(const QString& dir) {
  // An empty path must be ruled out first, because QDir would take it as the current directory.
  return !dir.isEmpty() && QFile::exists(QDir(dir).filePath(QString::fromLatin1(kTermsMarkerName)));
}

}  // namespace

bool KeepTermsMarker(const QString& app_dir, const QString& config_dir, QString* reason) {
  QString app_reason;
  if (WriteTermsMarker(app_dir, &app_reason)) return true;
  // This text remains in the report when config_dir is empty and no second attempt is made.
  QString config_reason = QStringLiteral("no configuration directory");
  if (!config_dir.isEmpty()) {
    QDir().mkpath(config_dir);  // a failure shows in the write's own error
    if (WriteTermsMarker(config_dir, &config_reason)) return true;
  }
  if (reason != nullptr) {
    *reason = QStringLiteral("in %1 (%2) or in %3 (%4)")
                  .arg(app_dir, app_reason, config_dir, config_reason);
  }
  return false;
}

bool FileTermsMarker::Present() const {
  return HasMarker(app_dir_) || HasMarker(config_dir_);
}

window::MarkerKept FileTermsMarker::Keep() {
  QString reason;
  if (KeepTermsMarker(app_dir_, config_dir_, &reason)) return {true, {}};
  return {false, reason.toStdString()};
}

bool RunTermsCheck(const QString& app_dir, const QString& config_dir) {
  FileTermsMarker marker(app_dir, config_dir);
  if (marker.Present()) return true;
  bool agreed = false;
  {
    // The inner block destroys the dialog before any message is reported, so the answer is copied
    // out first.
    TfmLegal dialog;
    dialog.exec();
    agreed = dialog.TermsAccepted();
  }
  const window::TermsAnswer answer = window::AnswerTerms(agreed, marker);
  for (const std::string& message : answer.messages) ReportError(message);
  return answer.accepted;
}

}  // namespace t555
