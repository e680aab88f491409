// What ties the main window to the Simulation window: once a design has been calculated, the Vout
// panel shows a pointing hand and the tooltip "Click to simulate this design", and a click opens
// the Simulation window (one instance; a second click raises it). While that window is open it is
// told of every change of the design, and its Apply stores compensated or standard values the way
// the component value dialog stores a typed one, without its +/- 20 % test.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

#include "app/SimulationWindow.h"
#include "core/DesignState.h"
#include "sim/Request.h"

class QWidget;

namespace t555 {

class ImageControl;

class SimulationLink : public QObject {
  Q_OBJECT

 public:
  // `main_window` parents the Simulation window; `state` is the main window's design; `recompute`
  // runs the main window's recomputation after stored component values (the one that follows the
  // component value dialog), which tells this link of the change in turn.
  SimulationLink(QWidget* main_window, DesignState& state, std::function<void()> recompute);
  ~SimulationLink() override;

  // The Vout panel: its pointer, tooltip and click.
  void AttachVout(ImageControl* vout);

  // After every action of the main window that may change the design: `ok` is false when the
  // action failed (a refused input, no solution), which leaves no design to simulate.
  void DesignChanged(bool ok);

  // The design as the Simulation window gets it, or none.
  std::optional<sim::SimRequest> Design() const;

  // Opens (or raises) the Simulation window when there is a design: the Vout panel's click.
  void Open();

  // Closes the Simulation window, cancels its runs and waits for its workers (the main window is
  // closing).
  void Shutdown();

  // For tests: the simulator every run of the window uses.
  void SetRunOptions(const sim::RunOptions& options);
  SimulationWindow* Window() const { return window_; }

  // Apply: stores the compensated values or the standard pair as the value dialog's OK stores a
  // value, without its +/- 20 % test (they are the tool's own results), then the recomputation.
  bool ApplyResistors(double r1, double r2);

 private:
  QWidget* main_window_;
  DesignState& state_;
  std::function<void()> recompute_;
  ImageControl* vout_ = nullptr;
  QPointer<SimulationWindow> window_;
  std::optional<sim::RunOptions> run_options_;
  bool usable_ = false;
};

}  // namespace t555
