// The buildable choice for a one-shot whose C1 is an electrolytic: the largest film capacitor
// (10 uF) with the resistor that meets the request, on the chosen part where its threshold current
// allows that resistor, else on the default CMOS part; both circuits simulated and one sentence
// that says which is recommended and why.
#pragma once

#include <optional>
#include <string>

#include "sim/Compensation.h"
#include "sim/Run.h"
#include "sim/Simulation.h"

namespace t555::sim {

// The largest film capacitor.
inline constexpr double kLargestFilm = 10e-6;

// The film circuit to offer beside `request` (its R1 from the formulas, to be compensated), or
// none: not a one-shot, C1 no electrolytic, or no part can charge 10 uF through the resistor.
std::optional<SimRequest> FilmAlternativeFor(const SimRequest& request);

struct FilmComparison {
  RunStatus status = RunStatus::Failed;
  std::string message;      // the failed run's sentence when not ok
  SimRequest electrolytic;  // the design as built on its electrolytic, with its leakage
  SimResult electrolytic_result;
  Compensation film;  // the film circuit, R1 compensated to meet the request
  SimRequest film_request;
  std::string sentence;  // which is recommended and why
  bool ok() const { return status == RunStatus::Ok; }
};

// Simulates the design on its electrolytic and the film alternative `film` (from
// FilmAlternativeFor) and words the recommendation.
FilmComparison CompareFilmAlternative(const SimRequest& request, const SimRequest& film,
                                      const RunOptions& options = {});

}  // namespace t555::sim
