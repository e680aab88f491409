// The user-interface scale and the integer arithmetic built on it.
#pragma once

namespace t555 {

// The layout is designed at 100 % and shown at 120 %. The double nearest 1.2 lies just below it.
inline constexpr double kScaleFactor = 1.2;

// Trunc(n x scale) with the product formed in extended precision: with the double just below 1.2,
// 10 gives 11 and 20 gives 23, where plain double arithmetic would round up to 12 and 24.
int ScaleTrunc(int n, double scale = kScaleFactor);

// Integer division truncating toward zero, as the layout arithmetic uses it everywhere ("div").
constexpr int Div(int a, int b) {
  return a / b;
}

// Nearest integer, halves away from zero.
int RoundHalfAway(double x);

}  // namespace t555
