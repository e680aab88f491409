// The real main window, shown until its first frame is painted: the terms are answered as agreed
// and the program's directory is a fresh temporary one, so nothing waits for the user.
#include <QApplication>
#include <QTemporaryDir>

#include "FirstFrame.h"
#include "app/MainWindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTemporaryDir dir;
  t555::MainWindowOptions options;
  options.app_dir = dir.path();
  options.terms_check = [](const QString&) { return true; };
  t555::TfmMain window(options);
  window.move(210, 115);
  t555::bench::ShowUntilFirstFrame(window);
}
