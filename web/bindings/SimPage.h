// The page's Simulation view, without the page: the view's session (what it shows and may do, as
// the desktop's Simulation window has it), and the runs it asks for driven as the steppers of the
// simulation library hand them out. The page asks for the next simulator run, has its worker
// simulate the deck, and hands the outcome back; nothing here waits for a simulator.
#pragma once

#include <emscripten/val.h>

#include <memory>
#include <optional>
#include <string>

#include "WebCanvas.h"
#include "sim/Request.h"
#include "window/SimulationSession.h"

namespace t555::web {

class SimPage {
 public:
  SimPage(GlyphSource& glyphs, double ratio);
  ~SimPage();
  SimPage(const SimPage&) = delete;
  SimPage& operator=(const SimPage&) = delete;

  // The design of the main window (none: nothing to simulate) and the timer it draws: simulated
  // at once.
  void SetDesign(const std::optional<sim::SimRequest>& design, int timer_kind);
  // The view's timer and supply as a design link carries them.
  sim::TimerModel Model() const;
  double Vcc() const { return session_.PlotSupply(); }

  // The view's events; each answers the view (see View), with `replaced` true when the run going
  // on was ended or another started. `field` names a choice: "model", "supply", "series",
  // "rTolerance", "cTolerance", "samples", "distribution", "seed", "accept", "capacitor",
  // "supplyRange", "coldest", "hottest".
  emscripten::val Choose(const std::string& field, const std::string& text);
  emscripten::val Compensate();
  emscripten::val StandardParts();
  emscripten::val FilmAlternative();
  emscripten::val Spread();
  emscripten::val Cancel();
  emscripten::val ShowWaveform();
  void Close();
  // Apply of the compensation or of the standard pair: { r1, r2 } for the page to store, or null.
  emscripten::val Apply();
  emscripten::val ApplyStandard();

  // The run going on's next simulator run: { deck, control, stopTime, timeLimit }, or null while
  // it waits for a run handed out or when nothing runs.
  emscripten::val NextJob();
  // The outcome of that run: `status` "ok", "timedOut", "failed" or "unavailable" (no simulator
  // to be had, `output` then the sentence that says why); what the simulator printed; the vectors
  // (null when the run saved none). Answers the view.
  emscripten::val Take(const std::string& status, const std::string& output, emscripten::val time,
                       emscripten::val out, emscripten::val cap);

  // What the view shows: the session's view (the choices with their defaults, ranges and steps,
  // the run going on and its progress, the table's rows, the texts, every enabled flag and
  // tooltip) and the figures in numbers (for the tests).
  emscripten::val View() const;

  // Paints the waveform (or, after a spread, its histogram) at `width` x `height`.
  void PaintPlot(int width, int height);
  // The plot's device pixels per canvas pixel, for a screen of that resolution; painted again by
  // the next PaintPlot.
  void SetRatio(double ratio) { plot_.SetRatio(ratio); }
  WebCanvas& Plot() { return plot_; }

  // What "Save parts list" writes (the parts list or the BOM chosen of the circuit as built) as
  // the hand-off module's JSON job, or "" when it is refused (the view says why).
  std::string PartsListJob();
  // The KiCad schematic of the circuit as built with the footprints chosen, as above.
  std::string SchematicJob();
  // The hand-off module could not be loaded (`why`) or refused a job (its sentence): the view's
  // parts text says so.
  emscripten::val HandOffUnavailable(const std::string& why);
  emscripten::val HandOffRefused(const std::string& sentence);
  // The browser was handed the file `name` to save: the parts text says so, as after a save on
  // the desktop.
  emscripten::val PartsListSaved(const std::string& name);
  emscripten::val SchematicSaved(const std::string& name);

 private:
  struct Task;
  void Handle(const window::SimEffects& effects);
  // Hands the finished simulation or compensation of the run going on to the session.
  void Conclude();
  emscripten::val Answer(const window::SimEffects& effects);

  window::SimulationSession session_;
  std::unique_ptr<Task> task_;
  WebCanvas plot_;
};

}  // namespace t555::web
