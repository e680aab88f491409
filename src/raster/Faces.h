// The faces the program names and what stands in for them where they are missing: "Comic Sans MS"
// falls back to Comic Neue and "Technical" to osifont, then to the default sans face. The desktop's
// fonts and the browser's glyphs read the same table.
#pragma once

#include <span>
#include <string_view>

namespace t555 {

// A stand-in face and how much narrower it is drawn so that texts take about the room the named
// face takes (osifont runs wider than the narrow technical lettering the layout was made for).
struct FaceSubstitute {
  const char* face;
  const char* fallback;
  int stretch;  // percent
};

std::span<const FaceSubstitute> FaceSubstitutes();

// The substitute for `face` (compared without regard to case), or nullptr.
const FaceSubstitute* SubstituteFor(std::string_view face);

}  // namespace t555
