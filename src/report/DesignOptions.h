// A design request as the design page's inputs hold it: the mode, the typed figures, C1, the
// component value dialogs and the tolerances. The command line, a batch line and the browser's
// design module all fill one in.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Tolerance.h"
#include "report/BoardParts.h"
#include "window/DesignLink.h"

namespace t555::cli {

// One component value dialog: which component ("c1", "r1", "r2") and the typed text.
struct ComponentSetting {
  std::string name;
  std::string text;
};

// What `design` and `simulate` write for a board (--kicad, --footprints, --timer).
struct HandOffArgs {
  std::string schematic;  // --kicad FILE.kicad_sch; empty for none
  report::FootprintStyle footprints = report::FootprintStyle::ThroughHole;
  bool footprints_given = false;
  std::optional<int> timer_kind;  // --timer: 0, 2 or 3
};

struct DesignOptions {
  int mode = 0;  // 1..4
  std::optional<std::string> frequency;
  std::optional<std::string> duty;
  std::optional<std::string> pulse;
  std::optional<double> c1;  // farads, as typed; whether it is a standard value is checked later
  std::vector<ComponentSetting> settings;
  Tolerances tolerances;
  bool json = false;
  // Requests read one per line from this file ("-": standard input) instead of the options.
  std::optional<std::string> batch;
  // The design of a page's link (--link) in place of every other design option.
  std::optional<window::DesignLink> link;
  HandOffArgs hand_off;  // --kicad, --footprints, --timer

  // Any input given: the design is calculated, not only drawn.
  bool HasInputs() const { return frequency || duty || pulse || !settings.empty(); }
};

}  // namespace t555::cli
