// `timer555-cli render`: one page of the content area as the window paints it, written as PNG
// (the image canvas) or SVG (the vector canvas), or with --window the whole window as PNG.
#pragma once

#include <iosfwd>
#include <string>

#include "cli/Args.h"
#include "core/DesignState.h"
#include "draw/Canvas.h"
#include "draw/DrawState.h"

namespace t555::cli {

// Paints `render.page` on `content` along the window's own way to it (the menu first, then the
// page). Returns the first message the page gave, empty when it was painted.
std::string PaintPage(const RenderOptions& render, const DesignOptions& design, DesignState& state,
                      DrawState& draw, Canvas& content, Canvas& vout);

// Runs the command; needs a QGuiApplication (a QApplication for --window). Returns the exit
// status: 0, or 2 for a refused design input or a file that cannot be written.
int RunRenderCommand(const CommandLine& line, std::ostream& err);

}  // namespace t555::cli
