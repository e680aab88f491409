#include "SimTexts.h"

#include <array>
#include <cmath>
#include <optional>

#include "core/CNumber.h"
#include "core/Engineering.h"
#include "sim/Histogram.h"
#include "sim/PartsList.h"

namespace t555::web {
namespace {

constexpr const char* kNone = "\u2013";

// A value with an SI prefix and five significant digits: "999.24 Hz", "750.1 µs".
std::string SiText(double value, const char* unit) {
  struct Prefix {
    double factor;
    const char* text;
  };
  static constexpr std::array<Prefix, 8> kPrefixes = {{{1e9, "G"},
                                                       {1e6, "M"},
                                                       {1e3, "k"},
                                                       {1.0, ""},
                                                       {1e-3, "m"},
                                                       {1e-6, "\u00b5"},
                                                       {1e-9, "n"},
                                                       {1e-12, "p"}}};
  const double magnitude = std::fabs(value);
  const Prefix* chosen = &kPrefixes.back();
  for (const Prefix& prefix : kPrefixes) {
    if (magnitude >= prefix.factor) {
      chosen = &prefix;
      break;
    }
  }
  return CFormat("%.5g %s%s", value / chosen->factor, chosen->text, unit);
}

std::string Seconds(double s) {
  return SiText(s, "s");
}
std::string Hertz(double hz) {
  return SiText(hz, "Hz");
}
std::string PercentText(double fraction) {
  return CFormat("%.2f %%", fraction * 100.0);
}
std::string ErrorText(double percent) {
  if (std::fabs(percent) < 0.005) percent = 0.0;  // no "-0.00"
  return CFormat("%+.2f %%", percent);
}
std::string Signed(const std::optional<double>& percent) {
  return percent ? ErrorText(*percent) : kNone;
}
std::string Ohms(double ohms) {
  return TrimLeadingBlanks(FormatResistance(ohms));
}

TableRow RowOf(const char* name, std::string (*text)(double), const std::optional<double>& ideal,
               const std::optional<double>& simulated, const std::optional<double>& error) {
  return {name, ideal ? text(*ideal) : kNone, simulated ? text(*simulated) : kNone,
          error ? ErrorText(*error) : kNone};
}

}  // namespace

std::vector<TableRow> TableRows(const sim::SimResult& result) {
  const sim::TimingFigures& ideal = result.ideal;
  const sim::TimingFigures& simulated = result.simulated;
  const sim::TimingFigures& error = result.error_percent;
  if (result.request.mode == 4) {
    return {RowOf("Pulse length", Seconds, ideal.pulse_length, simulated.pulse_length,
                  error.pulse_length)};
  }
  const std::optional<double> first_ideal = sim::IdealFirstHighTime(result.request);
  std::optional<double> first_error;
  if (first_ideal && result.first_high_time && *first_ideal > 0.0) {
    first_error = (*result.first_high_time / *first_ideal - 1.0) * 100.0;
  }
  return {
      RowOf("Frequency", Hertz, ideal.frequency, simulated.frequency, error.frequency),
      RowOf("Duty cycle", PercentText, ideal.duty_cycle, simulated.duty_cycle, error.duty_cycle),
      RowOf("High time", Seconds, ideal.high_time, simulated.high_time, error.high_time),
      RowOf("Low time", Seconds, ideal.low_time, simulated.low_time, error.low_time),
      RowOf("First high time", Seconds, first_ideal, result.first_high_time, first_error),
  };
}

std::string RequestText(const sim::SimResult& result) {
  if (!result.ok()) return {};
  const sim::TimingFigures wanted = sim::RequestedFigures(result.request);
  const sim::TimingFigures& got = result.simulated;
  const auto error = [](const std::optional<double>& g, const std::optional<double>& w) {
    return g && w ? ErrorText((*g / *w - 1.0) * 100.0) : std::string(kNone);
  };
  if (wanted.pulse_length) {
    return "Request: pulse " + Seconds(*wanted.pulse_length) + "; simulated " +
           error(got.pulse_length, wanted.pulse_length);
  }
  if (!wanted.frequency || !wanted.duty_cycle) return {};
  return "Request: " + Hertz(*wanted.frequency) + ", duty cycle " +
         PercentText(*wanted.duty_cycle) + "; simulated " + error(got.frequency, wanted.frequency) +
         ", " + error(got.duty_cycle, wanted.duty_cycle);
}

std::string StatusText(const sim::SimResult& result) {
  std::string text;
  if (!result.ok() || result.no_oscillation) {
    text = result.message;
  } else {
    text = CFormat("Simulated with the %s timer model at %.4g V: %zu time points.",
                   std::string(sim::ModelName(result.request.model)).c_str(), result.request.vcc,
                   result.time_points);
  }
  for (const std::string& warning : result.warnings) text += "\n" + warning;
  return text;
}

std::string CompensationIntroText(int mode) {
  return std::string("Compensate keeps C1 and adjusts ") + (mode == 4 ? "R1" : "R1 and R2") +
         " until the simulated circuit meets the request.";
}

std::string CompensationText(const sim::Compensation& compensation) {
  const bool astable = compensation.result.request.mode != 4;
  if (!compensation.ok()) return compensation.message;
  std::string text;
  if (!compensation.met) {
    text = compensation.impossible.empty()
               ? CFormat("No resistance met the request within %g %% in %d simulations.",
                         sim::kCompensationTolerancePercent, compensation.runs)
               : compensation.impossible;
    if (compensation.closest) {
      text += "\nClosest: R1 = " + Ohms(compensation.r1);
      if (astable) text += ", R2 = " + Ohms(compensation.r2);
    }
    return text;
  }
  text = "Compensated: R1 = " + Ohms(compensation.r1);
  if (astable) text += ", R2 = " + Ohms(compensation.r2);
  text += CFormat(" (C1 = %s kept; %d simulations)", FormatCapacitance(compensation.c1).c_str(),
                  compensation.runs);
  for (const sim::StandardPair& pair : compensation.standard) {
    text += "\nNearest " + std::string(SeriesName(pair.series)) + ": R1 = " + Ohms(pair.r1);
    if (pair.r2) text += ", R2 = " + Ohms(*pair.r2);
  }
  return text;
}

std::string SpreadRunningText(std::size_t samples) {
  return CFormat("Spreading %zu samples\u2026", samples);
}

std::string StandardPartsText(const sim::StandardParts& p) {
  if (!p.ok() || !p.found) return p.message;
  std::string text = std::string(SeriesName(p.series)) + ": R1 = " + sim::ResistanceText(p.r1);
  if (p.r2) text += ", R2 = " + sim::ResistanceText(*p.r2);
  if (p.simulated.pulse_length) {
    return text + "\nsimulated pulse " + sim::SpreadValueText(*p.simulated.pulse_length, false) +
           " (" + Signed(p.error_percent.pulse_length) + ")";
  }
  return text + "\nsimulated " + sim::SpreadValueText(*p.simulated.frequency, true) + " (" +
         Signed(p.error_percent.frequency) + "), duty " +
         CFormat("%.2f", 100.0 * *p.simulated.duty_cycle) + " % (" +
         Signed(p.error_percent.duty_cycle) + ")";
}

std::string SpreadText(const sim::SpreadSummary& s) {
  const bool frequency = s.histogram_of_frequency;
  const std::optional<sim::Percentiles>& p = frequency ? s.frequency : s.pulse_length;
  if (!p) return "No sample gave output edges.";
  const auto value = [frequency](double v) { return sim::SpreadValueText(v, frequency); };
  return CFormat("Spread of %zu: 5 %% %s, 50 %% %s, 95 %% %s\n%.1f %% within \u00b1%g %%",
                 s.samples, value(p->p5).c_str(), value(p->p50).c_str(), value(p->p95).c_str(),
                 100.0 * s.accepted_share, s.settings.accept_percent);
}

}  // namespace t555::web
