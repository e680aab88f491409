#include "cli/OutputFile.h"

#include <QBuffer>

#include "core/FileWrite.h"
#include "core/ShownText.h"

namespace t555::cli {
namespace {

void CannotWrite(const std::string& path, std::string_view why, std::ostream& err) {
  err << "timer555-cli: cannot write '" << ShownText(path) << "': " << why << '\n';
}

}  // namespace

int WriteOutputFile(const std::string& path, std::string_view bytes, std::ostream& err) {
  const std::string why = WriteFileWhole(path, bytes);
  if (why.empty()) return 0;
  CannotWrite(path, why, err);
  return 2;
}

std::optional<QByteArray> PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return std::nullopt;
  return bytes;
}

int WritePngFile(const std::string& path, const QImage& image, std::ostream& err) {
  const std::optional<QByteArray> png = PngBytes(image);
  if (!png) {
    CannotWrite(path, "the PNG encoder failed", err);
    return 2;
  }
  return WriteOutputFile(
      path, std::string_view(png->constData(), static_cast<std::size_t>(png->size())), err);
}

}  // namespace t555::cli
