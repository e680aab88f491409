// A deterministic main for the Qt tests: the offscreen platform unless another is asked for, a
// fixed locale, quiet logging.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QLoggingCategory>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QLocale::setDefault(QLocale::c());
  QLoggingCategory::setFilterRules("*.debug=false\nqt.qpa.*=false");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
