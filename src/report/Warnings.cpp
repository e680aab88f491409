#include "report/Warnings.h"

#include "core/Engineering.h"
#include "core/Timing.h"
#include "report/NumberText.h"

namespace t555::cli {

std::vector<std::string> DesignWarnings(int mode, double r1, double r2, double c1,
                                        std::optional<double> frequency) {
  std::vector<std::string> warnings;
  // The monostable circuit times with R1 alone, the astable ones with the sum.
  const bool sum = mode != ModeMonostable;
  const double timing_r = sum ? r1 + r2 : r1;
  const std::string timing_name =
      std::string(sum ? "R1 + R2" : "R1") + " = " + TrimLeadingBlanks(FormatResistance(timing_r));
  if (timing_r < kMinTimingResistance) {
    warnings.push_back(timing_name +
                       " is below 5K ohms; the timing resistance should be at least " + "5K ohms.");
  }
  if (timing_r > kMaxBipolarTimingResistance) {
    warnings.push_back(timing_name + " is above the bipolar 555's limit of Vcc/(7.5E-7) ohms, " +
                       "6M ohms at its 4.5 V minimum supply.");
  }
  if (frequency && *frequency > kCmosMaxFrequency) {
    warnings.push_back("The frequency of " + ShortNumber(*frequency / 1e6) +
                       " MHz is above the typical maximum of both the bipolar (0.5 MHz) and " +
                       "the CMOS (2 MHz) timer.");
  } else if (frequency && *frequency > kBipolarMaxFrequency) {
    warnings.push_back("The frequency of " + ShortNumber(*frequency / 1e6) +
                       " MHz is above the bipolar 555's typical maximum of 0.5 MHz; use a CMOS " +
                       "timer.");
  }
  if (c1 < kMinTimingCapacitor) {
    warnings.push_back("C1 = " + FormatCapacitance(c1) + " is below 500pF, not well above the " +
                       "5 - 20 pF of circuit parasitics.");
  }
  return warnings;
}

}  // namespace t555::cli
