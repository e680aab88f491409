#include "sim/FilmAlternative.h"

#include <cmath>

#include "core/CNumber.h"
#include "core/Engineering.h"
#include "core/Timing.h"
#include "sim/Netlist.h"
#include "sim/PartsList.h"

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
  if (request.capacitor != CapacitorKind::Electrolytic) return std::nullopt;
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

std::string FilmRecommendation(const SimRequest& request, const SimResult& electrolytic_result,
                               const SimRequest& film, const Compensation& film_compensation) {
  SimRequest electrolytic_request = request;
  electrolytic_request.capacitor = CapacitorKind::Electrolytic;
  std::string film_text = "a 10 uF film capacitor with R1 = " + Ohms(film_compensation.r1) +
                          " on the " + std::string(PartWords(film.model));
  if (film.model != request.model) {
    film_text += " (the " + std::string(PartWords(request.model)) +
                 "'s threshold current does not allow that resistor)";
  }
  // The electrolytic's rated leakage at the upper level beside what R1 drives into it there.
  const TimerParameters& p = ParametersOf(request.model);
  const double level = ThresholdLevel(p, request.vcc);
  const double charge = (request.vcc - level) / request.r1;
  const auto rated = LeakageOf(electrolytic_request, request.c1, request.vcc, 1.0);
  const double share = rated ? level / *rated / charge : 0.0;
  const auto& e = electrolytic_result.simulated.pulse_length;
  const std::string electrolytic = "the " + CapacitanceText(request.c1) + " electrolytic ";
  const std::string gives = e ? "gives " + Seconds(*e) + " with its typical leakage"
                              : "never ends its pulse even with its typical leakage";
  const std::string film_gives =
      film_compensation.result.simulated.pulse_length
          ? " (simulated " + Seconds(*film_compensation.result.simulated.pulse_length) + ")"
          : std::string();
  if (!film_compensation.met) {
    return "The film alternative, " + film_text + ", does not meet " +
           Seconds(request.pulse_length) + " (" + film_compensation.impossible + "), and " +
           electrolytic + gives + ".";
  }
  if (share < kLeakageConcern && e) {
    return "Either will do: " + film_text + " meets " + Seconds(request.pulse_length) + film_gives +
           ", and " + electrolytic + gives + ", its rated leakage taking at " + "most " +
           CNumber(100.0 * share, 2) + " % of the charging current.";
  }
  return "Recommended: " + film_text + " meets " + Seconds(request.pulse_length) + film_gives +
         ", while " + electrolytic + gives +
         (share >= 1.0 ? " and would never end it at its rated leakage."
                       : " and its rated leakage takes up to " + CNumber(100.0 * share, 2) +
                             " % of the charging current.");
}

}  // namespace t555::sim
