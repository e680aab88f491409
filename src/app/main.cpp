#include <QApplication>

#include "app/MainWindow.h"
#include "app/SignalClose.h"
#include "sim/native/RunDirectory.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Timer555"));
  QApplication::setDesktopFileName(QStringLiteral("org.timer555.Timer555"));
  // Simulation folders of an earlier run that ended without cleaning up.
  t555::sim::SweepAbandonedRunDirectories();
  t555::TfmMain window;
  t555::CloseOnTerminationSignals(&window);
  window.move(210, 115);
  window.show();
  return QApplication::exec();
}
