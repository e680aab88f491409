#include "core/StandardValues.h"

#include <cmath>
#include <iterator>
#include <span>

namespace t555 {
namespace {

// clang-format off
constexpr int kE12[] = {10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
constexpr int kE24[] = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                        33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};
constexpr int kE96[] = {100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130,
                        133, 137, 140, 143, 147, 150, 154, 158, 162, 165, 169, 174,
                        178, 182, 187, 191, 196, 200, 205, 210, 215, 221, 226, 232,
                        237, 243, 249, 255, 261, 267, 274, 280, 287, 294, 301, 309,
                        316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412,
                        422, 432, 442, 453, 464, 475, 487, 499, 511, 523, 536, 549,
                        562, 576, 590, 604, 619, 634, 649, 665, 681, 698, 715, 732,
                        750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};
// clang-format on

struct SeriesTable {
  std::string_view name;
  std::span<const int> mantissas;
  int unit;  // the mantissa of 1.0
};

const SeriesTable& TableOf(Series series) {
  static const SeriesTable kTables[] = {
      {"E12", kE12, 10},
      {"E24", kE24, 10},
      {"E96", kE96, 100},
  };
  return kTables[static_cast<int>(series)];
}

// 10^k, exact for every k a resistor's decade takes (doubles hold 10^0 to 10^22 exactly).
double WholePowerOfTen(long k) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (k < static_cast<long>(std::size(kPowers))) return kPowers[k];
  return std::pow(10.0, static_cast<double>(k));
}

// The n-th value of the series counted across decades: n = 0 is 1 ohm, n = size is 10 ohms.
// Whole powers of ten are multiplied or divided exactly so that 6.8 K reads 6800, not 6799.999.
double ValueAt(const SeriesTable& table, long n) {
  const long size = static_cast<long>(table.mantissas.size());
  const long decade = n >= 0 ? n / size : -((-n + size - 1) / size);
  const double mantissa = table.mantissas[static_cast<std::size_t>(n - decade * size)];
  const double power = WholePowerOfTen(std::abs(decade));
  return decade >= 0 ? mantissa * power / table.unit : mantissa / (table.unit * power);
}

}  // namespace

std::string_view SeriesName(Series series) {
  return TableOf(series).name;
}

std::vector<double> StandardNeighbours(Series series, double exact, int count) {
  if (!(exact > 0.0) || !std::isfinite(exact)) return {};
  const SeriesTable& table = TableOf(series);
  const long size = static_cast<long>(table.mantissas.size());
  // The series are spaced almost evenly on a logarithmic scale: start from where `exact` would
  // stand on that scale, then settle on the last value at or below it.
  long n = static_cast<long>(std::floor(std::log10(exact) * static_cast<double>(size)));
  while (ValueAt(table, n) > exact) --n;
  while (ValueAt(table, n + 1) <= exact) ++n;
  std::vector<double> values;
  for (long k = n - count + 1; k <= n + count; ++k) values.push_back(ValueAt(table, k));
  return values;
}

double NearestStandard(Series series, double exact) {
  const std::vector<double> around = StandardNeighbours(series, exact, 1);
  if (around.size() != 2) return 0.0;
  return exact / around[0] <= around[1] / exact ? around[0] : around[1];
}

}  // namespace t555
