// Where the main window's controls lie: the layout is designed on a 542 x 292 client area and
// shown at 120 %. Both shells place the input panel's controls from this table.
#pragma once

#include "core/Geometry.h"
#include "core/Scale.h"

namespace t555::window {

inline constexpr int kDesignClientWidth = 542;
inline constexpr int kDesignClientHeight = 292;

// nearest(v x 120 / 100), halves away from zero (12 v is even, so there are none).
constexpr int Scale120(int v) {
  return v >= 0 ? (v * 12 + 5) / 10 : -((-v * 12 + 5) / 10);
}

// A control's place in design units, relative to its parent, and the same place after the 120 %
// scaling: edges scale, sizes follow from the scaled far edges.
struct DesignPlace {
  int left;
  int top;
  int width;
  int height;
  constexpr Rect Scaled() const {
    return Rect{Scale120(left), Scale120(top), Scale120(left + width), Scale120(top + height)};
  }
};

// clang-format off
inline constexpr DesignPlace kGB1    {326,  47, 194, 111};  // "Enter:"
inline constexpr DesignPlace kGB2    {326, 161, 194,  47};  // "Adjust:"
inline constexpr DesignPlace kGB3    {326, 211, 194,  73};  // "Vout"
inline constexpr DesignPlace kLabel1 { 14,  23,   0,   0};  // "Frequency" / "Pulse length"
inline constexpr DesignPlace kLabel2 { 14,  52,   0,   0};  // "Duty Cycle"
inline constexpr DesignPlace kLabel3 {161,  52,   0,   0};  // "%"
inline constexpr DesignPlace kLabel4 {161,  23,   0,   0};  // "Hz" / "sec"
inline constexpr DesignPlace kImage3 { 75,  79,  80,  19};  // the Calculate face
inline constexpr DesignPlace kEdit1  { 93,  19,  62,  24};
inline constexpr DesignPlace kEdit2  { 93,  48,  62,  24};
inline constexpr DesignPlace kImage4 {122,  18,  51,  19};  // the arrow picture
inline constexpr DesignPlace kRB1    { 14,  21,  35,  19};  // "C1"
inline constexpr DesignPlace kRB2    { 54,  21,  59,  19};  // "Timer"
inline constexpr DesignPlace kImage5 { 11,  21, 169,  48};  // the Vout panel
// clang-format on

// An edit's place: 21 design units high, truncated at the scale (its place's height is not used).
inline Rect ScaledEdit(const DesignPlace& place) {
  Rect r = place.Scaled();
  r.Bottom = r.Top + ScaleTrunc(21);
  return r;
}

}  // namespace t555::window
