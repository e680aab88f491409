#include "report/TextCaptureCanvas.h"

namespace t555::cli {

std::optional<std::string> TextCaptureCanvas::TextStartingWith(std::string_view prefix) const {
  for (auto it = texts_.rbegin(); it != texts_.rend(); ++it) {
    if (it->rfind(prefix, 0) == 0) return *it;
  }
  return std::nullopt;
}

void TextCaptureCanvas::DoFillRect(const Rect& r) {
  if (r.Left <= 0 && r.Top <= 0 && r.Right >= width_ && r.Bottom >= height_) texts_.clear();
}

}  // namespace t555::cli
