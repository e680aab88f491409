// `render --window`: the whole window, navigation bar and input panel included, taken from the
// real widgets after clicking and typing the way a user reaches the page.
#pragma once

#include <QGuiApplication>
#include <iosfwd>
#include <memory>

#include "cli/Args.h"

namespace t555::cli {

// The application object the window's widgets need; the rest of the tool needs only a
// QGuiApplication.
std::unique_ptr<QGuiApplication> WidgetsApplication(int& argc, char** argv);

// Needs the WidgetsApplication. Returns the exit status: 0, or 2 for a refused design input or a
// file that cannot be written.
int CaptureWindow(const CommandLine& line, std::ostream& err);

}  // namespace t555::cli
