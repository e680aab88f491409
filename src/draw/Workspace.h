// What the design engine and the page painters work on: the shared state, the interpreter's
// drawing state, the content area (650 x 308 in the window) and the Vout panel, and the one way
// to tell the user about a refused input or a failed calculation.
#pragma once

#include <functional>
#include <string>

#include "core/DesignState.h"
#include "draw/Canvas.h"
#include "draw/DrawState.h"

namespace t555 {

// Shows one error message ("Frequency not entered.") to the user. The window shows a modal box;
// tests and the command-line tool collect the messages.
using ErrorFn = std::function<void(const std::string& message)>;

struct Workspace {
  DesignState& state;
  DrawState& draw;
  Canvas& content;  // the content area every page is painted on
  Canvas& vout;     // the output waveform panel
  ErrorFn report;
};

}  // namespace t555
