// The program as a German user starts it: the process takes the locale from the environment, as
// the window's does, and that locale writes decimal commas. The locale is made by the test run
// (localedef into a private folder named by LOCPATH), so the machine's own locales are untouched.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLoggingCategory>
#include <cstdlib>

int main(int argc, char** argv) {
  setenv("LOCPATH", TIMER555_TEST_LOCPATH, 1);
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  setenv("LANG", "de_DE.UTF-8", 1);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QLoggingCategory::setFilterRules("*.debug=false\nqt.qpa.*=false");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
