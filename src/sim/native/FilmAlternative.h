// The film alternative of an electrolytic one-shot (FilmAlternative.h), both circuits simulated
// through ngspice in a child process.
#pragma once

#include <string>

#include "sim/FilmAlternative.h"
#include "sim/Run.h"

namespace t555::sim {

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
