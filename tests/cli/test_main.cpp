// The tests of the command-line tool run the built executable as a child process, which Qt's
// process class does within an application object.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>

int main(int argc, char** argv) {
  QLocale::setDefault(QLocale::c());
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
