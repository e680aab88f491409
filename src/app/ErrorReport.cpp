/*
 * Routes each error text to one replaceable reporter shared by the whole process, falling back to
 * a blocking message box while none is installed.
 */
#include "app/ErrorReport.h"

#include <QApplication>
#include <QMessageBox>
#include <utility>

namespace t555 {
namespace {

ErrorFn& CurrentReporter() {
  static ErrorFn reporter;
  return reporter;
}

}  // namespace

void ShowErrorBox(const std::string& message) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), QString::fromStdString(message),
                  QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

void ReportError(const std::string& message) {
  const ErrorFn& reporter = CurrentReporter();
  if (reporter) {
    reporter(message);
  } else {
    ShowErrorBox(message);
  }
}

ErrorFn SetErrorReporter(ErrorFn reporter) {
  // Handing back the previous reporter lets a caller restore it later.
  return std::exchange(CurrentReporter(), std::move(reporter));
}

}  // namespace t555
