// The yardstick of the start-up probe: an empty window of the main window's client size, shown
// until its first frame is painted. With the argument "text" it shows one word in the window's
// face, which is what the font system alone costs a window that shows any text.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

#include "FirstFrame.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(650, 350);
  if (argc > 1 && std::strcmp(argv[1], "text") == 0) {
    auto* label = new QLabel(QStringLiteral("Design"), &window);
    QFont font(QStringLiteral("Comic Neue"));
    font.setPixelSize(25);
    label->setFont(font);
    label->move(20, 10);
  }
  t555::bench::ShowUntilFirstFrame(window);
}
