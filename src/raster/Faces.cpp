#include "raster/Faces.h"

#include <algorithm>
#include <cctype>

namespace t555 {
namespace {

constexpr FaceSubstitute kSubstitutes[] = {
    {"Comic Sans MS", "Comic Neue", 100},
    {"Technical", "osifont", 84},
};

bool SameName(std::string_view a, std::string_view b) {
  // libc++ 13 of the web build has no std::ranges::equal.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // A plain char may be negative, which std::tolower does not accept, hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::span<const FaceSubstitute> FaceSubstitutes() {
  return kSubstitutes;
}

const FaceSubstitute* SubstituteFor(std::string_view face) {
  for (const FaceSubstitute& s : kSubstitutes) {
    // Only whole names match: "technical" finds osifont, "Technical Bold" gives nullptr.
    if (SameName(face, s.face)) return &s;
  }
  return nullptr;
}

}  // namespace t555
