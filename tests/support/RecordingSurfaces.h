// The window's images as a session paints them, on recording canvases of the window's sizes.
#pragma once

#include "support/RecordingCanvas.h"
#include "window/Places.h"
#include "window/Session.h"

namespace t555::test {

class RecordingSurfaces : public window::Surfaces {
 public:
  Canvas& Bar() override { return bar; }
  Canvas& Content() override { return content; }
  Canvas& Vout() override { return vout; }

  RecordingCanvas bar{window::kClientWidth, window::kBarHeight};
  RecordingCanvas content{window::kContentWidth, window::kContentHeight};
  RecordingCanvas vout{window::kVoutWidth, window::kVoutHeight};
};

}  // namespace t555::test
