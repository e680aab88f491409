#include "cli/PartsOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "cli/Args.h"
#include "report/ArgValues.h"

namespace t555::cli {
namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool EndsWith(const std::string& text, std::string_view tail) {
  return text.size() >= tail.size() && Lower(text.substr(text.size() - tail.size())) == tail;
}

// The whole text as a whole number.
template <typename T>
std::optional<T> WholeNumber(const std::string& text) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A percentage: a number, a percent sign optional.
std::optional<double> Percentage(std::string_view text) {
  std::string_view rest;
  const auto value = LeadingNumber(text, rest);
  if (!value || !(rest.empty() || rest == "%")) return std::nullopt;
  return value;
}

}  // namespace

sim::SpreadSettings PartsArgs::Settings() const {
  sim::SpreadSettings settings;
  settings.r_tolerance_percent = r_tolerance_percent;
  settings.c_tolerance_percent = c_tolerance_percent;
  settings.samples = spread.value_or(settings.samples);
  settings.distribution = distribution;
  settings.seed = seed;
  settings.accept_percent = accept_percent;
  settings.supply_range_percent = supply_range_percent;
  settings.temperature = temperature;
  return settings;
}

void AddPartsOptions(CLI::App& simulate, PartsArgs& parts) {
  AddTextOption(simulate, "--parts", "SERIES",
                "find the pair of standard resistors of E12, E24 or E96 (R1 alone in mode 4) "
                "whose simulated circuit comes nearest the inputs, starting from the compensated "
                "values with --compensate, else from the design's; C1 stays",
                [&parts](const std::string& value) {
                  for (Series series : kAllSeries) {
                    if (Lower(std::string(SeriesName(series))) == Lower(value)) {
                      parts.series = series;
                      return;
                    }
                  }
                  throw UsageError("--parts needs E12, E24 or E96, not '" + value + "'");
                });
  AddTextOption(simulate, "--spread", "N",
                "simulate N samples (10 to 5000) with R1, R2 and C1 drawn within their "
                "tolerances (the standard pair with --parts) and the timer's levels and delays "
                "within its part's spread, and print the 5th, 50th and 95th "
                "percentile, minimum and maximum of the frequency and duty cycle (mode 4: the "
                "pulse length) and the share within --accept of the inputs",
                [&parts](const std::string& value) {
                  const auto n = WholeNumber<std::size_t>(value);
                  if (!n || *n < sim::kMinSpreadSamples || *n > sim::kMaxSpreadSamples) {
                    throw UsageError("--spread needs a number of samples from 10 to 5000, not '" +
                                     value + "'");
                  }
                  parts.spread = *n;
                });
  AddTextOption(
      simulate, "--tolerance", "R=P%,C=P%",
      "component tolerances of the spread and the parts list (default R=5%,C=10%)",
      [&parts](const std::string& value) {
        // Either part may be left out; it keeps this command's default.
        const auto t = ParseTolerances("R=5%,C=10%," + value);
        if (value.empty() || !t) {
          throw UsageError("--tolerance needs R=5%,C=10% (percentages from 0 to below 100), not '" +
                           value + "'");
        }
        parts.r_tolerance_percent = t->r_percent;
        parts.c_tolerance_percent = t->c_percent;
        parts.c_tolerance_given = Lower(value).find("c=") != std::string::npos;
      });
  AddTextOption(simulate, "--distribution", "KIND",
                "how the spread draws values: uniform within the tolerance (the default) or "
                "normal with the tolerance as three standard deviations",
                [&parts](const std::string& value) {
                  const auto d = sim::ParseDistribution(Lower(value));
                  if (!d) {
                    throw UsageError("--distribution needs uniform or normal, not '" + value + "'");
                  }
                  parts.distribution = *d;
                  parts.spread_settings_given = true;
                });
  AddTextOption(simulate, "--seed", "N",
                "the seed of the spread's values (default 555): the same seed draws the same "
                "values",
                [&parts](const std::string& value) {
                  const auto seed = WholeNumber<std::uint64_t>(value);
                  if (!seed) {
                    throw UsageError(
                        "--seed needs a whole number from 0 to 18446744073709551615, "
                        "not '" +
                        value + "'");
                  }
                  parts.seed = *seed;
                  parts.spread_settings_given = true;
                });
  AddTextOption(simulate, "--accept", "PERCENT",
                "the acceptance band of the spread around the inputs (default 5)",
                [&parts](const std::string& value) {
                  const auto p = Percentage(value);
                  if (!p || !(*p > 0.0) || *p >= 100.0) {
                    throw UsageError("--accept needs a percentage above 0 and below 100, not '" +
                                     value + "'");
                  }
                  parts.accept_percent = *p;
                  parts.spread_settings_given = true;
                });
  AddTextOption(simulate, "--vcc-range", "PERCENT",
                "draw each sample's supply within +/- PERCENT of --vcc (such as 10), within the "
                "part's supply range; the spread then lists the corners",
                [&parts](const std::string& value) {
                  const auto p = Percentage(value);
                  if (!p || !(*p > 0.0) || *p >= 50.0) {
                    throw UsageError("--vcc-range needs a percentage above 0 and below 50, not '" +
                                     value + "'");
                  }
                  parts.supply_range_percent = *p;
                  parts.spread_settings_given = true;
                });
  AddTextOption(simulate, "--temperature", "MIN..MAX",
                "draw each sample's temperature within MIN to MAX degrees Celsius (such as "
                "0..70), the parts following it with their coefficients; the spread then lists "
                "the corners",
                [&parts](const std::string& value) {
                  const auto dots = value.find("..");
                  std::string_view low_rest;
                  std::string_view high_rest;
                  const auto low = dots == std::string::npos
                                       ? std::nullopt
                                       : LeadingNumber(value.substr(0, dots), low_rest);
                  const auto high = dots == std::string::npos
                                        ? std::nullopt
                                        : LeadingNumber(value.substr(dots + 2), high_rest);
                  sim::SpreadSettings check;
                  if (low && high && low_rest.empty() && high_rest.empty()) {
                    check.temperature = sim::TemperatureRange{*low, *high};
                  }
                  if (!check.temperature || !sim::CheckSpreadSettings(check).empty()) {
                    throw UsageError(
                        "--temperature needs MIN..MAX in degrees Celsius, rising, within -55..125, "
                        "such as 0..70, not '" +
                        value + "'");
                  }
                  parts.temperature = check.temperature;
                  parts.spread_settings_given = true;
                });
  AddTextOption(
      simulate, "--plot-spread", "FILE",
      "the spread's histogram, 800 x 450, as FILE.png or FILE.svg",
      [&parts](const std::string& value) {
        if (!EndsWith(value, ".png") && !EndsWith(value, ".svg")) {
          throw UsageError("--plot-spread needs a file name ending in .png or .svg, not '" + value +
                           "'");
        }
        parts.plot_spread = value;
      });
  AddTextOption(simulate, "--bom", "FILE",
                "write the parts list of the drawn circuit (the standard pair with --parts) as "
                "FILE.csv",
                [&parts](const std::string& value) {
                  if (!EndsWith(value, ".csv")) {
                    throw UsageError("--bom needs a file name ending in .csv, not '" + value + "'");
                  }
                  parts.bom = value;
                });
  AddTextOption(
      simulate, "--bom-format", "FORMAT",
      "the form of --bom: parts (the parts list, the default), kicad (Reference, Value, "
      "Footprint, Qty, Description) or jlcpcb (Comment, Designator, Footprint)",
      [&parts](const std::string& value) {
        const auto format = report::ParseBomFormat(Lower(value));
        if (!format) {
          throw UsageError("--bom-format needs parts, kicad or jlcpcb, not '" + value + "'");
        }
        parts.bom_format = *format;
        parts.bom_format_given = true;
      });
}

std::string CheckPartsOptions(const PartsArgs& parts) {
  if (!parts.spread && !parts.plot_spread.empty()) return "--plot-spread needs --spread N";
  if (parts.bom.empty() && parts.bom_format_given) return "--bom-format belongs to --bom FILE.csv";
  if (!parts.spread && parts.spread_settings_given) {
    return "--distribution, --seed, --accept, --vcc-range and --temperature belong to --spread N";
  }
  return {};
}

}  // namespace t555::cli
