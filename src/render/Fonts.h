// Maps the faces the program names to what the machine has: "Comic Sans MS" falls back to Comic
// Neue and "Technical" to osifont, then to the default sans face. Sizes are pixel sizes, so nothing
// changes with the screen's resolution.
#pragma once

#include <QFont>
#include <QString>
#include <string_view>

#include "draw/Canvas.h"

namespace t555 {

QString ResolveFamily(std::string_view face);
// The Qt font for a canvas font: a negative height is the character height in pixels, a positive
// one the whole cell.
QFont ToQFont(const Font& font);
// A widget font of `points` at 96 pixels per inch in `face`.
QFont WidgetFont(std::string_view face, int points, bool bold = false);

}  // namespace t555
