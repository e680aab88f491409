// Drives the window's session the way a user does who picks a mode on the design menu, types the
// inputs, presses Calculate and then types component values into the value dialog.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/CapacitorStep.h"
#include "core/DesignState.h"
#include "core/StandardChoice.h"
#include "draw/Canvas.h"
#include "draw/Design.h"
#include "report/DesignOptions.h"
#include "report/TextCaptureCanvas.h"
#include "window/Session.h"

namespace t555::cli {

inline constexpr const char* kNotStandardC1 =
    "C1 must be a standard value (100, 120, ... 820 per decade).";

// Sets C1 and its step as the C1 arrows leave them after stepping there.
void StartFromCapacitor(DesignState& state, CapStep step);

// Why the value dialog cannot be opened on the setting's component: it opens only on a component
// the schematic drew, where its pointer appears (see window::PointOnPart). Empty when it can.
std::string CheckDrawn(const DesignState& state, const ComponentSetting& setting);

struct DesignRun {
  std::string error;  // the first message the design gave; empty when it went through
  DesignPageView page;
  bool calculated = false;
  DesignTarget target;  // what the validated inputs asked for
  // The components as calculated, before any typed value replaced them.
  double calc_c1 = 0.0;
  double calc_r1 = 0.0;
  double calc_r2 = 0.0;
  bool ok() const { return error.empty(); }
};

// The canvases a session of the tool paints on: the caller's content area and Vout panel, and a
// navigation bar that keeps only texts. The content area and the panel may change between uses.
class ToolSurfaces : public window::Surfaces {
 public:
  ToolSurfaces();  // to be given its canvases by Use before the session paints
  ToolSurfaces(Canvas& content, Canvas& vout) : ToolSurfaces() { Use(content, vout); }
  void Use(Canvas& content, Canvas& vout) {
    content_ = &content;
    vout_ = &vout;
  }
  Canvas& Bar() override { return bar_; }
  Canvas& Content() override { return *content_; }
  Canvas& Vout() override { return *vout_; }

 private:
  TextCaptureCanvas bar_{window::kClientWidth, window::kBarHeight};
  Canvas* content_ = nullptr;
  Canvas* vout_ = nullptr;
};

// On a new session: creates it, opens the design page of options.mode (1..4) through the design
// menu (with `timer_kind` as the drawn timer when given), starts from options.c1 when given and
// types the inputs into the two fields; with `calculate` it then presses Calculate and applies
// options.settings in order, each pressing its part on the schematic and answering the value
// dialog.
DesignRun RunDesign(window::Session& session, const DesignOptions& options, bool calculate,
                    std::optional<int> timer_kind = std::nullopt);

// Calculates designs as RunDesign does, each from a copy of its mode's session as the design menu
// opened the page the first time, so that a batch paints each bare page once. The pages are
// painted on canvases that keep nothing of it but texts, so the session is all that carries over.
class DesignPages {
 public:
  DesignPages() = default;
  DesignPages(const DesignPages&) = delete;
  DesignPages& operator=(const DesignPages&) = delete;

  // Leaves the design's state in `state`.
  DesignRun Run(DesignState& state, Canvas& content, Canvas& vout, const DesignOptions& options);

 private:
  struct OpenedPage {
    window::Session session;
    DesignRun run;  // the page's view
    std::vector<std::string> messages;
  };
  ToolSurfaces surfaces_;  // the sessions' canvases: the call's own while it runs
  std::array<std::optional<OpenedPage>, 5> pages_;  // by mode, 1..4
};

}  // namespace t555::cli
