// Pictures painted on a canvas, written as PNG (the image canvas) or SVG (the vector canvas) by
// the file name's extension.
#pragma once

#include <QImage>
#include <QString>
#include <fstream>
#include <ostream>
#include <string>

#include "render/ImageCanvas.h"
#include "render/SvgCanvas.h"

namespace t555::cli {

inline bool IsSvg(const std::string& path) {
  return QString::fromStdString(path).endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
}

// `paint(canvas)` returns 0 or the exit status that ends the command before the file is written.
template <typename Paint>
int WritePicture(const std::string& path, int width, int height, Paint paint, std::ostream& err) {
  int status = 0;
  bool written = false;
  if (IsSvg(path)) {
    SvgCanvas canvas(width, height);
    status = paint(canvas);
    if (status != 0) return status;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << canvas.Document();
    file.close();
    written = static_cast<bool>(file);
  } else {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    ImageCanvas canvas(image);
    status = paint(canvas);
    if (status != 0) return status;
    written = image.save(QString::fromStdString(path), "PNG");
  }
  if (!written) {
    err << "timer555-cli: cannot write '" << path << "'\n";
    return 2;
  }
  return 0;
}

}  // namespace t555::cli
