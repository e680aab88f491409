// Requests for the designs the window finds for given inputs.
#pragma once

#include <gtest/gtest.h>

#include "core/Timing.h"
#include "sim/Request.h"

namespace t555::sim {

inline SimRequest Designed(int mode, double first_input, double duty, TimerModel model,
                           double vcc = kDefaultSupply) {
  DesignState state;
  state.DesignMode = mode;
  state.C1 = mode == ModeAstable50 ? 1e-8 : mode == ModeMonostable ? 1e-3 : 1e-6;
  state.CapDecade = mode == ModeAstable50 ? 10 : mode == ModeMonostable ? 5 : 8;
  if (mode == ModeMonostable) {
    state.PulseLength = first_input;
  } else {
    state.Frequency = first_input;
    state.DutyCycle = duty;
  }
  const SearchResult found = CalcForMode(state);
  EXPECT_TRUE(found.ok()) << found.error;
  return RequestFromDesign(state, model, vcc);
}

}  // namespace t555::sim
