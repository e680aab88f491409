#include "SimPage.h"

#include <emscripten/bind.h>

#include <chrono>
#include <utility>
#include <vector>

#include "report/HandOffJson.h"
#include "sim/Histogram.h"
#include "sim/Plot.h"
#include "sim/Steps.h"

namespace t555::web {
namespace {

using emscripten::val;

// The time limit of one run, as on the desktop.
constexpr std::chrono::milliseconds kTimeLimit = sim::kDefaultTimeLimit;

val Figure(const std::optional<double>& value) {
  return value ? val(*value) : val::null();
}

val FiguresJs(const sim::TimingFigures& f) {
  val out = val::object();
  out.set("frequency", Figure(f.frequency));
  out.set("dutyCycle", Figure(f.duty_cycle));
  out.set("highTime", Figure(f.high_time));
  out.set("lowTime", Figure(f.low_time));
  out.set("pulseLength", Figure(f.pulse_length));
  return out;
}

sim::RunStatus StatusOf(const std::string& status) {
  if (status == "ok") return sim::RunStatus::Ok;
  if (status == "timedOut") return sim::RunStatus::TimedOut;
  return sim::RunStatus::Failed;
}

std::vector<double> Numbers(const val& vector) {
  if (vector.isNull() || vector.isUndefined()) return {};
  return emscripten::convertJSArrayToNumberVector<double>(vector);
}

val Text(const std::string& text) {
  return val(text);
}

val ButtonJs(const window::SimButton& button) {
  val out = val::object();
  out.set("enabled", button.enabled);
  out.set("tooltip", button.tooltip);
  return out;
}

val NumberJs(const window::SimNumberField& field) {
  val out = val::object();
  out.set("text", field.text);
  out.set("min", field.min);
  out.set("max", field.max);
  out.set("step", field.step);
  out.set("decimals", field.decimals);
  return out;
}

val ListJs(const window::SimListField& field) {
  val names = val::array();
  for (const std::string& name : field.names) names.call<void>("push", Text(name));
  val out = val::object();
  out.set("names", names);
  out.set("chosen", field.chosen);
  return out;
}

std::optional<window::SimField> FieldOf(const std::string& name) {
  using window::SimField;
  static const std::pair<const char*, SimField> kFields[] = {
      {"model", SimField::Model},
      {"supply", SimField::Supply},
      {"series", SimField::Series},
      {"rTolerance", SimField::RTolerance},
      {"cTolerance", SimField::CTolerance},
      {"samples", SimField::Samples},
      {"distribution", SimField::Distribution},
      {"seed", SimField::Seed},
      {"accept", SimField::Accept},
      {"capacitor", SimField::Capacitor},
      {"supplyRange", SimField::SupplyRange},
      {"coldest", SimField::ColdestCelsius},
      {"hottest", SimField::HottestCelsius},
      {"footprints", SimField::Footprints},
      {"bomFormat", SimField::BomFormat}};
  for (const auto& [key, field] : kFields) {
    if (name == key) return field;
  }
  return std::nullopt;
}

val Resistors(const window::SimEffects& effects) {
  if (!effects.apply) return val::null();
  val out = val::object();
  out.set("r1", effects.r1);
  out.set("r2", effects.r2);
  return out;
}

}  // namespace

// The run going on: the stepper of its kind, and the simulator run it has handed out.
struct SimPage::Task {
  window::SimRun run;
  std::optional<sim::SimulationStepper> simulation;
  std::optional<sim::CompensationStepper> compensation;
  std::unique_ptr<sim::StandardPartsStepper> standard;
  std::unique_ptr<sim::SpreadStepper> spread;
  std::optional<sim::RunJob> job;
  std::optional<sim::SampleBatch> batch;

