#include "core/InputChecks.h"

#include <array>
#include <cstddef>

#include "core/Engineering.h"
#include "core/Timing.h"

namespace t555 {
namespace {

// The first failing input test; the messages below are in the order the tests run.
enum InputFault : int {
  kInputsUsable = -1,
  kFrequencyMissing = 0,
  kPulseMissing,
  kDutyMissing,
  kFrequencyUnrealistic,
  kDutyUnrealistic,
  kDutyInvalid,
  kPulseInvalid,
};

constexpr std::array<const char*, 7> kInputMessages = {
    "Frequency not entered.",
    "Pulse length not entered.",
    "Duty cycle not entered.",
    "Frequency not realistic.",
    "Duty cycle not realistic for this mode.",
    "Duty cycle invalid.",
    "Invalid pulse length.",
};

constexpr double kMinFrequency = 0.01;
constexpr double kMaxFrequency = 2000000.0;

InputFault DutyFault(int mode, double duty) {
  if (mode == ModeAstableAbove50) {
    if (duty <= 0.5) return kDutyUnrealistic;
    if (duty >= 1.0) return kDutyInvalid;
  } else if (mode == ModeAstableBelow50) {
    if (duty <= 0.0 || duty >= 1.0) return kDutyInvalid;
  }
  return kInputsUsable;
}

// Stores what it reads as it goes, so a refused value stays stored.
InputFault FirstFault(DesignState& state) {
  const bool monostable = state.DesignMode == ModeMonostable;
  if (state.InputText1.empty()) return monostable ? kPulseMissing : kFrequencyMissing;
  if (monostable) {
    state.PulseLength = ParseNumber(state.InputText1);
    // Only a positive length has a timing resistor; a pasted "-5" is refused like 0.
    return state.PulseLength > 0.0 ? kInputsUsable : kPulseInvalid;
  }
  if (state.InputText2.empty()) return kDutyMissing;
  state.Frequency = ParseNumber(state.InputText1);
  state.DutyCycle = ParseNumber(state.InputText2) / 100.0;
  if (state.Frequency < kMinFrequency || state.Frequency > kMaxFrequency) {
    return kFrequencyUnrealistic;
  }
  return DutyFault(state.DesignMode, state.DutyCycle);
}

}  // namespace

const char* FirstInputFault(DesignState& state) {
  const InputFault fault = FirstFault(state);
  return fault == kInputsUsable ? nullptr : kInputMessages[static_cast<std::size_t>(fault)];
}

}  // namespace t555
