// What writing a KiCad schematic costs: the text of the largest drawing (the below-50 % circuit
// with half B of a 556), and that text written to a file whole, through a temporary file renamed
// over it, as `--kicad` writes it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "report/HandOff.h"
#include "report/KiCadSchematic.h"
#include "sim/PartsList.h"

namespace {

t555::report::HandOffInput BelowFiftyOn556() {
  t555::report::HandOffInput in;
  in.mode = 3;
  in.timer_kind = 3;
  in.r1 = 3607;
  in.r2 = 10820;
  in.c1 = 100e-9;
  in.caption = "Astable, Duty Cycle < 50%";
  in.request = "Frequency = 1000 Hz, Duty Cycle = 25 %";
  in.tool_version = "1.3";
  in.date = "2027-01-02";
  t555::sim::PartsListInput parts;
  parts.mode = 3;
  parts.r1 = in.r1;
  parts.r2 = in.r2;
  parts.c1 = in.c1;
  parts.timer_kind = 3;
  in.parts = t555::sim::BuildPartsList(parts);
  return in;
}

void SchematicText(benchmark::State& st) {
  const t555::report::HandOffInput in = BelowFiftyOn556();
  for (auto _ : st) {
    const std::string text = t555::report::KiCadSchematic(in);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(SchematicText)->Unit(benchmark::kMillisecond);

void SchematicFile(benchmark::State& st) {
  const t555::report::HandOffInput in = BelowFiftyOn556();
  const std::string path = "/tmp/timer555-kicad-bench.kicad_sch";
  for (auto _ : st) {
    const std::string error = t555::cli::WriteWholeFile(path, t555::report::KiCadSchematic(in));
    if (!error.empty()) st.SkipWithError(error.c_str());
  }
  std::remove(path.c_str());
}
BENCHMARK(SchematicFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
