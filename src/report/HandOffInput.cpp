#include "report/HandOffInput.h"

#include <cmath>

#include "core/Timing.h"

namespace t555::report {
namespace {

bool Usable(double value) {
  return std::isfinite(value) && value > 0.0;
}

}  // namespace

std::optional<FootprintStyle> ParseFootprintStyle(std::string_view text) {
  if (text == "tht") return FootprintStyle::ThroughHole;
  if (text == "smd") return FootprintStyle::SurfaceMount;
  return std::nullopt;
}

std::optional<BomFormat> ParseBomFormat(std::string_view text) {
  if (text == "parts") return BomFormat::Parts;
  if (text == "kicad") return BomFormat::KiCad;
  if (text == "jlcpcb") return BomFormat::Jlcpcb;
  return std::nullopt;
}

std::string CheckHandOffInput(const HandOffInput& in) {
  if (in.mode < 1 || in.mode > 4) return "the circuit needs a design mode from 1 to 4";
  if (in.timer_kind != 0 && in.timer_kind != 2 && in.timer_kind != 3) {
    return "the timer must be a 555 or half A or B of a 556";
  }
  if (!Usable(in.r1) || (in.mode != ModeMonostable && !Usable(in.r2)) || !Usable(in.c1)) {
    return "the circuit needs positive, finite values of R1, R2 and C1";
  }
  return {};
}

}  // namespace t555::report
