#include "sim/native/FilmAlternative.h"

#include "sim/native/Drive.h"

namespace t555::sim {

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
  c.sentence = FilmRecommendation(request, c.electrolytic_result, film, c.film);
  return c;
}

}  // namespace t555::sim
