#include "report/LinkDesign.h"

#include "core/Engineering.h"
#include "core/Timing.h"
#include "window/Session.h"

namespace t555::cli {
namespace {

// What the link's fields asked for, as Calculate read them.
DesignTarget TargetOf(const window::DesignLink& link) {
  DesignTarget target{link.mode, 0.0, 0.0, 0.0};
  if (link.mode == ModeMonostable) {
    target.pulse_length = ParseNumber(link.field1);
  } else {
    target.frequency = ParseNumber(link.field1);
    target.duty_cycle = link.mode == ModeAstable50 ? 0.5 : ParseNumber(link.field2) / 100.0;
  }
  return target;
}

}  // namespace

DesignRun RunLinkDesign(window::Session& session, const window::DesignLink& link) {
  session.Create();
  const window::Effects effects = session.OpenLink(link);
  const DesignState& state = session.State();
  DesignRun run;
  run.page = DesignPageFor(link.mode);
  if (!effects.messages.empty()) {
    run.error = effects.messages.front();
  } else if (!state.DesignCalculated) {
    run.error = kLinkNotCalculated;
  } else {
    run.calculated = true;
    run.target = TargetOf(link);
    run.calc_c1 = state.C1Calc;
    run.calc_r1 = state.R1Calc;
    run.calc_r2 = state.R2Calc;
  }
  return run;
}

}  // namespace t555::cli
