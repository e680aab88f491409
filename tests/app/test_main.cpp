// A deterministic main for the Qt tests: the offscreen platform unless another is asked for, a
// fixed locale, quiet logging, and for the high-density tests a fixed screen pixel ratio.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QLoggingCategory>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef TIMER555_TEST_SCALE_FACTOR
  // The screen's pixels per window pixel, read by Qt when the application object is made.
  qputenv("QT_SCALE_FACTOR", TIMER555_TEST_SCALE_FACTOR);
#endif
  QLocale::setDefault(QLocale::c());
  QLoggingCategory::setFilterRules("*.debug=false\nqt.qpa.*=false");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
