// The terms shown on the first start. "I Agree" writes a marker file into the program's directory,
// or, where that cannot be written (an installed program), into the user's configuration
// directory for the program; "Cancel" or the close box declines, which ends the program.
#pragma once

#include <QDialog>
#include <QString>
#include <utility>

#include "window/Terms.h"

class QPushButton;

namespace t555 {

class ImageControl;

// The marker's name in the program's or the configuration directory.
using window::kTermsMarkerName;

class TfmLegal : public QDialog {
  Q_OBJECT

 public:
  explicit TfmLegal(QWidget* parent = nullptr);

  ImageControl* Image1() const { return image1_; }
  QPushButton* BitBtn1() const { return bit_btn1_; }  // "I Agree"
  QPushButton* BitBtn2() const { return bit_btn2_; }  // "Cancel"
  bool TermsAccepted() const { return terms_accepted_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  ImageControl* image1_ = nullptr;
  QPushButton* bit_btn1_ = nullptr;
  QPushButton* bit_btn2_ = nullptr;
  bool terms_accepted_ = false;
};

// The first-run check: true at once when the marker is in `app_dir` or in `config_dir`; otherwise
// the dialog is shown, and "I Agree" keeps the marker (a failure to write it in either place is
// reported, and the program goes on) and gives true.
bool RunTermsCheck(const QString& app_dir, const QString& config_dir);

// The marker as the desktop keeps it: a file in the program's directory, or else in the user's
// configuration directory for the program.
class FileTermsMarker : public window::TermsMarker {
 public:
  FileTermsMarker(QString app_dir, QString config_dir)
      : app_dir_(std::move(app_dir)), config_dir_(std::move(config_dir)) {}
  bool Present() const override;
  window::MarkerKept Keep() override;

 private:
  QString app_dir_;
  QString config_dir_;
};

// Writes the marker into `app_dir`, or, when that fails, into `config_dir` (created if missing).
// When neither can be written, returns false and sets `reason` to the system's texts.
bool KeepTermsMarker(const QString& app_dir, const QString& config_dir, QString* reason);

// Writes the marker; on failure returns false and sets `reason` to the system's text.
bool WriteTermsMarker(const QString& app_dir, QString* reason);

}  // namespace t555
