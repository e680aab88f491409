// Integer pixel geometry shared by every part of the program.
#pragma once

#include <cstdint>

namespace t555 {

struct Point {
  int x = 0;
  int y = 0;
  friend constexpr bool operator==(Point, Point) = default;
};

// Left, Top, Right, Bottom in pixels of the image the rectangle belongs to.
struct Rect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  friend constexpr bool operator==(const Rect&, const Rect&) = default;

  // Hit tests count the edges as inside.
  constexpr bool Contains(int x, int y) const {
    return Left <= x && x <= Right && Top <= y && y <= Bottom;
  }
};

}  // namespace t555
