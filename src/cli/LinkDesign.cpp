#include "cli/LinkDesign.h"

#include "cli/TextCaptureCanvas.h"
#include "core/Engineering.h"
#include "core/Timing.h"
#include "window/Session.h"

namespace t555::cli {
namespace {

// The navigation bar's height in the 350-pixel client area.
constexpr int kBarHeight = 42;

class LinkSurfaces : public window::Surfaces {
 public:
  LinkSurfaces(Canvas& content, Canvas& vout) : content_(content), vout_(vout) {}
  Canvas& Bar() override { return bar_; }
  Canvas& Content() override { return content_; }
  Canvas& Vout() override { return vout_; }

 private:
  TextCaptureCanvas bar_{kContentWidth, kBarHeight};
  Canvas& content_;
  Canvas& vout_;
};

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

DesignRun RunLinkDesign(DesignState& state, DrawState& draw, Canvas& content, Canvas& vout,
                        const window::DesignLink& link) {
  LinkSurfaces surfaces(content, vout);
  window::Session session(surfaces);
  session.Create();
  const window::Effects effects = session.OpenLink(link);
  state = session.State();
  draw = session.Draw();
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
