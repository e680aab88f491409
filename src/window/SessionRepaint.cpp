// The window's images painted again as they stand, for a shell whose canvases changed their
// resolution (a zoom, a move to another screen): each page from the state it left.
#include "draw/Design.h"
#include "draw/Pages.h"
#include "window/Session.h"

namespace t555::window {

Effects Session::RepaintAll() {
  Effects effects;
  DrawNavigationBar(surfaces_.Bar(), state_);
  Canvas& content = surfaces_.Content();
  Workspace ws = Work(effects);
  switch (shown_) {
    case ShownPage::Title:
      DrawTitlePage(content, state_);
      break;
    case ShownPage::DesignMenu:
      ShowDesignMenu(content, state_);
      break;
    case ShownPage::ApplicationsMenu:
      ShowApplicationsMenu(content, state_);
      break;
    case ShownPage::DataMenu:
      ShowDataMenu(content, state_);
      break;
    case ShownPage::Help:
      ShowHelpPage(content, state_);
      break;
    case ShownPage::Design:
      RepaintDesignPage(ws);
      break;
    case ShownPage::Application:
      ShowApplicationPage(ws);
      state_.CurrentPage = PageNone;
      break;
    case ShownPage::ComponentNotes:
      ShowComponentNotesPage(content, state_);
      break;
    case ShownPage::Specifications:
      ShowSpecificationsPage(content, state_, draw_);
      break;
  }
  effects.repaint_bar = true;
  effects.repaint_content = true;
  effects.repaint_vout = shown_ == ShownPage::Design;
  return effects;
}

}  // namespace t555::window
