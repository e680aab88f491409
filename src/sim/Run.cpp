#include "sim/Run.h"

#include "core/CNumber.h"

namespace t555::sim {

std::string StatusMessage(RunStatus status, std::chrono::milliseconds time_limit,
                          std::string_view detail) {
  switch (status) {
    case RunStatus::Ok:
      return {};
    case RunStatus::TimedOut:
      return CFormat("The simulation took longer than %g s and was stopped.",
                     static_cast<double>(time_limit.count()) / 1000.0);
    case RunStatus::NotInstalled:
      return kNgspiceMissing;
    case RunStatus::Cancelled:
      return "The simulation was cancelled.";
    case RunStatus::Failed:
      break;
  }
  std::string text = "The simulation failed";
  if (!detail.empty()) text += ": " + std::string(detail);
  if (text.back() != '.') text += '.';
  return text;
}

}  // namespace t555::sim
