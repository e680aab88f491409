// The Simulation view's behaviour, without the view: the design it came from, the timer and supply
// chosen, the last simulation, the compensation, the standard pair, the spread and the parts list.
// A shell (the Qt window, the web page, the command-line tool) forwards the view's events (a
// choice, a button, Apply, Cancel, a finished run), starts the runs the answers name on its own
// simulator, and shows the View.
//
// One run goes on at a time: a button that starts one waits until the run before has finished,
// and a new design or choice of timer or supply replaces the run going on.
//
// The circuit as built is the standard pair once one was found, else the values applied to the
// design: the spread and the parts list are of it, and the view names it. The standard-parts search
// aims at the request: it starts from the compensated values, compensating first when that has not
// been done.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/StandardValues.h"
#include "report/HandOffInput.h"
#include "sim/Compensation.h"
#include "sim/Request.h"
#include "sim/Simulation.h"
#include "sim/SimulationTexts.h"
#include "sim/Spread.h"
#include "sim/StandardParts.h"

namespace t555::window {

// The Vout panel's tooltip once the design shown can be simulated: a click opens the Simulation
// window (the page's Simulation view).
inline constexpr const char* kSimulateTooltip = "Click to simulate this design";

// A run the shell starts for the session and hands back, finished, to the matching event.
struct SimRun {
  enum class Kind { Simulation, Compensation, StandardParts, Spread };
  Kind kind = Kind::Simulation;
  // The circuit simulated (a compensation's, whose request fields are the reference; the search's
  // start; the spread's circuit as built).
  sim::SimRequest request;
  std::optional<sim::SimResult> first;  // a compensation: the simulation of `request` at hand
  Series series = Series::E24;          // the search's series
  // A compensation of the film alternative of an electrolytic one-shot (sim/FilmAlternative.h),
  // whose finish words which of the two is recommended.
  bool film = false;
  sim::SpreadSettings settings;  // the spread's
};

// What an event asks of the shell beyond showing the new view.
struct SimEffects {
  bool cancel = false;          // end the run going on (its result is not wanted)
  std::optional<SimRun> start;  // then start this run
  bool apply = false;           // store R1, R2 in the design (R2 unused by the one-shot)
  double r1 = 0.0;
  double r2 = 0.0;
};

// The choices the view offers. Number fields keep the text the user gave; the session reads it.
enum class SimField {
  Model,
  Supply,
  Series,
  RTolerance,
  CTolerance,
  Samples,
  Distribution,
  Seed,
  Accept,
  // C1's technology ("ideal": the formulas' capacitor), the spread's supply range in percent of
  // the supply, and the temperatures it draws from (the same two: the figures' 25 degrees).
  Capacitor,
  SupplyRange,
  ColdestCelsius,
  HottestCelsius,
  Footprints,
  BomFormat
};

struct SimNumberField {
  std::string text;  // what the field shows (the default until the user changes it)
  double min = 0.0;
  double max = 0.0;
  double step = 1.0;
  int decimals = 0;
};

struct SimListField {
  std::vector<std::string> names;  // in the order offered
  std::string chosen;
};

struct SimButton {
  bool enabled = false;
  std::string tooltip;
};

struct SimulationView {
  SimListField model;
  SimNumberField supply;
  SimListField series;
  SimNumberField r_tolerance;
  SimNumberField c_tolerance;
  SimNumberField samples;
  SimListField distribution;
  SimNumberField seed;
  SimNumberField accept;
  SimListField capacitor;
  SimNumberField supply_range;
  SimNumberField coldest;
  SimNumberField hottest;

  // "", "simulation", "compensation", "standard" or "spread": the run going on.
  std::string task;
  // A spread's samples done of all, and whether its progress shows.
  std::size_t done = 0;
  std::size_t total = 0;
  bool progress_visible = false;

  std::vector<sim::FigureRow> rows;
  std::string request_line;
  std::string status;
  std::string compensation_text;
  std::string parts_text;
  // The circuit as built, which Spread and the parts list take: "Spread of R1 = 3 K, R2 = 9.1 K,
  // C1 = 100 nF" (empty without a design).
  std::string built_text;

  SimButton compensate;
  SimButton apply;
  SimButton standard;
  SimButton apply_standard;
  SimButton spread;
  SimButton cancel_spread;
  SimButton save_parts;
  // What "Save parts list" writes: the parts list, or the BOM KiCad or JLCPCB takes.
  SimListField bom_format;
  std::string parts_name;  // the file name a save dialog suggests
  // The KiCad schematic of the circuit as built, with the footprints chosen.
  SimListField footprints;
  SimButton save_schematic;
  // The film capacitor offered for a one-shot whose C1 is an electrolytic.
  SimButton film;
  std::string schematic_name;  // the file name a save dialog suggests
  // The plot shows the spread's histogram (else the waveform); "Show waveform" brings it back.
  bool histogram = false;
};

class SimulationSession {
 public:
  SimulationSession();

