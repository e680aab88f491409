// The files the tool writes (pictures, netlists, parts lists, text boxes): each whole or not at
// all, and a failure told with its cause.
#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace t555::cli {

// 0 when `bytes` are in `path`; else the message "timer555-cli: cannot write 'PATH': WHY" on
// `err` and 2.
int WriteOutputFile(const std::string& path, std::string_view bytes, std::ostream& err);

// The image as a PNG file holds it; nothing when the encoder failed.
std::optional<QByteArray> PngBytes(const QImage& image);

// WriteOutputFile of the image's PNG.
int WritePngFile(const std::string& path, const QImage& image, std::ostream& err);

}  // namespace t555::cli
