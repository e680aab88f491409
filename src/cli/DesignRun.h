// Drives the design engine the way the window does when a user picks a mode on the design menu,
// types the inputs, presses Calculate and then types component values into the value dialog.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cli/Args.h"
#include "cli/CapacitorStep.h"
#include "cli/StandardValues.h"
#include "core/DesignState.h"
#include "draw/Canvas.h"
#include "draw/Design.h"
#include "draw/DrawState.h"

namespace t555::cli {

// The window's images: the content area and the Vout panel.
inline constexpr int kContentWidth = 650;
inline constexpr int kContentHeight = 308;
inline constexpr int kVoutWidth = 203;
inline constexpr int kVoutHeight = 58;

inline constexpr const char* kNotStandardC1 =
    "C1 must be a standard value (100, 120, ... 820 per decade).";

// Sets C1 and its step as the C1 arrows leave them after stepping there.
void StartFromCapacitor(DesignState& state, CapStep step);

// Where the schematic drew component `name` ("c1", "r1", "r2"): where its pointer appears.
const Rect& HitRectOf(const DesignState& state, const std::string& name);

// Why the value dialog cannot be opened on the setting's component: it opens only on a component
// the schematic drew, where its pointer appears. Empty when it can.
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

// Shows the design menu and the design page of options.mode on `content` (with `timer_kind` as
// the drawn timer when given), starts from options.c1 when given and types the inputs into the
// two fields; with `calculate` it then presses Calculate and applies options.settings in order.
DesignRun RunDesign(DesignState& state, DrawState& draw, Canvas& content, Canvas& vout,
                    const DesignOptions& options, bool calculate,
                    std::optional<int> timer_kind = std::nullopt);

// Calculates designs as RunDesign does, each from a copy of its mode's page as the design menu
// opened it the first time, so that a batch paints each bare page once. The pages are painted on
// canvases that keep nothing of it but texts, so the state is all that carries over.
class DesignPages {
 public:
  DesignRun Run(DesignState& state, DrawState& draw, Canvas& content, Canvas& vout,
                const DesignOptions& options);

 private:
  struct OpenedPage {
    DesignState state;
    DrawState draw;
    DesignRun run;  // the page's view
    std::vector<std::string> messages;
  };
  std::array<std::optional<OpenedPage>, 5> pages_;  // by mode, 1..4
};

}  // namespace t555::cli
