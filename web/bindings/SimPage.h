// The page's Simulation view, without the page: the design it simulates, the model and supply
// chosen, and one task at a time (a simulation, a compensation, a standard-parts search or a
// spread) driven as the steppers of the simulation library hand out their runs. The page asks for
// the next run, has its worker simulate the deck, and hands the outcome back; nothing here waits
// for a simulator.
#pragma once

#include <emscripten/val.h>

#include <memory>
#include <optional>
#include <string>

#include "WebCanvas.h"
#include "core/DesignState.h"
#include "sim/Batch.h"
#include "sim/Compensation.h"
#include "sim/Request.h"
#include "sim/Simulation.h"
#include "sim/Spread.h"
#include "sim/StandardParts.h"

namespace t555::web {

class SimPage {
 public:
  SimPage(GlyphSource& glyphs, double ratio);
  ~SimPage();
  SimPage(const SimPage&) = delete;
  SimPage& operator=(const SimPage&) = delete;

  // The design of the main window (none: nothing to simulate) and the timer it draws.
  void SetDesign(const std::optional<sim::SimRequest>& design, int timer_kind);
  // The view's choices: "ideal", "bipolar" or "cmos", and the supply in volts. Both forget the
  // figures shown.
  void Choose(const std::string& model, double vcc);

  // Starts a task, replacing the one running; the answer is the view (see View) or, when the
  // task cannot start, the view with the reason in its status or text.
  emscripten::val Simulate();
  emscripten::val Compensate();
  emscripten::val StandardParts(const std::string& series);
  emscripten::val Spread(double r_tolerance, double c_tolerance, int samples);
  // Ends the running task; its outcome is dropped.
  void Cancel();

  // The running task's next run: { deck, control, stopTime }, or null while it waits for a run
  // handed out or when it is finished.
  emscripten::val NextJob();
  // The outcome of that run: `status` "ok", "timedOut", "failed" or "unavailable" (no simulator
  // to be had, `output` then the sentence that says why); what the simulator printed; the vectors
  // (null when the run saved none). Answers the view.
  emscripten::val Take(const std::string& status, const std::string& output, emscripten::val time,
                       emscripten::val out, emscripten::val cap);

  // What the view shows: the task running ("" when none), its progress, the table's rows, the
  // request line, the status line, the compensation's and the parts' texts, which actions can be
  // used, the figures in numbers (for the tests).
  emscripten::val View() const;

  // Paints the waveform (or, after a spread, its histogram) at `width` x `height`.
  void PaintPlot(int width, int height, bool histogram);
  WebCanvas& Plot() { return plot_; }

  // The compensated or standard values Apply would store: { r1, r2 } or null.
  emscripten::val ApplyValues() const;
  // The standard pair found: { r1, r2 } (r2 0 in the one-shot) or null.
  emscripten::val StandardValues() const;
  // The parts list of the current request as CSV, or "" when there is no request.
  std::string PartsListCsv(double r_tolerance, double c_tolerance) const;

 private:
  struct Task;
  std::optional<sim::SimRequest> Request() const;
  // The request with the standard pair found in place of its resistors (the spread and the
  // parts list are of the circuit built from standard parts).
  sim::SimRequest Built(sim::SimRequest request) const;
  void Clear();
  void Finish();

  std::optional<sim::SimRequest> design_;
  int timer_kind_ = 0;
  sim::TimerModel model_ = sim::TimerModel::Bipolar;
  double vcc_ = sim::kDefaultSupply;
  std::unique_ptr<Task> task_;
  std::optional<sim::SimResult> shown_;
  std::optional<sim::Compensation> compensation_;
  std::optional<sim::StandardParts> standard_;
  std::optional<sim::SpreadSummary> spread_;
  std::string status_;
  std::string compensation_text_;
  std::string parts_text_;
  WebCanvas plot_;
};

}  // namespace t555::web
