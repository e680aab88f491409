// The circuit interpreter's drawing state. It carries over from one token to the next and from one
// drawing to the next on purpose: scripts rely on the pen and the symbol fields left by earlier
// tokens. A fresh DrawState{} is all zero.
#pragma once

#include <cstdint>

namespace t555 {

struct DrawState {
  std::int32_t GridX = 0;  // pixels per script column: rectangle width div 70
  std::int32_t GridY = 0;  // pixels per script row: rectangle height div 33
  std::int32_t OriginX = 0;
  std::int32_t OriginY = 0;
  std::int32_t PenX = 0;
  std::int32_t PenY = 0;
  std::uint8_t SymAxis = 0;  // 0 vertical, 1 horizontal
  std::uint8_t SymDir = 0;   // 0 left, 1 right, 2 up, 3 down
  std::uint8_t SymSide = 0;  // 0 left, 1 right, 2 up, 3 down
  std::int32_t SymNumber = 0;
  std::uint8_t OpAmpFacing = 0;  // 0 left, 1 right
  std::uint8_t OpAmpPlus = 0;    // 0 plus on the upper input, 1 on the lower
  std::uint8_t OpAmpAnchor = 0;  // 0 pen at the upper input, 1 at the lower
  std::int32_t FeedbackNumber = 0;
  std::uint8_t TransistorType = 0;  // 0 NPN, 1 PNP
};

}  // namespace t555
