// The options `simulate` takes for standard parts, the tolerance spread and the parts list:
// --parts, --spread, --tolerance, --distribution, --seed, --accept, --plot-spread and --bom.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/StandardValues.h"
#include "report/Bom.h"
#include "sim/Spread.h"

namespace CLI {
class App;
}

namespace t555::cli {

struct PartsArgs {
  std::optional<Series> series;       // --parts: search the standard pair of this series
  std::optional<std::size_t> spread;  // --spread: the number of samples
  // The spread's own defaults, which the Simulation view shows too.
  double r_tolerance_percent = sim::SpreadSettings{}.r_tolerance_percent;
  double c_tolerance_percent = sim::SpreadSettings{}.c_tolerance_percent;
  bool c_tolerance_given = false;  // --tolerance with C=
  sim::Distribution distribution = sim::SpreadSettings{}.distribution;
  std::uint64_t seed = sim::SpreadSettings{}.seed;
  double accept_percent = sim::SpreadSettings{}.accept_percent;
  std::string plot_spread;             // FILE.png or FILE.svg
  std::string bom;                     // FILE.csv
  bool spread_settings_given = false;  // --distribution, --seed, --accept or the conditions
  double supply_range_percent = 0.0;   // --vcc-range
  std::optional<sim::TemperatureRange> temperature;  // --temperature
  // --bom-format: the parts list, KiCad's or JLCPCB's columns.
  report::BomFormat bom_format = report::BomFormat::Parts;
  bool bom_format_given = false;

  sim::SpreadSettings Settings() const;
};

// Registers the options on `simulate`.
void AddPartsOptions(CLI::App& simulate, PartsArgs& parts);
// Empty when the options fit together, else the reason.
std::string CheckPartsOptions(const PartsArgs& parts);

}  // namespace t555::cli
