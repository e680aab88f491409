// The design page's input checks: whether the typed frequency and duty cycle, or pulse length, may
// be used, in the order the checks run, each with the sentence the user reads.
#pragma once

#include "core/DesignState.h"

namespace t555 {

// Reads state.InputText1/2 and stores Frequency and DutyCycle or PulseLength as it goes (a refused
// value stays stored). Returns the first failing check's message, or nullptr when the values may
// be used.
const char* FirstInputFault(DesignState& state);

}  // namespace t555
