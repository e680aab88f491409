#include "SimPage.h"

#include <emscripten/bind.h>

#include <chrono>
#include <utility>
#include <vector>

#include "sim/Histogram.h"
#include "sim/PartsList.h"
#include "sim/Plot.h"
#include "sim/SimulationTexts.h"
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

}  // namespace

// The task running: one of the four steppers, and the run it has handed out.
struct SimPage::Task {
  enum class Kind { Simulation, Compensation, Standard, Spread } kind;
  sim::SimRequest request;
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
SimPage::~SimPage() = default;

std::optional<sim::SimRequest> SimPage::Request() const {
  if (!design_) return std::nullopt;
  sim::SimRequest request = *design_;
  request.model = model_;
  request.vcc = vcc_;
  return request;
}

void SimPage::SetDesign(const std::optional<sim::SimRequest>& design, int timer_kind) {
  design_ = design;
  timer_kind_ = timer_kind;
  Clear();
}

void SimPage::Choose(const std::string& model, double vcc) {
  model_ = sim::ParseModel(model).value_or(sim::TimerModel::Bipolar);
  vcc_ = vcc;
  Clear();
}

sim::SimRequest SimPage::Built(sim::SimRequest request) const {
  if (standard_ && standard_->ok() && standard_->found) {
    request.r1 = standard_->r1;
    request.r2 = standard_->r2.value_or(request.r2);
  }
  return request;
}

void SimPage::Clear() {
  task_.reset();
  shown_.reset();
  compensation_.reset();
  standard_.reset();
  spread_.reset();
  status_.clear();
  compensation_text_.clear();
  parts_text_.clear();
}

void SimPage::Cancel() {
  if (task_ && task_->kind == Task::Kind::Spread) parts_text_ = sim::kSpreadCancelledText;
  task_.reset();
}

val SimPage::Simulate() {
  Clear();
  const std::optional<sim::SimRequest> request = Request();
  if (!request) {
    status_ = sim::kNoDesignText;
  } else if (std::string refusal = sim::CheckRequest(*request); !refusal.empty()) {
    status_ = std::move(refusal);
  } else {
    status_ = sim::kSimulatingText;
    task_ = std::make_unique<Task>();
    task_->kind = Task::Kind::Simulation;
    task_->request = *request;
    task_->simulation.emplace(*request, kTimeLimit);
  }
  return View();
}

val SimPage::Compensate() {
  const std::optional<sim::SimRequest> request = Request();
  if (!request || !sim::CheckRequest(*request).empty()) return View();
  compensation_.reset();
  compensation_text_ = sim::kCompensatingText;
  task_ = std::make_unique<Task>();
  task_->kind = Task::Kind::Compensation;
  task_->request = *request;
  // The shown simulation is of the current request, so the compensation starts from it.
  std::optional<sim::SimResult> first;
  if (shown_ && shown_->ok()) first = shown_;
  task_->compensation.emplace(*request, std::move(first), kTimeLimit);
  return View();
}

val SimPage::StandardParts(const std::string& series) {
  const std::optional<sim::SimRequest> request = Request();
  if (!request || !sim::CheckRequest(*request).empty()) return View();
  Series chosen = Series::E24;
  for (Series s : kAllSeries) {
    if (SeriesName(s) == series) chosen = s;
  }
  // The search starts from the compensated values when there are some.
  sim::SimRequest start = *request;
  if (compensation_ && compensation_->ok() && compensation_->met) {
    start.r1 = compensation_->r1;
    start.r2 = compensation_->r2;
  }
  standard_.reset();
  parts_text_ = sim::kStandardSearchingText;
  task_ = std::make_unique<Task>();
  task_->kind = Task::Kind::Standard;
  task_->request = *request;
  task_->standard = std::make_unique<sim::StandardPartsStepper>(start, chosen);
  return View();
}

val SimPage::Spread(double r_tolerance, double c_tolerance, int samples) {
  const std::optional<sim::SimRequest> request = Request();
  if (!request || !sim::CheckRequest(*request).empty()) return View();
  sim::SpreadSettings settings;
  settings.r_tolerance_percent = r_tolerance;
  settings.c_tolerance_percent = c_tolerance;
  settings.samples = static_cast<std::size_t>(samples);
  spread_.reset();
  if (std::string refusal = sim::CheckSpreadSettings(settings); !refusal.empty()) {
    parts_text_ = std::move(refusal);
    return View();
  }
  parts_text_ = sim::SpreadingText(settings.samples);
  task_ = std::make_unique<Task>();
  task_->kind = Task::Kind::Spread;
  task_->request = *request;
  task_->request = Built(*request);
  task_->spread = std::make_unique<sim::SpreadStepper>(task_->request, settings);
  return View();
}

val SimPage::NextJob() {
  if (!task_ || task_->job) return val::null();
  if (sim::ListStepper* batches = task_->Batches()) {
    // The page has one simulator: batches small enough that progress moves.
    const std::size_t size = sim::BatchSizeFor(batches->Total(), 1, batches->BatchesPerWorker());
    task_->batch = batches->NextBatch(size);
    if (!task_->batch) return val::null();
    task_->job = sim::BatchJob(task_->request, *task_->batch, kTimeLimit);
  } else {
    task_->job = task_->simulation ? task_->simulation->Next() : task_->compensation->Next();
    if (!task_->job) return val::null();
  }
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
  switch (task_->kind) {
    case Task::Kind::Simulation:
      task_->simulation->Take(run);
      if (task_->simulation->Finished()) {
        shown_ = task_->simulation->Result();
        status_ = sim::StatusText(*shown_);
        task_.reset();
      }
      break;
    case Task::Kind::Compensation:
      task_->compensation->Take(run);
      if (task_->compensation->Finished()) {
        compensation_ = task_->compensation->Result();
        compensation_text_ = sim::CompensationText(*compensation_);
        task_.reset();
      }
      break;
    case Task::Kind::Standard:
    case Task::Kind::Spread: {
      const sim::SampleBatch batch = *std::exchange(task_->batch, std::nullopt);
      const sim::BatchOutcome figures = sim::ReadBatchRun(task_->request, batch, run, kTimeLimit);
      if (figures.ok()) {
        sim::ListStepper* batches = task_->Batches();
        batches->TakeBatch(batch, figures.figures);
        if (!batches->Finished()) break;
      }
      // Finished, or ended by a failed batch: the result the desktop's search or spread gives.
      if (task_->standard) {
        standard_ = task_->standard->Result(figures.status, figures.message);
        parts_text_ = sim::StandardPartsText(*standard_);
      } else {
        const sim::SpreadResult spread = task_->spread->Result(figures.status, figures.message);
        if (spread.ok()) spread_ = spread.summary;
        parts_text_ = sim::SpreadText(spread);
      }
      task_.reset();
      break;
    }
  }
  return View();
}

val SimPage::View() const {
  val view = val::object();
  const char* task = "";
  std::size_t done = 0;
  std::size_t total = 0;
  if (task_) {
    switch (task_->kind) {
      case Task::Kind::Simulation:
        task = "simulation";
        break;
      case Task::Kind::Compensation:
        task = "compensation";
        break;
      case Task::Kind::Standard:
        task = "standard";
        break;
      case Task::Kind::Spread:
        task = "spread";
        break;
    }
    if (const sim::ListStepper* batches = task_->Batches()) {
      done = batches->Done();
      total = batches->Total();
    }
  }
  view.set("task", std::string(task));
  view.set("done", static_cast<double>(done));
  view.set("total", static_cast<double>(total));
  val rows = val::array();
  if (shown_) {
    for (const sim::FigureRow& row : sim::FigureRows(*shown_)) {
      val r = val::object();
      r.set("name", row.name);
      r.set("ideal", row.ideal);
      r.set("simulated", row.simulated);
      r.set("error", row.error);
      rows.call<void>("push", r);
    }
  }
  view.set("rows", rows);
  view.set("request", shown_ && shown_->ok() ? sim::RequestLine(*shown_) : std::string());
  view.set("status", status_);
  const std::optional<sim::SimRequest> request = Request();
  const bool simulable = request && sim::CheckRequest(*request).empty();
  const sim::CompensationIntro intro = sim::CompensationIntroTexts(design_ ? design_->mode : 1);
  view.set("compensation", compensation_text_.empty() && design_ ? intro.text : compensation_text_);
  view.set("compensateTooltip", intro.compensate_tooltip);
  view.set("applyTooltip", intro.apply_tooltip);
  view.set("parts", parts_text_.empty() ? std::string(sim::kPartsIntroText) : parts_text_);
  view.set("canSimulate", simulable);
  // The page has one simulator: an action waits until the task running has finished (a change
  // of the design, the model or the supply replaces it).
  view.set("canCompensate", simulable && !task_);
  view.set("canApply", simulable && compensation_ && compensation_->ok() && compensation_->met);
  view.set("canApplyStandard", simulable && standard_ && standard_->ok() && standard_->found);
  view.set("hasSpread", spread_.has_value());
  if (shown_) {
    val figures = val::object();
    figures.set("ok", shown_->ok());
    figures.set("noOscillation", shown_->no_oscillation);
    figures.set("message", shown_->message);
    figures.set("ideal", FiguresJs(shown_->ideal));
    figures.set("simulated", FiguresJs(shown_->simulated));
    figures.set("timePoints", static_cast<double>(shown_->time_points));
    figures.set("r1", shown_->request.r1);
    figures.set("r2", shown_->request.r2);
    figures.set("c1", shown_->request.c1);
    view.set("figures", figures);
  } else {
    view.set("figures", val::null());
  }
  return view;
}

void SimPage::PaintPlot(int width, int height, bool histogram) {
  plot_.Resize(width, height);
  const Rect area{0, 0, width, height};
  if (histogram && spread_) {
    sim::PaintSpreadHistogram(plot_, area, *spread_);
  } else {
    sim::PaintSimulationPlot(plot_, area, shown_ ? shown_->wave : sim::Waveform{},
                             shown_ ? shown_->request.vcc : vcc_);
  }
}

val SimPage::ApplyValues() const {
  val out = val::object();
  if (compensation_ && compensation_->ok() && compensation_->met) {
    out.set("r1", compensation_->r1);
    out.set("r2", compensation_->r2);
    return out;
  }
  return val::null();
}

val SimPage::StandardValues() const {
  if (!standard_ || !standard_->ok() || !standard_->found) return val::null();
  val out = val::object();
  out.set("r1", standard_->r1);
  out.set("r2", standard_->r2.value_or(0.0));
  return out;
}

std::string SimPage::PartsListCsv(double r_tolerance, double c_tolerance) const {
  const std::optional<sim::SimRequest> request = Request();
  if (!request) return {};
  return sim::PartsListCsv(sim::BuildPartsList(
      sim::PartsListInputOf(Built(*request), timer_kind_, r_tolerance, c_tolerance)));
}

}  // namespace t555::web

EMSCRIPTEN_BINDINGS(timer555_simulation) {
  using t555::web::SimPage;
  emscripten::class_<SimPage>("SimPage")
      .function("choose", &SimPage::Choose)
      .function("simulate", &SimPage::Simulate)
      .function("compensate", &SimPage::Compensate)
      .function("standardParts", &SimPage::StandardParts)
      .function("spread", &SimPage::Spread)
      .function("cancel", &SimPage::Cancel)
      .function("nextJob", &SimPage::NextJob)
      .function("take", &SimPage::Take)
      .function("view", &SimPage::View)
      .function("paintPlot", &SimPage::PaintPlot)
      .function("applyValues", &SimPage::ApplyValues)
      .function("standardValues", &SimPage::StandardValues)
      .function("partsListCsv", &SimPage::PartsListCsv);
}
