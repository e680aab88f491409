#include "cli/RenderCommand.h"

#include <ostream>
#include <vector>

#include "cli/DesignRun.h"
#include "cli/PictureFile.h"
#include "cli/TextCaptureCanvas.h"
#include "cli/WindowCapture.h"
#include "draw/Pages.h"
#include "draw/Workspace.h"

namespace t555::cli {
namespace {

void PaintOtherPage(const RenderOptions& render, Workspace& ws) {
  DesignState& state = ws.state;
  switch (render.page) {
    case PageId::Title:
      DrawTitlePage(ws.content, state);
      break;
    case PageId::DesignMenu:
      ShowDesignMenu(ws.content, state);
      break;
    case PageId::ApplicationsMenu:
      ShowApplicationsMenu(ws.content, state);
      break;
    case PageId::DataMenu:
      ShowDataMenu(ws.content, state);
      break;
    case PageId::Help:
      ShowHelpPage(ws.content, state);
      break;
    case PageId::Application:
      ShowApplicationsMenu(ws.content, state);
      state.AppNumber = render.app_number;
      ShowApplicationPage(ws);
      state.CurrentPage = PageNone;
      break;
    case PageId::ComponentNotes:
      ShowDataMenu(ws.content, state);
      ShowComponentNotesPage(ws.content, state);
      state.CurrentPage = PageNone;
      break;
    case PageId::Specifications:
      ShowDataMenu(ws.content, state);
      ShowSpecificationsPage(ws.content, state, ws.draw);
      state.CurrentPage = PageNone;
      break;
    case PageId::Design:
      break;
  }
}

}  // namespace

std::string PaintPage(const RenderOptions& render, const DesignOptions& design, DesignState& state,
                      DrawState& draw, Canvas& content, Canvas& vout) {
  content.SetFontName(state.UiFontName);
  vout.SetFontName(state.UiFontName);
  if (render.page == PageId::Design) {
    return RunDesign(state, draw, content, vout, design, design.HasInputs(), render.timer_kind)
        .error;
  }
  std::vector<std::string> messages;
  Workspace ws{state, draw, content, vout,
               [&messages](const std::string& message) { messages.push_back(message); }};
  PaintOtherPage(render, ws);
  return messages.empty() ? std::string() : messages.front();
}

int RunRenderCommand(const CommandLine& line, std::ostream& err) {
  const RenderOptions& render = line.render;
  if (render.window) return CaptureWindow(line, err);
  const auto paint = [&](Canvas& content) {
    DesignState state;
    DrawState draw;
    TextCaptureCanvas vout(kVoutWidth, kVoutHeight);
    const std::string error = PaintPage(render, line.design, state, draw, content, vout);
    if (error.empty()) return 0;
    err << error << '\n';
    return 2;
  };
  return WritePicture(render.out, kContentWidth, kContentHeight, paint, err);
}

}  // namespace t555::cli
