#include "cli/RenderCommand.h"

#include <ostream>
#include <string>

#include "cli/PictureFile.h"
#include "report/DesignRun.h"
#include "report/TextCaptureCanvas.h"
#include "window/Places.h"
#include "window/Session.h"

namespace t555::cli {

std::string PaintPage(const RenderOptions& render, const DesignOptions& design, Canvas& content,
                      Canvas& vout) {
  const std::string face = DesignState().UiFontName;
  content.SetFontName(face);
  vout.SetFontName(face);
  ToolSurfaces surfaces(content, vout);
  window::Session session(surfaces);
  if (render.page == PageId::Design) {
    return RunDesign(session, design, design.HasInputs(), render.timer_kind).error;
  }
  const window::Effects created = session.Create();
  const window::Effects opened = session.Open({render.page, design.mode, render.app_number});
  for (const window::Effects* effects : {&created, &opened}) {
    if (!effects->messages.empty()) return effects->messages.front();
  }
  return {};
}

int RunRenderCommand(const CommandLine& line, std::ostream& err) {
  const RenderOptions& render = line.render;
  const auto paint = [&](Canvas& content) {
    TextCaptureCanvas vout(window::kVoutWidth, window::kVoutHeight);
    const std::string error = PaintPage(render, line.design, content, vout);
    if (error.empty()) return 0;
    err << error << '\n';
    return 2;
  };
  return WritePicture(render.out, window::kContentWidth, window::kContentHeight, paint, err);
}

}  // namespace t555::cli