  sim::ListStepper* Batches() const {
    return standard ? static_cast<sim::ListStepper*>(standard.get()) : spread.get();
  }
};

SimPage::SimPage(GlyphSource& glyphs, double ratio) : plot_(glyphs, ratio) {}

sim::TimerModel SimPage::Model() const {
  return sim::ParseModel(session_.View().model.chosen).value_or(sim::TimerModel::Bipolar);
}
SimPage::~SimPage() = default;

void SimPage::Handle(const window::SimEffects& effects) {
  if (effects.cancel) task_.reset();
  if (!effects.start) return;
  auto task = std::make_unique<Task>();
  task->run = *effects.start;
  const sim::SimRequest& request = task->run.request;
  using Kind = window::SimRun::Kind;
  switch (task->run.kind) {
    case Kind::Simulation:
      task->simulation.emplace(request, kTimeLimit);
      break;
    case Kind::Compensation:
      task->compensation.emplace(request, task->run.first, kTimeLimit);
      break;
    case Kind::StandardParts:
      task->standard = std::make_unique<sim::StandardPartsStepper>(request, task->run.series);
      break;
    case Kind::Spread:
      task->spread = std::make_unique<sim::SpreadStepper>(request, task->run.settings);
      break;
  }
  task_ = std::move(task);
}

void SimPage::Conclude() {
  const std::unique_ptr<Task> task = std::move(task_);
  if (task->simulation) {
    Handle(session_.SimulationFinished(task->simulation->Result()));
  } else {
    Handle(session_.CompensationFinished(task->compensation->Result()));
  }
}

val SimPage::Answer(const window::SimEffects& effects) {
  Handle(effects);
  val view = View();
  // The run going on was ended, or another started: the page drives anew.
  view.set("replaced", effects.cancel || effects.start.has_value());
  return view;
}

void SimPage::SetDesign(const std::optional<sim::SimRequest>& design, int timer_kind) {
  Handle(session_.SetDesign(design, timer_kind));
}

val SimPage::Choose(const std::string& field, const std::string& text) {
  const std::optional<window::SimField> chosen = FieldOf(field);
  return Answer(chosen ? session_.Choose(*chosen, text) : window::SimEffects{});
}

val SimPage::Compensate() {
  return Answer(session_.Compensate());
}

val SimPage::StandardParts() {
  return Answer(session_.StandardParts());
}

val SimPage::FilmAlternative() {
  return Answer(session_.FilmAlternative());
}

val SimPage::Spread() {
  return Answer(session_.Spread());
}

val SimPage::Cancel() {
  return Answer(session_.CancelSpread());
}

val SimPage::ShowWaveform() {
  session_.ShowWaveform();
  return View();
}

void SimPage::Close() {
  Handle(session_.Close());
}

val SimPage::Apply() {
  return Resistors(session_.Apply());
}

val SimPage::ApplyStandard() {
  return Resistors(session_.ApplyStandard());
}

val SimPage::NextJob() {
  while (task_ && !task_->job) {
    const sim::SimRequest& request = task_->run.request;
    if (sim::ListStepper* batches = task_->Batches()) {
      // The page has one simulator: batches small enough that progress moves.
      const std::size_t size = sim::BatchSizeFor(batches->Total(), 1, batches->BatchesPerWorker());
      task_->batch = batches->NextBatch(size);
      if (!task_->batch) return val::null();
      task_->job = sim::BatchJob(request, *task_->batch, kTimeLimit);
      break;
    }
    task_->job = task_->simulation ? task_->simulation->Next() : task_->compensation->Next();
    // Finished without another run (a compensation whose first simulation meets the request):
    // its result goes to the session, which may ask for the next run.
    if (!task_->job) Conclude();
  }
  if (!task_) return val::null();
  val out = val::object();
  out.set("deck", task_->job->deck);
  out.set("control", task_->job->control);
  out.set("stopTime", task_->job->stop_time);
  // A batch's limit is the single run's once for each of its runs.
  out.set("timeLimit", static_cast<double>(task_->job->time_limit.count()));
  return out;
}

val SimPage::Take(const std::string& status, const std::string& output, val time, val out,
                  val cap) {
  if (!task_ || !task_->job) return View();
  const sim::RunJob job = *std::exchange(task_->job, std::nullopt);
  sim::Waveform wave{Numbers(time), Numbers(out), Numbers(cap)};
  sim::RunOutcome run;
  if (status == "unavailable") {
    // The page's simulator could not be had (a file of it did not arrive): the page's sentence
    // says why, in place of the simulator's own.
    run.status = sim::RunStatus::NotInstalled;
    run.message = output;
  } else if (job.control) {
    // A batch's figures are read from what it printed; ReadBatchRun words a failure.
    run.status = StatusOf(status);
    run.output = output;
  } else {
    run = sim::FinishTransientRun(StatusOf(status), output, std::move(wave), job.stop_time,
                                  job.time_limit);
  }
  if (!task_->Batches()) {
    if (task_->simulation) task_->simulation->Take(run);
    if (task_->compensation) task_->compensation->Take(run);
    if (task_->simulation ? task_->simulation->Finished() : task_->compensation->Finished()) {
      Conclude();
    }
    return View();
  }
  const sim::SampleBatch batch = *std::exchange(task_->batch, std::nullopt);
  const sim::BatchOutcome figures = sim::ReadBatchRun(task_->run.request, batch, run, kTimeLimit);
  sim::ListStepper* batches = task_->Batches();
  if (figures.ok()) {
    batches->TakeBatch(batch, figures.figures);
    session_.SpreadProgress(batches->Done(), batches->Total());
    if (!batches->Finished()) return View();
  }
  // Finished, or ended by a failed batch: the result the desktop's search or spread gives.
  if (task_->standard) {
    const sim::StandardParts parts = task_->standard->Result(figures.status, figures.message);
    task_.reset();
    return Answer(session_.StandardPartsFinished(parts));
  }
  const sim::SpreadResult spread = task_->spread->Result(figures.status, figures.message);
  task_.reset();
  return Answer(session_.SpreadFinished(spread));
}

val SimPage::View() const {
  const window::SimulationView v = session_.View();
  val view = val::object();
  val choices = val::object();
  choices.set("model", ListJs(v.model));
  choices.set("supply", NumberJs(v.supply));
  choices.set("series", ListJs(v.series));
  choices.set("rTolerance", NumberJs(v.r_tolerance));
  choices.set("cTolerance", NumberJs(v.c_tolerance));
  choices.set("samples", NumberJs(v.samples));
  choices.set("distribution", ListJs(v.distribution));
  choices.set("seed", NumberJs(v.seed));
  choices.set("accept", NumberJs(v.accept));
  choices.set("capacitor", ListJs(v.capacitor));
  choices.set("supplyRange", NumberJs(v.supply_range));
  choices.set("coldest", NumberJs(v.coldest));
  choices.set("hottest", NumberJs(v.hottest));
  choices.set("footprints", ListJs(v.footprints));
  choices.set("bomFormat", ListJs(v.bom_format));
  view.set("choices", choices);
  view.set("task", v.task);
  view.set("done", static_cast<double>(v.done));
  view.set("total", static_cast<double>(v.total));
  view.set("progressVisible", v.progress_visible);
  val rows = val::array();
  for (const sim::FigureRow& row : v.rows) {
    val r = val::object();
    r.set("name", row.name);
    r.set("ideal", row.ideal);
    r.set("simulated", row.simulated);
    r.set("error", row.error);
    rows.call<void>("push", r);
  }
  view.set("rows", rows);
  view.set("request", v.request_line);
  view.set("status", v.status);
  view.set("compensation", v.compensation_text);
  view.set("parts", v.parts_text);
  view.set("built", v.built_text);
  view.set("compensate", ButtonJs(v.compensate));
  view.set("apply", ButtonJs(v.apply));
  view.set("standard", ButtonJs(v.standard));
  view.set("applyStandard", ButtonJs(v.apply_standard));
  view.set("spread", ButtonJs(v.spread));
  view.set("cancelSpread", ButtonJs(v.cancel_spread));
  view.set("saveParts", ButtonJs(v.save_parts));
  view.set("saveSchematic", ButtonJs(v.save_schematic));
  view.set("film", ButtonJs(v.film));
  view.set("schematicName", v.schematic_name);
  view.set("partsName", v.parts_name);
  view.set("histogram", v.histogram);
  // The same flags under the names the tests read.
  view.set("canCompensate", v.compensate.enabled);
  view.set("canApply", v.apply.enabled);
  view.set("canApplyStandard", v.apply_standard.enabled);
  const std::optional<sim::SpreadResult>& spread = session_.SpreadOutcome();
  view.set("hasSpread", spread && spread->ok());
  if (spread && spread->ok()) {
    const sim::SpreadSummary& summary = spread->summary;
    val figures = val::object();
    figures.set("samples", static_cast<double>(summary.samples));
    figures.set("acceptedShare", summary.accepted_share);
    for (const auto& [name, p] :
         {std::pair{"frequency", &summary.frequency}, std::pair{"dutyCycle", &summary.duty_cycle},
          std::pair{"pulseLength", &summary.pulse_length}}) {
      if (!*p) {
        figures.set(name, val::null());
        continue;
      }
      val percentiles = val::object();
      percentiles.set("p5", (*p)->p5);
      percentiles.set("p50", (*p)->p50);
      percentiles.set("p95", (*p)->p95);
      percentiles.set("min", (*p)->min);
      percentiles.set("max", (*p)->max);
      figures.set(name, percentiles);
    }
    view.set("spreadFigures", figures);
  } else {
    view.set("spreadFigures", val::null());
  }
  const std::optional<sim::SimResult>& shown = session_.Shown();
  if (shown) {
    val figures = val::object();
    figures.set("ok", shown->ok());
    figures.set("noOscillation", shown->no_oscillation);
    figures.set("message", shown->message);
    figures.set("ideal", FiguresJs(shown->ideal));
    figures.set("simulated", FiguresJs(shown->simulated));
    figures.set("timePoints", static_cast<double>(shown->time_points));
    figures.set("r1", shown->request.r1);
    figures.set("r2", shown->request.r2);
    figures.set("c1", shown->request.c1);
    view.set("figures", figures);
  } else {
    view.set("figures", val::null());
  }
  if (const std::optional<sim::StandardParts>& standard = session_.Standard();
      standard && standard->ok() && standard->found) {
    val pair = val::object();
    pair.set("r1", standard->r1);
    pair.set("r2", standard->r2.value_or(0.0));
    view.set("standardPair", pair);
  } else {
    view.set("standardPair", val::null());
  }
  return view;
}

void SimPage::PaintPlot(int width, int height) {
  plot_.Resize(width, height);
  const Rect area{0, 0, width, height};
  const std::optional<sim::SpreadResult>& spread = session_.SpreadOutcome();
  if (session_.View().histogram && spread) {
    sim::PaintSpreadHistogram(plot_, area, spread->summary);
    return;
  }
  const std::optional<sim::SimResult>& shown = session_.Shown();
  sim::PaintSimulationPlot(plot_, area, shown ? shown->wave : sim::Waveform{},
                           shown ? shown->request.vcc : session_.PlotSupply());
}

namespace {

std::string JobJson(const std::optional<report::HandOffJob>& job) {
  return job ? report::HandOffJobJson(*job) : std::string();
}

}  // namespace

std::string SimPage::PartsListJob() {
  return JobJson(session_.PartsListJob());
}

std::string SimPage::SchematicJob() {
  return JobJson(session_.SchematicJob());
}

emscripten::val SimPage::HandOffUnavailable(const std::string& why) {
  session_.HandOffUnavailable(why);
  return View();
}

emscripten::val SimPage::HandOffRefused(const std::string& sentence) {
  session_.HandOffRefused(sentence);
  return View();
}

emscripten::val SimPage::PartsListSaved(const std::string& name) {
  session_.PartsListSaved(name);
  return View();
}

emscripten::val SimPage::SchematicSaved(const std::string& name) {
  session_.SchematicSaved(name);
  return View();
}

}  // namespace t555::web

