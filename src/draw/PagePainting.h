// Small pieces of painting that several pages share: the white page, the blue dotted rules and
// the centring of a text between two edges.
#pragma once

#include "draw/Canvas.h"

namespace t555 {

// Fills the whole surface white with the brush, which stays white for the texts that follow.
void FillWhite(Canvas& canvas);

// Dotted rules: single pixels at the odd coordinates from `first` to `last` inclusive, clipped
// to the surface, so a dotted rule never touches row 0 or column 0.
void DottedColumn(Canvas& canvas, int x, int first, int last, Color color);
void DottedRow(Canvas& canvas, int y, int first, int last, Color color);

// The left edge of a text `width` pixels wide centred between `left` and `right`.
constexpr int CentredIn(int left, int right, int width) {
  return left + ((right - left) - width) / 2;
}

}  // namespace t555
