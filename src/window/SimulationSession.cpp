#include "window/SimulationSession.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "core/CNumber.h"
#include "core/NumberChars.h"
#include "core/Timing.h"
#include "draw/Design.h"
#include "report/HandOffOf.h"
#include "sim/Capacitor.h"
#include "sim/FilmAlternative.h"
#include "sim/PartsList.h"

namespace t555::window {
namespace {

constexpr const char* kSeedRefused =
    "The seed must be a whole number from 0 to 18446744073709551615.";
// C1 as the formulas take it, with no leakage, bias or drift; and C1 as its value is bought
// (sim::DefaultCapacitor), the choice the view starts with.
constexpr const char* kIdealCapacitor = "ideal";
constexpr const char* kCapacitorByValue = "by value";

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The whole text as a number with a decimal point; NaN for anything else (an empty field too),
// which every check refuses.
double NumberOf(std::string_view text) {
  text = Trimmed(text);
  const std::optional<LeadingDouble> number = ReadLeadingDouble(text);
  if (!number || number->length != text.size()) return std::numeric_limits<double>::quiet_NaN();
  return number->value;
}

std::optional<std::uint64_t> WholeOf(std::string_view text) {
  text = Trimmed(text);
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::vector<std::string> CapacitorNames() {
  std::vector<std::string> names{kCapacitorByValue, kIdealCapacitor};
  for (sim::CapacitorKind kind : sim::kAllCapacitorKinds) {
    names.emplace_back(sim::CapacitorName(kind));
  }
  return names;
}

std::vector<std::string> SeriesNames() {
  std::vector<std::string> names;
  for (Series series : kAllSeries) names.emplace_back(SeriesName(series));
  return names;
}

constexpr const char* kThroughHole = "Through-hole";
constexpr const char* kSurfaceMount = "Surface mount";

// The formats "Save parts list" offers: the name shown, the file suggested.
struct BomChoice {
  report::BomFormat format;
  const char* name;
  const char* file;
};
constexpr BomChoice kBomChoices[] = {{report::BomFormat::Parts, "Parts list", "parts.csv"},
                                     {report::BomFormat::KiCad, "KiCad BOM", "bom-kicad.csv"},
                                     {report::BomFormat::Jlcpcb, "JLCPCB BOM", "bom-jlcpcb.csv"}};

const BomChoice& BomChoiceOf(std::string_view name) {
  for (const BomChoice& choice : kBomChoices) {
    if (name == choice.name) return choice;
  }
  return kBomChoices[0];
}

// "Frequency = 1000 Hz, Duty Cycle = 25 %": what was asked for, as the design page's fields say.
std::string RequestWords(const sim::SimRequest& request) {
  const DesignPageView page = DesignPageFor(request.mode);
  if (request.mode == ModeMonostable) {
    return page.label1 + " = " + CNumber(request.pulse_length) + " " + page.unit_label;
  }
  return page.label1 + " = " + CNumber(request.frequency) + " " + page.unit_label +
         ", Duty Cycle = " + CNumber(request.duty_cycle * 100.0) + " %";
}

std::string TaskName(SimRun::Kind kind) {
  switch (kind) {
    case SimRun::Kind::Simulation:
      return "simulation";
    case SimRun::Kind::Compensation:
      return "compensation";
    case SimRun::Kind::StandardParts:
      return "standard";
    case SimRun::Kind::Spread:
      return "spread";
  }
  return {};
}

}  // namespace

SimulationSession::SimulationSession() {
  const sim::SpreadSettings defaults;
  model_ = sim::TimerChoices().chosen;
  supply_ = CNumber(sim::kDefaultSupply);
  series_ = SeriesName(Series::E24);
  r_tolerance_ = CNumber(defaults.r_tolerance_percent);
  c_tolerance_ = CNumber(defaults.c_tolerance_percent);
  samples_ = std::to_string(defaults.samples);
  distribution_ = sim::DistributionName(defaults.distribution);
  seed_ = std::to_string(defaults.seed);
  accept_ = CNumber(defaults.accept_percent);
  capacitor_ = kCapacitorByValue;
  supply_range_ = CNumber(defaults.supply_range_percent);
  coldest_ = hottest_ = CNumber(sim::kReferenceCelsius);
  footprints_ = kThroughHole;
  bom_format_ = kBomChoices[0].name;
  Forget();
}

double SimulationSession::PlotSupply() const {
  const double volts = NumberOf(supply_);
  return std::isfinite(volts) ? volts : sim::kDefaultSupply;
}

std::optional<sim::SimRequest> SimulationSession::Request() const {
  if (!design_) return std::nullopt;
  sim::SimRequest request = *design_;
  request.model = sim::ParseModel(model_).value_or(request.model);
  request.vcc = NumberOf(supply_);
  request.capacitor = capacitor_ == kCapacitorByValue
                          ? sim::DefaultCapacitor(request.model, request.c1)
                          : sim::ParseCapacitor(capacitor_);
  return request;
}

bool SimulationSession::Simulable() const {
  const std::optional<sim::SimRequest> request = Request();
  return request && sim::CheckRequest(*request).empty();
}

sim::SimRequest SimulationSession::Built() const {
  sim::SimRequest built = Request().value_or(sim::SimRequest{});
  if (standard_ && standard_->ok() && standard_->found) {
    built.r1 = standard_->r1;
    if (standard_->r2) built.r2 = *standard_->r2;
  }
  return built;
}

void SimulationSession::Forget() {
  running_.reset();
  search_after_compensation_ = false;
  shown_.reset();
  compensation_.reset();
  standard_.reset();
  spread_.reset();
  film_.reset();
  film_request_.reset();
  film_text_.clear();
  done_ = total_ = 0;
  histogram_ = false;
  status_ = design_ ? "" : sim::kNoDesignText;
  compensation_text_.clear();
  parts_text_.clear();
}

SimEffects SimulationSession::Start(SimRun run) {
  SimEffects effects;
  effects.cancel = running_.has_value();
  histogram_ = false;
  running_ = run;
  effects.start = std::move(run);
  return effects;
}

SimEffects SimulationSession::Rerun() {
  const bool was_running = running_.has_value();
  Forget();
  SimEffects effects;
  const std::optional<sim::SimRequest> request = Request();
  if (!request) {
    status_ = sim::kNoDesignText;
  } else if (std::string refusal = sim::CheckRequest(*request); !refusal.empty()) {
    status_ = std::move(refusal);
  } else {
    status_ = sim::kSimulatingText;
    SimRun run;
    run.request = *request;
    effects = Start(std::move(run));
  }
  effects.cancel = was_running;
  return effects;
}

SimEffects SimulationSession::SetDesign(const std::optional<sim::SimRequest>& design,
                                        int timer_kind) {
  design_ = design;
  timer_kind_ = timer_kind;
  return Rerun();
}

SimEffects SimulationSession::Choose(SimField field, std::string_view text) {
  switch (field) {
    case SimField::Model:
      if (!sim::ParseModel(text)) return {};
      model_ = text;
      return Rerun();
    case SimField::Supply:
      supply_ = text;
      return Rerun();
    case SimField::Series:
      series_ = text;
      standard_.reset();
      return {};
    case SimField::RTolerance:
      r_tolerance_ = text;
      return {};
    case SimField::CTolerance:
      c_tolerance_ = text;
      return {};
    case SimField::Samples:
      samples_ = text;
      return {};
    case SimField::Distribution:
      if (sim::ParseDistribution(text)) distribution_ = text;
      return {};
    case SimField::Seed:
      seed_ = text;
      return {};
    case SimField::Accept:
      accept_ = text;
      return {};
    case SimField::Capacitor:
      if (text != kIdealCapacitor && text != kCapacitorByValue && !sim::ParseCapacitor(text)) {
        return {};
      }
      capacitor_ = text;
      return Rerun();
    case SimField::SupplyRange:
      supply_range_ = text;
      return {};
    case SimField::ColdestCelsius:
      coldest_ = text;
      return {};
    case SimField::HottestCelsius:
      hottest_ = text;
      return {};
    case SimField::Footprints:
      if (text == kThroughHole || text == kSurfaceMount) footprints_ = text;
      return {};
    case SimField::BomFormat:
      for (const BomChoice& choice : kBomChoices) {
        if (text == choice.name) bom_format_ = text;
      }
      return {};
  }
  return {};
}

SimEffects SimulationSession::Compensate() {
  if (!Simulable() || running_) return {};
  compensation_.reset();
  compensation_text_ = sim::kCompensatingText;
  SimRun run;
  run.kind = SimRun::Kind::Compensation;
  run.request = *Request();
  // The shown simulation is of the current request (a change of it forgets the figures).
  if (shown_ && shown_->ok()) run.first = shown_;
  return Start(std::move(run));
}

SimEffects SimulationSession::Apply() {
  if (!Simulable() || !compensation_ || !compensation_->ok() || !compensation_->met) return {};
  SimEffects effects;
  effects.apply = true;
  effects.r1 = compensation_->r1;
  effects.r2 = compensation_->r2;
  return effects;
}

SimEffects SimulationSession::StandardParts() {
  if (!Simulable() || running_) return {};
  standard_.reset();
  parts_text_ = sim::kStandardSearchingText;
  if (!compensation_) {
    // The search aims at the request: from the compensated values, so compensate first.
    SimEffects effects = Compensate();
    search_after_compensation_ = true;
    return effects;
  }
  return StartSearch();
}

SimEffects SimulationSession::StartSearch() {
  SimRun run;
  run.kind = SimRun::Kind::StandardParts;
  run.request = *Request();
  // From the compensated values (the closest ones when none met the request).
  if (compensation_ && compensation_->ok() && (compensation_->met || compensation_->closest)) {
    run.request.r1 = compensation_->r1;
    run.request.r2 = compensation_->r2;
  }
  for (Series series : kAllSeries) {
    if (SeriesName(series) == series_) run.series = series;
  }
  return Start(std::move(run));
}

SimEffects SimulationSession::ApplyStandard() {
  if (!Simulable() || !standard_ || !standard_->ok() || !standard_->found) return {};
  SimEffects effects;
  effects.apply = true;
  effects.r1 = standard_->r1;
  effects.r2 = standard_->r2.value_or(0.0);
  return effects;
}

std::optional<sim::SpreadSettings> SimulationSession::Settings() {
  sim::SpreadSettings settings;
  settings.r_tolerance_percent = NumberOf(r_tolerance_);
  settings.c_tolerance_percent = NumberOf(c_tolerance_);
  const double samples = NumberOf(samples_);
  // A count that is not whole, or out of range, is refused by the check below.
  settings.samples =
      std::isfinite(samples) && samples == std::floor(samples) && samples >= 0.0 && samples <= 1e9
          ? static_cast<std::size_t>(samples)
          : 0;
  settings.distribution = sim::ParseDistribution(distribution_).value_or(settings.distribution);
  settings.accept_percent = NumberOf(accept_);
  settings.supply_range_percent = NumberOf(supply_range_);
  // The same two temperatures are the parts' own 25 degrees: no temperature is drawn.
  const double coldest = NumberOf(coldest_);
  const double hottest = NumberOf(hottest_);
  if (!(coldest == sim::kReferenceCelsius && hottest == sim::kReferenceCelsius)) {
    settings.temperature = sim::TemperatureRange{coldest, hottest};
  }
  if (std::string refusal = sim::CheckSpreadSettings(settings); !refusal.empty()) {
    parts_text_ = std::move(refusal);
    return std::nullopt;
  }
  const std::optional<std::uint64_t> seed = WholeOf(seed_);
  if (!seed) {
    parts_text_ = kSeedRefused;
    return std::nullopt;
  }
  settings.seed = *seed;
  return settings;
}

SimEffects SimulationSession::Spread() {
  if (!Simulable() || running_) return {};
  spread_.reset();
  const std::optional<sim::SpreadSettings> settings = Settings();
  if (!settings) return {};
  if (std::string refusal = sim::CheckSpreadConditions(Built(), *settings); !refusal.empty()) {
    parts_text_ = std::move(refusal);
    return {};
  }
  parts_text_ = sim::SpreadingText(settings->samples);
  done_ = 0;
  total_ = settings->samples;
  SimRun run;
  run.kind = SimRun::Kind::Spread;
  run.request = Built();
  run.settings = *settings;
  return Start(std::move(run));
}

SimEffects SimulationSession::CancelSpread() {
  if (!running_ || running_->kind != SimRun::Kind::Spread) return {};
  running_.reset();
  done_ = 0;
  parts_text_ = sim::kSpreadCancelledText;
  SimEffects effects;
  effects.cancel = true;
  return effects;
}

SimEffects SimulationSession::Close() {
  SimEffects effects;
  effects.cancel = running_.has_value();
  design_.reset();
  Forget();
  return effects;
}

SimEffects SimulationSession::SimulationFinished(const sim::SimResult& result) {
  if (!running_ || running_->kind != SimRun::Kind::Simulation) return {};
  running_.reset();
  shown_ = result;
  status_ = sim::StatusText(result);
  return {};
}

SimEffects SimulationSession::FilmAlternative() {
  if (!Simulable() || running_ || !shown_ || !shown_->ok()) return {};
  const std::optional<sim::SimRequest> film = sim::FilmAlternativeFor(*Request());
  if (!film) return {};
  parts_text_ = sim::kCompensatingText;
  SimRun run;
  run.kind = SimRun::Kind::Compensation;
  run.request = *film;
  run.film = true;
  return Start(std::move(run));
}

SimEffects SimulationSession::CompensationFinished(const sim::Compensation& compensation) {
  if (!running_ || running_->kind != SimRun::Kind::Compensation) return {};
  if (running_->film) {
    sim::SimRequest film = running_->request;
    running_.reset();
    film_ = compensation;
    film_text_ = !compensation.ok() ? compensation.message
                 : shown_ ? sim::FilmRecommendation(*Request(), *shown_, film, compensation)
                          : std::string();
    if (compensation.ok()) film.r1 = compensation.r1;
    film_request_ = film;
    parts_text_ = film_text_;
    return {};
  }
  running_.reset();
  compensation_ = compensation;
  compensation_text_ = sim::CompensationText(compensation);
  if (!std::exchange(search_after_compensation_, false)) return {};
  if (!compensation.ok()) {
    parts_text_ = compensation.message;
    return {};
  }
  return StartSearch();
}

SimEffects SimulationSession::StandardPartsFinished(const sim::StandardParts& parts) {
  if (!running_ || running_->kind != SimRun::Kind::StandardParts) return {};
  running_.reset();
  standard_ = parts;
  parts_text_ = sim::StandardPartsText(parts);
  return {};
}

SimEffects SimulationSession::SpreadFinished(const sim::SpreadResult& spread) {
  if (!running_ || running_->kind != SimRun::Kind::Spread) return {};
  running_.reset();
  spread_ = spread;
  parts_text_ = sim::SpreadText(spread);
  if (spread.ok()) {
    done_ = total_ = spread.summary.samples;
    histogram_ = true;
  }
  return {};
}

void SimulationSession::SpreadProgress(std::size_t done, std::size_t total) {
  if (!running_ || running_->kind != SimRun::Kind::Spread) return;
  done_ = done;
  total_ = total;
}

std::optional<std::pair<double, double>> SimulationSession::Tolerances() {
  const double r = NumberOf(r_tolerance_);
  const double c = NumberOf(c_tolerance_);
  if (std::string refusal = sim::CheckTolerances(r, c); !refusal.empty()) {
    parts_text_ = std::move(refusal);
    return std::nullopt;
  }
  return std::pair{r, c};
}

std::optional<report::HandOffJob> SimulationSession::HandOff(bool schematic,
                                                             report::BomFormat format) {
  if (!Simulable()) return std::nullopt;
  const auto tolerances = Tolerances();
  if (!tolerances) return std::nullopt;
  const sim::SimRequest built = Built();
  const report::FootprintStyle style = footprints_ == kSurfaceMount
                                           ? report::FootprintStyle::SurfaceMount
                                           : report::FootprintStyle::ThroughHole;
  report::HandOffJob job{
      schematic, format,
      report::HandOffOf(built, timer_kind_, tolerances->first, tolerances->second, style,
                        RequestWords(built) + report::SimulatedNote(built))};
  // The parts list names any part; the schematic and the board BOMs need ones they can place.
  if (schematic || format != report::BomFormat::Parts) {
    if (std::string why = report::CheckHandOffInput(job.input); !why.empty()) {
      parts_text_ = std::move(why);
      return std::nullopt;
    }
  }
  return job;
}

std::optional<report::HandOffJob> SimulationSession::PartsListJob() {
  return HandOff(false, BomChoiceOf(bom_format_).format);
}

void SimulationSession::PartsListSaved(const std::string& path) {
  const BomChoice& choice = BomChoiceOf(bom_format_);
  parts_text_ = choice.format == report::BomFormat::Parts
                    ? sim::PartsListSavedText(path)
                    : std::string(choice.name) + " saved to " + path + ".";
}

std::optional<report::HandOffJob> SimulationSession::SchematicJob() {
  return HandOff(true, report::BomFormat::Parts);
}

void SimulationSession::HandOffUnavailable(const std::string& why) {
  parts_text_ = "The KiCad and BOM writer could not be loaded: " + why + ".";
}

void SimulationSession::HandOffRefused(const std::string& sentence) {
  parts_text_ = sentence;
}

void SimulationSession::SchematicSaved(const std::string& path) {
  parts_text_ = "KiCad schematic saved to " + path + ".";
}

std::string SimulationSession::SchematicNotSaved(const std::string& path, const std::string& why) {
  parts_text_ = "The KiCad schematic could not be written to " + path + ": " + why + ".";
  return parts_text_;
}

SimulationView SimulationSession::View() const {
  SimulationView view;
  const sim::ModelChoices models = sim::TimerChoices();
  view.model = {models.names, model_};
  view.supply = {supply_, 0.0, 40.0, 0.5, 2};
  view.series = {SeriesNames(), series_};
  view.r_tolerance = {r_tolerance_, 0.0, 50.0, 0.5, 1};
  view.c_tolerance = {c_tolerance_, 0.0, 50.0, 0.5, 1};
  view.samples = {samples_, static_cast<double>(sim::kMinSpreadSamples),
                  static_cast<double>(sim::kMaxSpreadSamples), 10.0, 0};
  view.distribution = {{std::string(sim::DistributionName(sim::Distribution::Uniform)),
                        std::string(sim::DistributionName(sim::Distribution::Normal))},
                       distribution_};
  view.seed = {seed_, 0.0, static_cast<double>(std::numeric_limits<std::uint64_t>::max()), 1.0, 0};
  view.accept = {accept_, 0.5, 99.5, 0.5, 1};
  view.capacitor = {CapacitorNames(), capacitor_};
  view.supply_range = {supply_range_, 0.0, 49.0, 1.0, 1};
  view.coldest = {coldest_, sim::kMinCelsius, sim::kMaxCelsius, 5.0, 1};
  view.hottest = {hottest_, sim::kMinCelsius, sim::kMaxCelsius, 5.0, 1};

  const bool spreading = running_ && running_->kind == SimRun::Kind::Spread;
  view.task = running_ ? TaskName(running_->kind) : "";
  view.done = done_;
  view.total = total_;
  view.progress_visible = spreading || (spread_ && spread_->ok());

  if (shown_) {
    view.rows = sim::FigureRows(*shown_);
    view.request_line = shown_->ok() ? sim::RequestLine(*shown_) : std::string();
  }
  view.status = status_;
  const sim::CompensationIntro intro = sim::CompensationIntroTexts(design_ ? design_->mode : 1);
  view.compensation_text = compensation_text_.empty() ? intro.text : compensation_text_;
  view.parts_text = parts_text_.empty() ? std::string(sim::kPartsIntroText) : parts_text_;

  const bool simulable = Simulable();
  const bool idle = simulable && !running_;
  const std::string built = design_ ? sim::TimingPartsText(Built()) : std::string();
  view.built_text = design_ ? "Spread of " + built : std::string();
  view.compensate = {idle, intro.compensate_tooltip};
  view.apply = {simulable && compensation_ && compensation_->ok() && compensation_->met,
                intro.apply_tooltip};
  view.standard = {idle,
                   "Simulate the nearest resistors of the series around the compensated values "
                   "(compensating first) and show the best pair"};
  view.apply_standard = {simulable && standard_ && standard_->ok() && standard_->found,
                         "Store the standard pair in the design"};
  view.spread = {idle, "Simulate " + samples_ + " samples of " + built +
                           " with the parts drawn within their tolerances"};
  view.cancel_spread = {spreading, "End the spread"};
  const BomChoice& bom = BomChoiceOf(bom_format_);
  view.save_parts = {simulable,
                     bom.format == report::BomFormat::Parts
                         ? "Save the parts list of " + built + " as CSV"
                         : "Save the " + std::string(bom.name) + " of " + built + " as CSV"};
  for (const BomChoice& choice : kBomChoices) view.bom_format.names.emplace_back(choice.name);
  view.bom_format.chosen = bom.name;
  view.parts_name = bom.file;
  view.footprints = {{kThroughHole, kSurfaceMount}, footprints_};
  view.save_schematic = {simulable,
                         "Save " + built + " as a KiCad schematic with " +
                             (footprints_ == kSurfaceMount ? "surface-mount" : "through-hole") +
                             " footprints"};
  view.schematic_name = design_ ? "timer555-mode" + std::to_string(design_->mode) + ".kicad_sch"
                                : std::string("timer555.kicad_sch");
  const std::optional<sim::SimRequest> request = Request();
  const bool film = idle && shown_ && shown_->ok() && sim::FilmAlternativeFor(*request);
  view.film = {film, film ? "Simulate the largest film capacitor (10 uF) with the resistor that "
                            "meets the request, beside the electrolytic, and say which to build"
                          : "For a one-shot whose C1 is an electrolytic"};
  view.histogram = histogram_ && spread_ && spread_->ok();
  return view;
}

}  // namespace t555::window
