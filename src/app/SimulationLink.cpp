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
      vout_->setToolTip(QString::fromLatin1(kSimulateTooltip));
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
  sim::SimRequest request =
      sim::RequestFromDesign(state_, sim::TimerModel::Bipolar, sim::kDefaultSupply);
  // What was asked for is what the last calculation's components give by the formulas: a value
  // stored since (typed into the dialog or applied from the Simulation window) recomputes the
  // frequency and duty cycle, but does not change the request.
  sim::SimRequest calculated = request;
  calculated.r1 = state_.R1Calc;
  calculated.r2 = state_.R2Calc;
  calculated.c1 = state_.C1Calc;
  const sim::TimingFigures asked = sim::IdealFigures(calculated);
  if (asked.frequency && asked.duty_cycle) {
    request.frequency = *asked.frequency;
    // The 50 % circuit was asked for exactly 50 %.
    if (state_.DesignMode != ModeAstable50) request.duty_cycle = *asked.duty_cycle;
  }
  return request;
}

void SimulationLink::Open() {
  if (!usable_) return;
  if (!window_) {
    window_ = new SimulationWindow(main_window_);
    if (run_options_) window_->SetRunOptions(*run_options_);
    connect(window_, &SimulationWindow::ApplyRequested, this, &SimulationLink::ApplyCompensation);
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

bool SimulationLink::ApplyCompensation(const sim::Compensation& compensation) {
  // Both resistors go through the value dialog's rules on a copy: a refused one leaves the design
  // as it was.
  DesignState trial = state_;
  trial.AdjustC1 = false;
  const ErrorFn report = [](const std::string& message) { ReportError(message); };
  const auto store = [&](int resistor, double ohms) {
    trial.HoverResistor = resistor;
    const AdjustView view = OpenAdjust(trial);
    return ApplyAdjust(view, ohms / AdjustUnitFactor(view.unit), trial, report);
  };
  const bool one_shot = state_.DesignMode == 4;
  if (!store(1, compensation.r1) || (!one_shot && !store(2, compensation.r2))) return false;
  state_.R1 = trial.R1;
  state_.R2 = trial.R2;
  recompute_();
  return true;
}

}  // namespace t555
