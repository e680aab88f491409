#include "app/SimulationLink.h"

#include <QWidget>
#include <string>
#include <utility>

#include "app/ErrorReport.h"
#include "app/ImageControl.h"
#include "core/Timing.h"
#include "draw/Design.h"

namespace t555 {

SimulationLink::SimulationLink(QWidget* main_window, DesignState& state,
                               std::function<void()> recompute)
    : main_window_(main_window), state_(state), recompute_(std::move(recompute)) {}

SimulationLink::~SimulationLink() {
  delete window_;
}

void SimulationLink::AttachVout(ImageControl* vout) {
  vout_ = vout;
  connect(vout_, &ImageControl::Clicked, this, &SimulationLink::Open);
  DesignChanged(usable_);
}

void SimulationLink::DesignChanged(bool ok) {
  usable_ = ok && state_.DesignShown && state_.DesignCalculated;
  if (vout_ != nullptr) {
    if (usable_) {
      vout_->setCursor(Qt::PointingHandCursor);
      vout_->setToolTip(QString::fromLatin1(window::kSimulateTooltip));
    } else {
      vout_->unsetCursor();
      vout_->setToolTip(QString());
    }
  }
  if (window_ && window_->isVisible()) {
    window_->SetTimerKind(state_.TimerKind);
    window_->SetDesign(Design());
  }
}

std::optional<sim::SimRequest> SimulationLink::Design() const {
  if (!usable_) return std::nullopt;
  // The window puts in its own model and supply.
  return sim::SimulationRequestOf(state_);
}

void SimulationLink::Open() {
  if (!usable_) return;
  if (!window_) {
    window_ = new SimulationWindow(main_window_);
    if (run_options_) window_->SetRunOptions(*run_options_);
    connect(window_, &SimulationWindow::ApplyRequested, this, &SimulationLink::ApplyResistors);
  }
  const bool was_open = window_->isVisible();
  window_->show();
  window_->raise();
  window_->activateWindow();
  window_->SetTimerKind(state_.TimerKind);
  if (!was_open) window_->SetDesign(Design());
}

void SimulationLink::Shutdown() {
  if (!window_) return;
  window_->close();
  delete window_;  // its job cancels every run and joins the workers
}

void SimulationLink::SetRunOptions(const sim::RunOptions& options) {
  run_options_ = options;
  if (window_) window_->SetRunOptions(options);
}

bool SimulationLink::ApplyResistors(double r1, double r2) {
  const ErrorFn report = [](const std::string& message) { ReportError(message); };
  if (!t555::ApplyResistors(state_, r1, r2, report)) return false;
  recompute_();
  return true;
}

}  // namespace t555
