// `timer555-cli render`: one page of the content area as the window paints it, written as PNG
// (the image canvas) or SVG (the vector canvas).
#pragma once

#include <iosfwd>
#include <string>

#include "cli/Args.h"
#include "draw/Canvas.h"

namespace t555::cli {

// Paints `render.page` on `content` along the window's own way to it: a session created, the
// navigation word and the menu's entry clicked, the design typed and calculated. Returns the first
// message the page gave, empty when it was painted.
std::string PaintPage(const RenderOptions& render, const DesignOptions& design, Canvas& content,
                      Canvas& vout);

// Runs the command but for --window (see WindowCapture.h); needs a QGuiApplication. Returns the
// exit status: 0, or 2 for a refused design input or a file that cannot be written.
int RunRenderCommand(const CommandLine& line, std::ostream& err);

}  // namespace t555::cli
