/*
 * Turns the results of simulations, compensations, standard-part searches and spreads into the
 * strings a shell shows. Nothing here runs a circuit or keeps state: each function reads the
 * result it is given and returns text. Those that take a whole result, apart from FigureRows, deal
 * with one that is not ok before they format any figure, mostly by handing back its message.
 * Numbers go through a few shared helpers (Significant, Fixed, SiText, ErrorText), so the same
 * kind of value reads alike in the table, the status lines and the parts panel.
 */
#include "sim/SimulationTexts.h"

#include <array>
#include <cmath>

#include "core/CNumber.h"
#include "core/Engineering.h"
#include "core/StandardValues.h"
#include "core/Timing.h"
#include "sim/Histogram.h"
#include "sim/PartsList.h"

namespace t555::sim {
namespace {

std::string Seconds(double s) {
  return SiText(s, "s");
}

std::string Hertz(double hz) {
  return SiText(hz, "Hz");
}

// The window's numbers read as Qt wrote them, which has no negative zero: "0", not "-0".
std::string Fixed(double value, int decimals) {
  // Adding 0.0 turns -0.0 into +0.0 and leaves every other value as it was; Significant relies on
  // the same step.
  return CFormat("%.*f", decimals, value + 0.0);
}

std::string Significant(double value, int digits) {
  return CNumber(value + 0.0, digits);
}

// A row whose figures read as `text` writes them.
FigureRow Row(const char* name, std::string (*text)(double), const std::optional<double>& ideal,
              const std::optional<double>& simulated, const std::optional<double>& error) {
  // `text` is called only for a figure that exists, so formatters such as Seconds and Hertz can
  // take a plain double.
  const auto or_none = [text](const std::optional<double>& v) {
    return v ? text(*v) : std::string(kNoFigureText);
  };
  return {name, or_none(ideal), or_none(simulated), ErrorText(error)};
}

// "R1 = 7.214K, R2 = 3.6K": the pair, R2 only where there is one.
std::string PairText(double r1, const std::optional<double>& r2) {
  std::string text = "R1 = " + DesignOhmsText(r1);
  if (r2) text += ", R2 = " + DesignOhmsText(*r2);
  return text;
}

}  // namespace

std::string SiText(double value, const char* unit) {
  struct Prefix {
    double factor;
    const char* text;
  };
  // The factors must stay in descending order, because the search below stops at the first one
  // that the magnitude reaches.
  static constexpr std::array<Prefix, 8> kPrefixes = {{{1e9, "G"},
                                                       {1e6, "M"},
                                                       {1e3, "k"},
                                                       {1.0, ""},
                                                       {1e-3, "m"},
                                                       {1e-6, "\u00b5"},
                                                       {1e-9, "n"},
                                                       {1e-12, "p"}}};
  const double magnitude = std::fabs(value);
  // Zero and anything below 1e-12 match no entry and keep this last prefix, p. For 0.0007501 s the
  // first factor reached is 1e-6, which gives "750.1 µs".
  const Prefix* chosen = &kPrefixes.back();
  for (const Prefix& prefix : kPrefixes) {
    // The comparison uses the magnitude, so a negative value gets the same prefix as its positive
    // twin, and the sign survives in the division below.
    if (magnitude >= prefix.factor) {
      chosen = &prefix;
      break;
    }
  }
  return Significant(value / chosen->factor, 5) + " " + chosen->text + unit;
}

std::string PercentText(double fraction) {
  return Fixed(fraction * 100.0, 2) + " %";
}

std::string ErrorText(double percent) {
  // Anything closer to zero than 0.005 would round to 0.00 yet keep its sign, so it becomes a
  // plain zero first: -0.004 reads "+0.00 %", while -0.006 still reads "-0.01 %".
  if (std::fabs(percent) < 0.005) percent = 0.0;  // no "-0.00"
  return CFormat("%+.2f %%", percent);
}

std::string ErrorText(const std::optional<double>& percent) {
  return percent ? ErrorText(*percent) : std::string(kNoFigureText);
}

std::string DesignOhmsText(double ohms) {
  return TrimLeadingBlanks(FormatResistance(ohms));
}

std::vector<FigureRow> FigureRows(const SimResult& result) {
  const TimingFigures& ideal = result.ideal;
  const TimingFigures& simulated = result.simulated;
  const TimingFigures& error = result.error_percent;
  if (result.request.mode == ModeMonostable) {
    return {Row("Pulse length", Seconds, ideal.pulse_length, simulated.pulse_length,
                error.pulse_length)};
  }
  // TimingFigures has no first high time, so its ideal value is worked out here and its error
  // computed on the spot, by the formula that AnalyseRun applies to the other figures.
  const std::optional<double> first_ideal = IdealFirstHighTime(result.request);
  std::optional<double> first_error;
  // The error stays empty, and shows as the dash, unless both times exist and the ideal one is
  // above zero, which also keeps the division defined.
  if (first_ideal && result.first_high_time && *first_ideal > 0.0) {
    first_error = (*result.first_high_time / *first_ideal - 1.0) * 100.0;
  }
  return {
      Row("Frequency", Hertz, ideal.frequency, simulated.frequency, error.frequency),
      Row("Duty cycle", PercentText, ideal.duty_cycle, simulated.duty_cycle, error.duty_cycle),
      Row("High time", Seconds, ideal.high_time, simulated.high_time, error.high_time),
      Row("Low time", Seconds, ideal.low_time, simulated.low_time, error.low_time),
      Row("First high time", Seconds, first_ideal, result.first_high_time, first_error),
  };
}

std::string RequestLine(const SimResult& result) {
  if (!result.ok()) return {};
  const TimingFigures wanted = RequestedFigures(result.request);
  const TimingFigures& got = result.simulated;
  // The deviation is measured against the requested figures, not against result.error_percent,
  // which compares with the formulas. A simulated 1002.1 Hz for a requested 1000 Hz gives "+0.21
  // %".
  const auto error = [](const std::optional<double>& g, const std::optional<double>& w) {
    return g && w ? ErrorText((*g / *w - 1.0) * 100.0) : std::string(kNoFigureText);
  };
  if (wanted.pulse_length) {
    return "Request: pulse " + Seconds(*wanted.pulse_length) + "; simulated " +
           error(got.pulse_length, wanted.pulse_length);
  }
  // A request without a pulse length needs both frequency and duty cycle, since both are
  // dereferenced below; with either missing there is no line at all.
  if (!wanted.frequency || !wanted.duty_cycle) return {};
  return "Request: " + Hertz(*wanted.frequency) + ", duty cycle " +
         PercentText(*wanted.duty_cycle) + "; simulated " + error(got.frequency, wanted.frequency) +
         ", " + error(got.duty_cycle, wanted.duty_cycle);
}

std::string StatusText(const SimResult& result) {
  std::string text;
  // A run that did not switch still counts as ok, so it has to be tested separately; AnalyseRun
  // has put kNoPulse or kNoOscillation into its message.
  if (!result.ok() || result.no_oscillation) {
    text = result.message;
  } else {
    text = "Simulated with the " + std::string(ModelName(result.request.model)) +
           " timer model at " + Significant(result.request.vcc, 4) +
           " V: " + std::to_string(result.time_points) + " time points.";
  }
  // The line break goes in front of each warning, so the text never ends in an empty line.
  for (const std::string& warning : result.warnings) text += "\n" + warning;
  return text;
}

CompensationIntro CompensationIntroTexts(int mode) {
  // The one-shot times with R1 alone.
  const std::string resistors = mode == ModeMonostable ? "R1" : "R1 and R2";
  return {"Compensate keeps C1 and adjusts " + resistors +
              " until the simulated circuit meets the request.",
          "Adjust " + resistors +
              ", keeping C1, until the simulated circuit meets the request "
              "within 0.5 %",
          "Store the compensated " + resistors + " in the design"};
}

std::string CompensationText(const Compensation& compensation) {
  const bool astable = compensation.result.request.mode != ModeMonostable;
  // An empty R2 makes PairText leave it out, so the one-shot shows R1 alone whatever
  // compensation.r2 holds.
  const std::optional<double> r2 = astable ? std::optional<double>(compensation.r2) : std::nullopt;
  if (!compensation.ok()) return compensation.message;
  if (!compensation.met) {
    // A specific reason in `impossible` takes precedence; the general sentence with the tolerance
    // and the number of runs is used only when there is none.
    std::string text = compensation.impossible.empty()
                           ? "No resistance met the request within " +
                                 CNumber(kCompensationTolerancePercent) + " % in " +
                                 std::to_string(compensation.runs) + " simulations."
                           : compensation.impossible;
    if (compensation.closest) text += "\nClosest: " + PairText(compensation.r1, r2);
    return text;
  }
  std::string text = "Compensated: " + PairText(compensation.r1, r2) +
                     " (C1 = " + FormatCapacitance(compensation.c1) + " kept; " +
                     std::to_string(compensation.runs) + " simulations)";
  for (const StandardPair& pair : compensation.standard) {
    text += "\nNearest " + std::string(SeriesName(pair.series)) + ": " + PairText(pair.r1, pair.r2);
  }
  return text;
}

std::string StandardPartsText(const StandardParts& p) {
  // A search can end ok and still find no pair, so both cases return the message, and the values
  // below are read only for a pair that was found.
  if (!p.ok() || !p.found) return p.message;
  std::string text = std::string(SeriesName(p.series)) + ": R1 = " + ResistanceText(p.r1);
  if (p.r2) text += ", R2 = " + ResistanceText(*p.r2);
  // The presence of a pulse length tells the one-shot from the astables. Without one, the last
  // return dereferences frequency and duty cycle, so a found astable pair has to carry both.
  if (p.simulated.pulse_length) {
    return text + "\nsimulated pulse " + SpreadValueText(*p.simulated.pulse_length, false) + " (" +
           ErrorText(p.error_percent.pulse_length) + ")";
  }
  return text + "\nsimulated " + SpreadValueText(*p.simulated.frequency, true) + " (" +
         ErrorText(p.error_percent.frequency) + "), duty " +
         Fixed(100.0 * *p.simulated.duty_cycle, 2) + " % (" +
         ErrorText(p.error_percent.duty_cycle) + ")";
}

std::string SpreadingText(std::size_t samples) {
  return "Spreading " + std::to_string(samples) + " samples\u2026";
}

std::string SpreadText(const SpreadResult& r) {
  if (!r.ok()) return r.message;
  const SpreadSummary& s = r.summary;
  const bool frequency = s.histogram_of_frequency;
  // SummariseSpread fills only the percentiles that match this flag, and leaves them empty when no
  // sample gave a main figure, which is the case caught next.
  const std::optional<Percentiles>& p = frequency ? s.frequency : s.pulse_length;
  if (!p) return "No sample gave output edges.";
  const auto value = [frequency](double v) { return SpreadValueText(v, frequency); };
  // The accepted share counts all samples, including those that never switched, while the
  // percentiles cover only those with a figure. A share of 0.874 reads "87.4 %".
  return "Spread of " + std::to_string(s.samples) + ": 5 % " + value(p->p5) + ", 50 % " +
         value(p->p50) + ", 95 % " + value(p->p95) + "\n" + Fixed(100.0 * s.accepted_share, 1) +
         " % within \u00b1" + CNumber(s.settings.accept_percent) + " %";
}

std::string PartsListSavedText(const std::string& path) {
  return "Parts list saved to " + path + ".";
}

}  // namespace t555::sim
