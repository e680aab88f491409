#include "core/Scale.h"

#include <cmath>

namespace t555 {

int ScaleTrunc(int n, double scale) {
  // long double is the x86-64 80-bit format: a 64-bit mantissa, as the layout needs. (In
  // WebAssembly it is a 128-bit quad, which holds the product exactly: it truncates the same.)
  const long double product = static_cast<long double>(n) * static_cast<long double>(scale);
  return static_cast<int>(product);
}

int RoundHalfAway(double x) {
  return static_cast<int>(std::round(x));
}

}  // namespace t555
