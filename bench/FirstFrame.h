// What both start-up probes do once their window exists: show it and end the process as soon as
// its first frame has been painted, so that timing the whole process measures start-up only.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace t555::bench {

// Quits the event loop after the first paint event of any widget of the watched window. A window
// whose children cover it completely gets no paint event of its own, so the application's events
// are watched. The quit is queued: it runs once the whole frame is painted and flushed.
class FirstFrameWatcher : public QObject {
 public:
  explicit FirstFrameWatcher(QWidget& window) : window_(window) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_ && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == &window_) {
      seen_ = true;
      QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget& window_;
  bool seen_ = false;
};

// Ends the process without tearing anything down: that is not start-up, and Qt's clean-up of
// its font database would start fontconfig in the empty window only to close it.
[[noreturn]] inline void ShowUntilFirstFrame(QWidget& window) {
  FirstFrameWatcher watcher(window);
  qApp->installEventFilter(&watcher);
  window.show();
  const int result = QApplication::exec();
  std::fflush(nullptr);
  std::_Exit(result);
}

}  // namespace t555::bench
