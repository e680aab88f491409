/*
 * Paints the white page background and the dotted rules. Both rules drop a line lying off the
 * canvas, then cut its far end to the last pixel and step by two from an odd start.
 */
#include "draw/PagePainting.h"

#include <algorithm>

namespace t555 {
namespace {

// The first odd coordinate at or after `first`, never below 1.
int FirstOdd(int first) {
  // Clamping first keeps the remainder non-negative: -3 gives 1, 4 gives 5.
  const int start = std::max(first, 1);
  return start % 2 == 1 ? start : start + 1;
}

}  // namespace

void FillWhite(Canvas& canvas) {
  canvas.SetBrushColor(kWhite);
  canvas.FillRect(canvas.ClipRect());
}

void DottedColumn(Canvas& canvas, int x, int first, int last, Color color) {
  if (x < 0 || x >= canvas.Width()) return;
  const int end = std::min(last, canvas.Height() - 1);
  for (int y = FirstOdd(first); y <= end; y += 2) canvas.SetPixel(x, y, color);
}

void DottedRow(Canvas& canvas, int y, int first, int last, Color color) {
  if (y < 0 || y >= canvas.Height()) return;
  const int end = std::min(last, canvas.Width() - 1);
  for (int x = FirstOdd(first); x <= end; x += 2) canvas.SetPixel(x, y, color);
}

}  // namespace t555
