#include "sim/native/FilmAlternative.h"

#include <cmath>

#include "core/CNumber.h"
#include "core/Engineering.h"
#include "core/Timing.h"
#include "sim/Netlist.h"
#include "sim/PartsList.h"
#include "sim/native/Drive.h"

namespace t555::sim {
namespace {

std::string Seconds(double s) {
  return CNumber(s, 4) + " s";
}

std::string Ohms(double ohms) {
  std::string text = FormatResistance(ohms);
  text.erase(0, text.find_first_not_of(' '));
  return text + " ohms";
}

// Below this share of the charging current at the threshold the electrolytic's rated leakage
// moves the pulse little.
constexpr double kLeakageConcern = 0.1;

}  // namespace

std::optional<SimRequest> FilmAlternativeFor(const SimRequest& request) {
  if (request.mode != ModeMonostable || !(request.pulse_length > 0.0)) return std::nullopt;
  const CapacitorKind kind = request.capacitor.value_or(KindByValue(request.c1));
  if (kind != CapacitorKind::Electrolytic) return std::nullopt;
  SimRequest film = request;
  film.c1 = kLargestFilm;
  film.capacitor = CapacitorKind::Film;
  film.r1 = request.pulse_length / (kLargestFilm * std::log(3.0));
  if (film.r1 > MaxTimingResistance(film.model, film.vcc)) {
    if (film.model == TimerModel::Ideal || FamilyName(film.model) == FamilyName(TimerModel::Cmos)) {
      return std::nullopt;
    }
    film.model = TimerModel::Cmos;
    if (film.r1 > MaxTimingResistance(film.model, film.vcc) ||
        !SupplyError(film.model, film.vcc).empty()) {
      return std::nullopt;
    }
  }
  return film;
}

FilmComparison CompareFilmAlternative(const SimRequest& request, const SimRequest& film,
                                      const RunOptions& options) {
  FilmComparison c;
  c.electrolytic = request;
  c.electrolytic.capacitor = CapacitorKind::Electrolytic;
  c.film_request = film;
  c.electrolytic_result = Simulate(c.electrolytic, options);
  if (!c.electrolytic_result.ok()) {
    c.message = c.electrolytic_result.message;
    return c;
  }
  c.film = Compensate(film, options);
  if (!c.film.ok()) {
    c.message = c.film.message;
    return c;
  }
  c.status = RunStatus::Ok;
  c.film_request.r1 = c.film.r1;
  std::string film_text = "a 10 uF film capacitor with R1 = " + Ohms(c.film.r1) + " on the " +
                          std::string(PartWords(film.model));
  if (film.model != request.model) {
    film_text += " (the " + std::string(PartWords(request.model)) +
                 "'s threshold current does not allow that resistor)";
  }
  // The electrolytic's rated leakage at the upper level beside what R1 drives into it there.
  const TimerParameters& p = ParametersOf(request.model);
  const double level = ThresholdLevel(p, request.vcc);
  const double charge = (request.vcc - level) / request.r1;
  const auto rated = LeakageOf(c.electrolytic, request.c1, request.vcc, 1.0);
  const double share = rated ? level / *rated / charge : 0.0;
  const auto& e = c.electrolytic_result.simulated.pulse_length;
  const std::string electrolytic = "the " + CapacitanceText(request.c1) + " electrolytic ";
  const std::string gives = e ? "gives " + Seconds(*e) + " with its typical leakage"
                              : "never ends its pulse even with its typical leakage";
  const std::string film_gives =
      c.film.result.simulated.pulse_length
          ? " (simulated " + Seconds(*c.film.result.simulated.pulse_length) + ")"
          : std::string();
  if (!c.film.met) {
    c.sentence = "The film alternative, " + film_text + ", does not meet " +
                 Seconds(request.pulse_length) + " (" + c.film.impossible + "), and " +
                 electrolytic + gives + ".";
  } else if (share < kLeakageConcern && e) {
    c.sentence = "Either will do: " + film_text + " meets " + Seconds(request.pulse_length) +
                 film_gives + ", and " + electrolytic + gives + ", its rated leakage taking at " +
                 "most " + CNumber(100.0 * share, 2) + " % of the charging current.";
  } else {
    c.sentence = "Recommended: " + film_text + " meets " + Seconds(request.pulse_length) +
                 film_gives + ", while " + electrolytic + gives +
                 (share >= 1.0 ? " and would never end it at its rated leakage."
                               : " and its rated leakage takes up to " + CNumber(100.0 * share, 2) +
                                     " % of the charging current.");
  }
  return c;
}

}  // namespace t555::sim