EMSCRIPTEN_BINDINGS(timer555_simulation) {
  using t555::web::SimPage;
  emscripten::class_<SimPage>("SimPage")
      .function("choose", &SimPage::Choose)
      .function("compensate", &SimPage::Compensate)
      .function("apply", &SimPage::Apply)
      .function("standardParts", &SimPage::StandardParts)
      .function("applyStandard", &SimPage::ApplyStandard)
      .function("spread", &SimPage::Spread)
      .function("filmAlternative", &SimPage::FilmAlternative)
      .function("cancel", &SimPage::Cancel)
      .function("showWaveform", &SimPage::ShowWaveform)
      .function("close", &SimPage::Close)
      .function("nextJob", &SimPage::NextJob)
      .function("take", &SimPage::Take)
      .function("view", &SimPage::View)
      .function("paintPlot", &SimPage::PaintPlot)
      .function("setRatio", &SimPage::SetRatio)
      .function("partsListJob", &SimPage::PartsListJob)
      .function("schematicJob", &SimPage::SchematicJob)
      .function("handOffUnavailable", &SimPage::HandOffUnavailable)
      .function("handOffRefused", &SimPage::HandOffRefused)
      .function("partsListSaved", &SimPage::PartsListSaved)
      .function("schematicSaved", &SimPage::SchematicSaved);
}
