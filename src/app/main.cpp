#include <QApplication>

#include "app/MainWindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Timer555"));
  QApplication::setDesktopFileName(QStringLiteral("org.timer555.Timer555"));
  t555::TfmMain window;
  window.move(210, 115);
  window.show();
  return QApplication::exec();
}
