// The buildable choice for a one-shot whose C1 is an electrolytic: the largest film capacitor
// (10 uF) with the resistor that meets the request, on the chosen part where its threshold current
// allows that resistor, else on the default CMOS part, and the one sentence that says which of the
// two is recommended and why once both are simulated.
#pragma once

#include <optional>
#include <string>

#include "sim/Compensation.h"
#include "sim/Simulation.h"

namespace t555::sim {

// The largest film capacitor.
inline constexpr double kLargestFilm = 10e-6;

// The film circuit to offer beside `request` (its R1 from the formulas, to be compensated), or
// none: not a one-shot, C1 no electrolytic, or no part can charge 10 uF through the resistor.
std::optional<SimRequest> FilmAlternativeFor(const SimRequest& request);

// Which is recommended and why: `request` on its electrolytic as `electrolytic_result` gave it, the
// film circuit `film` as its compensation `film_compensation` met the request (or not).
std::string FilmRecommendation(const SimRequest& request, const SimResult& electrolytic_result,
                               const SimRequest& film, const Compensation& film_compensation);

}  // namespace t555::sim
