// What one request of `timer555-cli design --batch` costs: reading the line, the design, the
// report and its JSON line. Run on one core (taskset -c 0) for the figure per core.
#include <benchmark/benchmark.h>

#include <sstream>
#include <streambuf>
#include <string>

#include "report/DesignBatch.h"

namespace {

constexpr const char* kTypical = R"j({"mode": 1, "frequency": "1000", "duty": "75"})j";

// A stream buffer that drops what is written, so that only the answering is measured.
class Discard : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void AnswerOneLine(benchmark::State& st, const char* line) {
  std::size_t bytes = 0;
  t555::cli::DesignPages pages;
  for (auto _ : st) {
    const std::string answer = t555::cli::AnswerBatchLine(line, 1, pages);
    bytes += answer.size();
    benchmark::DoNotOptimize(answer.data());
  }
  st.SetItemsProcessed(st.iterations());
  st.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// The whole loop over a stream of typical lines, as the tool runs it.
void StreamOfTypicalLines(benchmark::State& st) {
  const int lines = static_cast<int>(st.range(0));
  std::string input;
  for (int i = 0; i < lines; ++i) input += std::string(kTypical) + '\n';
  Discard discard;
  std::ostream out(&discard);
  std::ostringstream err;
  for (auto _ : st) {
    std::istringstream in(input);
    benchmark::DoNotOptimize(t555::cli::RunDesignBatch(in, out, err));
  }
  st.SetItemsProcessed(st.iterations() * lines);
}

}  // namespace

BENCHMARK_CAPTURE(AnswerOneLine, Typical, kTypical);
BENCHMARK_CAPTURE(AnswerOneLine, MonostableWithSetting,
                  R"j({"mode": 4, "pulse": "0.000010924", "set": {"r1": "10"}})j");
BENCHMARK_CAPTURE(AnswerOneLine, Refused, R"j({"mode": 1, "frequency": "0.001", "duty": "75"})j");
BENCHMARK_CAPTURE(AnswerOneLine, Malformed, R"j({"mode": 1, "frequency": "1000", "duty": )j");
BENCHMARK(StreamOfTypicalLines)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
