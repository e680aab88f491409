#include "sim/Batch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <utility>

#include "core/CNumber.h"
#include "core/Lines.h"
#include "core/NumberChars.h"
#include "core/Timing.h"
#include "sim/Netlist.h"
#include "sim/Steps.h"

namespace t555::sim {
namespace {

// The mark that starts the line a run prints its figures on.
constexpr std::string_view kRunMark = "@run";

// A number as the simulator reads it, whatever the process's locale.
std::string Num(double v) {
  return CNumber(v, 17);
}

// Where an astable's C1 starts: just below the lower threshold, so that the first high time is an
// ordinary one and not the long charge from an empty C1, which a run would spend its time on.
constexpr double kStartFraction = 0.32;

// The design's deck without its analysis, its measurements and its end line: the circuit the
// control block runs.
std::string CircuitOf(const SimRequest& base) {
  const std::string deck = BuildNetlist(base);
  std::string circuit;
  for (const std::string_view line : LinesOf(deck)) {
    if (line.starts_with(".tran") || line.starts_with(".meas") || line == ".end") continue;
    circuit += line;
    circuit += '\n';
  }
  if (base.mode != ModeMonostable) {
    circuit += "* each run starts with C1 just below Vcc / 3\n.ic v(cap)=" +
               Num(kStartFraction * base.vcc) + "\n";
  }
  return circuit;
}

SimRequest WithParts(const SimRequest& base, const PartValues& parts) {
  SimRequest request = base;
  request.r1 = parts.r1;
  request.r2 = parts.r2;
  request.c1 = parts.c1;
  return request;
}

// A run needs the first high time and one whole period after it, stretched by the margin for a
// timer slower than the formulas. A one-shot needs its trigger and the pulse.
double StopTime(const SimRequest& base, const SimRequest& run, bool long_run, double margin) {
  const TransientPlan base_plan = PlanOf(base);
  const TransientPlan run_plan = PlanOf(run);
  const double long_stop = 1.5 * std::max(base_plan.stop_time, run_plan.stop_time);
  const TimingFigures ideal = IdealFigures(run);
  if (long_run) return long_stop;
  if (run.mode == ModeMonostable) {
    if (!ideal.pulse_length) return long_stop;
    return base_plan.trigger_time + margin * *ideal.pulse_length;
  }
  if (!ideal.frequency || !ideal.high_time) return long_stop;
  return margin * (*ideal.high_time + 1.0 / *ideal.frequency);
}

std::string RunLines(const SimRequest& base, const PartValues& parts, std::size_t index,
                     bool long_run, double margin) {
  const SimRequest run = WithParts(base, parts);
  const TransientPlan plan = PlanOf(run);
  std::string s = "alter r1 " + Num(parts.r1) + "\n";
  if (base.mode != ModeMonostable) s += "alter r2 " + Num(parts.r2) + "\n";
  const double vcc = parts.vcc > 0.0 ? parts.vcc : base.vcc;
  s += "alter c1 " + Num(CapacitanceAtWork(base, parts.c1, vcc)) + "\n";
  if (const auto leak = LeakageOf(base, parts.c1, vcc, parts.leakage_share)) {
    s += "alter rleak = " + Num(*leak) + "\n";
  }
  s += TimerVariationLines(base, parts.timer);
  s += "alter vcc = " + Num(vcc) + "\n";
  s += "tran " + Num(plan.max_step) + " " + Num(StopTime(base, run, long_run, margin)) + " 0 " +
       Num(plan.max_step) + " uic\n";
  const std::string v = "v(out) VAL=" + Num(OutputMidLevel(base));
  const std::string mark = "echo \"" + std::string(kRunMark) + " " + std::to_string(index);
  if (base.mode == ModeMonostable) {
    s += "meas tran pulse_length TRIG " + v + " RISE=1 TARG " + v + " FALL=1\n";
    s += mark + " $&pulse_length\"\n";
  } else {
    // Counting starts halfway through the first high time: the period runs from its end to the
    // end of the next one, the high time from the rise between them.
    const std::optional<double> high = IdealFigures(run).high_time;
    const std::string td = " TD=" + Num(0.5 * high.value_or(0.0));
    s += "meas tran period TRIG " + v + " FALL=1" + td + " TARG " + v + " FALL=2" + td + "\n";
    s += "meas tran high_time TRIG " + v + " RISE=1" + td + " TARG " + v + " FALL=2" + td + "\n";
    s += mark + " $&period $&high_time\"\n";
  }
  return s + "destroy all\n";
}

std::optional<double> ReadNumber(std::string_view& rest) {
  const auto start = rest.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  rest.remove_prefix(start);
  const auto number = ReadLeadingDouble(rest);
  if (!number) return std::nullopt;
  rest.remove_prefix(number->length);
  return number->value;
}

RunFigures FiguresOf(int mode, std::string_view rest) {
  RunFigures figures;
  if (mode == ModeMonostable) {
    const auto pulse = ReadNumber(rest);
    if (pulse && *pulse > 0.0) figures.pulse_length = pulse;
    return figures;
  }
  const auto period = ReadNumber(rest);
  const auto high = ReadNumber(rest);
  if (!period || !high || !(*period > 0.0) || !(*high > 0.0) || !(*high < *period)) return figures;
  figures.frequency = 1.0 / *period;
  figures.duty_cycle = *high / *period;
  figures.high_time = *high;
  figures.low_time = *period - *high;
  return figures;
}

// The first line the simulator reports an error on, other than the notes of a measurement that
// found no edges (a run without figures, not a failure).
std::string ErrorIn(std::string_view output) {
  static const char* const kQuiet[] = {"measure", "no such variable", "checkvalid", "failed!"};
  for (const std::string_view line : LinesOf(output)) {
    if (line.find("rror") == std::string_view::npos &&
        line.find("Fatal") == std::string_view::npos) {
      continue;
    }
    const bool quiet = std::any_of(std::begin(kQuiet), std::end(kQuiet), [&](const char* q) {
      return line.find(q) != std::string_view::npos;
    });
    if (quiet) continue;
    const auto first = line.find_first_not_of(" \t");
    return std::string(first == std::string_view::npos ? line : line.substr(first));
  }
  return "ngspice stopped before the last run";
}

}  // namespace

TimingFigures ReferenceFigures(const SimRequest& request) {
  TimingFigures wanted = RequestedFigures(request);
  if (!wanted.frequency && !wanted.pulse_length) wanted = IdealFigures(request);
  return wanted;
}

std::string BuildBatchDeck(const SimRequest& base, std::span<const PartValues> parts, bool long_run,
                           double frame_margin) {
  std::string deck = CircuitOf(base);
  deck += "* one run per set of values; each prints its mark, its number and its measurements\n";
  deck += ".control\nset noaskquit\n";
  for (std::size_t i = 0; i < parts.size(); ++i)
    deck += RunLines(base, parts[i], i, long_run, frame_margin);
  deck += "quit\n.endc\n.end\n";
  return deck;
}

std::optional<std::vector<RunFigures>> ReadBatchOutput(std::string_view output, int mode,
                                                       std::size_t count) {
  std::vector<std::optional<RunFigures>> found(count);
  std::size_t seen = 0;
  while (!output.empty()) {
    std::string_view line = NextLine(output);
    if (!line.starts_with(kRunMark)) continue;
    line.remove_prefix(kRunMark.size());
    const auto index = ReadNumber(line);
    if (!index || *index < 0.0 || *index >= static_cast<double>(count)) continue;
    auto& slot = found[static_cast<std::size_t>(*index)];
    if (!slot) ++seen;
    slot = FiguresOf(mode, line);
  }
  if (seen != count) return std::nullopt;
  std::vector<RunFigures> figures;
  figures.reserve(count);
  for (const auto& f : found) figures.push_back(*f);
  return figures;
}

std::chrono::milliseconds BatchTimeLimit(const SampleBatch& batch,
                                         std::chrono::milliseconds time_limit) {
  return time_limit * static_cast<long>(std::max<std::size_t>(batch.parts.size(), 1));
}

RunJob BatchJob(const SimRequest& base, const SampleBatch& batch,
                std::chrono::milliseconds time_limit) {
  RunJob job;
  job.deck = BuildBatchDeck(base, batch.parts, batch.long_run, batch.frame_margin);
  job.control = true;
  job.time_limit = BatchTimeLimit(batch, time_limit);
  return job;
}

BatchOutcome ReadBatchRun(const SimRequest& base, const SampleBatch& batch, const RunOutcome& run,
                          std::chrono::milliseconds time_limit) {
  BatchOutcome outcome;
  outcome.status = run.status;
  outcome.message = run.message;
  if (!run.ok()) {
    // The batch ran under its own limit, the single run's once for each set of values.
    if (run.status == RunStatus::TimedOut || outcome.message.empty()) {
      outcome.message = StatusMessage(run.status, BatchTimeLimit(batch, time_limit));
    }
    return outcome;
  }
  auto figures = ReadBatchOutput(run.output, base.mode, batch.parts.size());
  if (!figures) {
    outcome.status = RunStatus::Failed;
    outcome.message = StatusMessage(RunStatus::Failed, time_limit, ErrorIn(run.output));
    return outcome;
  }
  outcome.figures = std::move(*figures);
  return outcome;
}

ListStepper::ListStepper(const SimRequest& base, std::vector<PartValues> parts,
                         std::size_t batches_per_worker)
    : base_(base),
      parts_(std::move(parts)),
      figures_(parts_.size()),
      settled_(parts_.size(), false),
      batches_per_worker_(batches_per_worker) {}

std::optional<SampleBatch> ListStepper::NextBatch(std::size_t max_runs) {
  SampleBatch batch;
  if (!repeat_.empty()) {
    batch.long_run = true;
    while (!repeat_.empty() && batch.ids.size() < max_runs) {
      batch.ids.push_back(repeat_.back());
      repeat_.pop_back();
    }
  } else {
    while (next_ < parts_.size() && batch.ids.size() < max_runs) batch.ids.push_back(next_++);
  }
  if (batch.ids.empty()) return std::nullopt;
  for (std::size_t id : batch.ids) batch.parts.push_back(parts_[id]);
  // A tenth more than the slowest run so far needed, and never more than at first.
  if (slowest_ > 0.0) batch.frame_margin = std::min(kFirstFrameMargin, 1.1 * slowest_);
  return batch;
}

void ListStepper::TakeBatch(const SampleBatch& batch, const std::vector<RunFigures>& figures) {
  for (std::size_t i = 0; i < batch.ids.size() && i < figures.size(); ++i) {
    const std::size_t id = batch.ids[i];
    const RunFigures& f = figures[i];
    const bool one_shot = base_.mode == ModeMonostable;
    const bool has_figures = one_shot ? f.pulse_length.has_value() : f.frequency.has_value();
    if (!has_figures && !batch.long_run) {
      repeat_.push_back(id);
      continue;
    }
    figures_[id] = f;
    const TimingFigures ideal = IdealFigures(WithParts(base_, parts_[id]));
    if (one_shot && f.pulse_length && ideal.pulse_length) {
      slowest_ = std::max(slowest_, *f.pulse_length / *ideal.pulse_length);
    } else if (f.frequency && ideal.frequency) {
      slowest_ = std::max(slowest_, *ideal.frequency / *f.frequency);
    }
    if (!settled_[id]) ++done_;
    settled_[id] = true;
  }
}

int WorkerCount(int workers) {
  if (workers > 0) return workers;
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::size_t BatchSizeFor(std::size_t total, int workers, std::size_t batches_per_worker) {
  constexpr std::size_t kLargest = 60;
  const std::size_t share =
      std::max<std::size_t>(batches_per_worker, 1) * static_cast<std::size_t>(std::max(workers, 1));
  return std::clamp<std::size_t>((total + share - 1) / share, 1, kLargest);
}

}  // namespace t555::sim
