// The real main window on the offscreen platform, with the error reporter replaced so refused
// inputs are collected instead of shown in a modal box, and the first-run terms answered.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ErrorReport.h"
#include "app/MainWindow.h"
#include "window/Places.h"

namespace t555::test {

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_reporter_ = SetErrorReporter([this](const std::string& m) { errors_.push_back(m); });
    MainWindowOptions options;
    options.app_dir = dir_.path();
    options.terms_check = [](const QString&) { return true; };
    window_ = std::make_unique<TfmMain>(options);
    window_->show();
    QApplication::setActiveWindow(window_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  }
  void TearDown() override {
    window_.reset();
    SetErrorReporter(previous_reporter_);
  }

  TfmMain& W() { return *window_; }
  DesignState& S() { return window_->State(); }

  // Clicks the middle of a navigation span.
  void ClickNav(const Rect& span) {
    QTest::mouseClick(W().Image1(), Qt::LeftButton, {}, QPoint((span.Left + span.Right) / 2, 10));
  }
  void ClickContent(int x, int y) {
    QTest::mouseClick(W().Image2(), Qt::LeftButton, {}, QPoint(x, y));
  }
  // A pointer move with no button held, delivered straight to the content area.
  void MoveOverContent(int x, int y) {
    const QPointF local(x, y);
    QMouseEvent move(QEvent::MouseMove, local, W().Image2()->mapToGlobal(local), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(W().Image2(), &move);
  }
  // Where the pointer finds `part` on the schematic, as the tool clicks it (window::PointOnPart).
  QPoint PartPoint(window::Part part) {
    const std::optional<Point> p = window::PointOnPart(S(), part);
    EXPECT_TRUE(p.has_value()) << "the schematic shows no such part";
    return p ? QPoint(p->x, p->y) : QPoint();
  }
  void ClickCalculate() { QTest::mouseClick(W().Image3(), Qt::LeftButton, {}, QPoint(48, 13)); }
  // Opens design mode `mode` (1..4) through the menu, as a user does.
  void OpenDesign(int mode) {
    const window::RouteClicks clicks = window::ClicksFor(
        {window::PageId::Design, mode}, S(), W().Image2()->width(), W().Image2()->height());
    QTest::mouseClick(W().Image1(), Qt::LeftButton, {}, QPoint(*clicks.bar_x, 10));
    ClickContent(clicks.content->x, clicks.content->y);
  }
  // Design mode 1 at 1000 Hz and 75 %, calculated.
  void TypicalRequest() {
    OpenDesign(1);
    Type(W().NumEdit1(), "1000");
    Type(W().NumEdit2(), "75");
    ClickCalculate();
  }
  void Type(QWidget* edit, const char* text) {
    edit->setFocus();
    QTest::keyClicks(edit, QString::fromLatin1(text));
  }

  QTemporaryDir dir_;
  std::vector<std::string> errors_;
  ErrorFn previous_reporter_;
  std::unique_ptr<TfmMain> window_;
};

}  // namespace t555::test