  // The design of the main window (none: nothing to simulate) and the timer its page draws. The
  // figures so far are forgotten and the design simulated.
  SimEffects SetDesign(const std::optional<sim::SimRequest>& design, int timer_kind = 0);
  // A choice: the name of a list entry, or a field's text. A new timer or supply forgets the
  // figures and simulates again; a new series forgets the standard pair.
  SimEffects Choose(SimField field, std::string_view text);

  SimEffects Compensate();
  SimEffects Apply();
  SimEffects StandardParts();
  SimEffects ApplyStandard();
  // The film alternative of an electrolytic one-shot: its R1 compensated, then one sentence.
  SimEffects FilmAlternative();
  SimEffects Spread();
  SimEffects CancelSpread();
  void ShowWaveform() { histogram_ = false; }
  // The view closes: the run going on ends and the figures are forgotten.
  SimEffects Close();

  // A finished run of the kind going on (a result of another kind is dropped).
  SimEffects SimulationFinished(const sim::SimResult& result);
  SimEffects CompensationFinished(const sim::Compensation& compensation);
  SimEffects StandardPartsFinished(const sim::StandardParts& parts);
  SimEffects SpreadFinished(const sim::SpreadResult& spread);
  void SpreadProgress(std::size_t done, std::size_t total);

  // What "Save parts list" writes: the parts list (or the BOM chosen) of the circuit as built;
  // none (and the reason in the parts text) when the tolerances are refused or there is no
  // design. The shell has report::HandOffText write it.
  std::optional<report::HandOffJob> PartsListJob();
  // The shell has written the list (or the BOM) to `path`.
  void PartsListSaved(const std::string& path);
  // The KiCad schematic of the circuit as built with the footprints chosen; none (and the reason
  // in the parts text) as for the parts list.
  std::optional<report::HandOffJob> SchematicJob();
  // The shell's writer of the hand-off files could not be loaded (`why`), or refused the job
  // (`sentence`, its own): the parts text says so.
  void HandOffUnavailable(const std::string& why);
  void HandOffRefused(const std::string& sentence);
  // The shell has written the schematic to `path`, or could not (`why`): the failure's sentence,
  // which the parts text shows too.
  void SchematicSaved(const std::string& path);
  std::string SchematicNotSaved(const std::string& path, const std::string& why);

  SimulationView View() const;

  // What the shells paint and the tests read.
  const std::optional<sim::SimRequest>& Design() const { return design_; }
  std::optional<sim::SimRequest> Request() const;
  sim::SimRequest Built() const;
  const std::optional<SimRun>& Running() const { return running_; }
  const std::optional<sim::SimResult>& Shown() const { return shown_; }
  const std::optional<sim::Compensation>& Compensated() const { return compensation_; }
  const std::optional<sim::StandardParts>& Standard() const { return standard_; }
  const std::optional<sim::SpreadResult>& SpreadOutcome() const { return spread_; }
  // The film alternative's compensation, its circuit (R1 compensated) and its sentence.
  const std::optional<sim::Compensation>& FilmCompensated() const { return film_; }
  const std::optional<sim::SimRequest>& FilmRequest() const { return film_request_; }
  const std::string& FilmText() const { return film_text_; }
  // The supply the plot's scale takes before a result: the one chosen, or the default while the
  // field holds no number.
  double PlotSupply() const;

 private:
  bool Simulable() const;
  SimEffects Start(SimRun run);
  SimEffects Rerun();
  SimEffects StartSearch();
  void Forget();
  std::optional<sim::SpreadSettings> Settings();
  // The tolerances in percent, or none (and the refusal in the parts text).
  std::optional<std::pair<double, double>> Tolerances();
  // The job of the schematic (`schematic`) or of the list in `format`, or none (and the reason
  // in the parts text).
  std::optional<report::HandOffJob> HandOff(bool schematic, report::BomFormat format);

  std::optional<sim::SimRequest> design_;
  int timer_kind_ = 0;
  std::string model_;
  std::string supply_;
  std::string series_;
  std::string r_tolerance_;
  std::string c_tolerance_;
  std::string samples_;
  std::string distribution_;
  std::string seed_;
  std::string accept_;
  std::string capacitor_;
  std::string supply_range_;
  std::string coldest_;
  std::string hottest_;
  std::string footprints_;
  std::string bom_format_;

  std::optional<SimRun> running_;
  // Standard parts asked for before a compensation: the search follows it.
  bool search_after_compensation_ = false;
  std::optional<sim::SimResult> shown_;
  std::optional<sim::Compensation> compensation_;
  std::optional<sim::StandardParts> standard_;
  std::optional<sim::SpreadResult> spread_;
  std::optional<sim::Compensation> film_;
  std::optional<sim::SimRequest> film_request_;
  std::string film_text_;
  std::size_t done_ = 0;
  std::size_t total_ = 0;
  bool histogram_ = false;
  std::string status_;
  std::string compensation_text_;
  std::string parts_text_;
};

}  // namespace t555::window
