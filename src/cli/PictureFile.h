// Pictures painted on a canvas, written as PNG (the image canvas) or SVG (the vector canvas) by
// the file name's extension.
#pragma once

#include <QImage>
#include <QString>
#include <ostream>
#include <string>

#include "cli/OutputFile.h"
#include "render/ImageCanvas.h"
#include "render/SvgCanvas.h"

namespace t555::cli {

inline bool IsSvg(const std::string& path) {
  return QString::fromStdString(path).endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
}

// `paint(canvas)` returns 0 or the exit status that ends the command before the file is written.
template <typename Paint>
int WritePicture(const std::string& path, int width, int height, Paint paint, std::ostream& err) {
  if (IsSvg(path)) {
    SvgCanvas canvas(width, height);
    if (const int status = paint(canvas); status != 0) return status;
    return WriteOutputFile(path, canvas.Document(), err);
  }
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  ImageCanvas canvas(image);
  if (const int status = paint(canvas); status != 0) return status;
  return WritePngFile(path, image, err);
}

}  // namespace t555::cli
