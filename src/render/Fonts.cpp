/*
 * Chooses an available family for a face name and builds a Qt font from it, sized in pixels.
 * ResolveFamily tries the name itself, then its substitute, then the system font; ToQFont converts
 * the height and applies the substitute's stretch. The answers are kept in static caches for the
 * rest of the run.
 */
#include "render/Fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <cmath>

#include "raster/Faces.h"

namespace t555 {
namespace {

// The stretch applies only when the family in use is the substitute itself; otherwise 100, Qt's
// normal width, is returned.
int StretchFor(std::string_view face, const QString& family) {
  const FaceSubstitute* s = SubstituteFor(face);
  if (s != nullptr && family.compare(QLatin1String(s->fallback), Qt::CaseInsensitive) == 0) {
    return s->stretch;
  }
  return 100;
}

bool HasFamily(const QString& family) {
  // Read once, so families installed after the first call are not noticed.
  static const QStringList families = QFontDatabase::families();
  return families.contains(family, Qt::CaseInsensitive);
}

// Cell height per pixel of character height, measured once per family.
double CellRatio(const QString& family) {
  static QHash<QString, double> cache;
  auto it = cache.find(family);
  if (it != cache.end()) return *it;
  QFont f(family);
  // Metrics are whole pixels, so a large size keeps two decimals: a height of 120 gives 1.2.
  f.setPixelSize(100);
  const double ratio = QFontMetrics(f).height() / 100.0;
  // ToQFont divides by this, so it must never be zero.
  cache.insert(family, ratio > 0 ? ratio : 1.0);
  return cache.value(family);
}

}  // namespace

QString ResolveFamily(std::string_view face) {
  const QString name = QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
  static QHash<QString, QString> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return *it;
  QString resolved;
  if (HasFamily(name)) {
    resolved = name;
  } else {
    const FaceSubstitute* s = SubstituteFor(face);
    if (s != nullptr && HasFamily(QLatin1String(s->fallback)))
      resolved = QLatin1String(s->fallback);
    if (resolved.isEmpty())
      resolved = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  }
  cache.insert(name, resolved);
  return resolved;
}

QFont ToQFont(const Font& font) {
  const QString family = ResolveFamily(font.name);
  QFont f(family);
  int pixels = font.height < 0 ? -font.height : font.height;
  if (font.height > 0) {
    // A cell of 24 at ratio 1.2 becomes 20 pixels.
    pixels = static_cast<int>(std::lround(font.height / CellRatio(family)));
  }
  // Qt accepts only sizes above zero, so a height of 0 becomes 1.
  f.setPixelSize(pixels < 1 ? 1 : pixels);
  f.setBold((font.style & kStyleBold) != 0);
  f.setUnderline((font.style & kStyleUnderline) != 0);
  const int stretch = StretchFor(font.name, family);
  if (stretch != 100) f.setStretch(stretch);
  f.setStyleStrategy(QFont::PreferDefault);
  f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

QFont WidgetFont(std::string_view face, int points, bool bold) {
  Font f;
  f.name = std::string(face);
  // The minus sign asks for character height, bypassing the cell ratio: 9 points give -12.
  f.height = -MulDiv(points, 96, 72);
  f.style = bold ? kStyleBold : kStyleNone;
  return ToQFont(f);
}

}  // namespace t555
