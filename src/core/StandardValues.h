// The standard resistor series E12, E24 and E96 across decades: the values around an exact
// resistance, and the one nearest to it.
#pragma once

#include <string_view>
#include <vector>

namespace t555 {

enum class Series { E12, E24, E96 };
inline constexpr Series kAllSeries[] = {Series::E12, Series::E24, Series::E96};
std::string_view SeriesName(Series series);

// The values of `series` around `exact` (ohms, positive) in ascending order: `count` at or below
// it and `count` above it, across decade boundaries. Empty for a value that is not positive and
// finite.
std::vector<double> StandardNeighbours(Series series, double exact, int count);

// The value of `series` nearest to `exact` on a logarithmic scale (the smaller ratio wins); 0 for
// a value that is not positive and finite.
double NearestStandard(Series series, double exact);

}  // namespace t555
