// The hand-off job as the page's two modules pass it: written as JSON by one, read back by the
// other into the same input, and every malformed job refused with one sentence.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "report/HandOffJson.h"
#include "report/HandOffOf.h"
#include "report/HandOffText.h"

namespace t555::report::test {
namespace {

void ExpectSameInput(const HandOffInput& read, const HandOffInput& written,
                     const std::string& what) {
  EXPECT_EQ(read.mode, written.mode) << what;
  EXPECT_EQ(read.timer_kind, written.timer_kind) << what;
  // The very doubles: the files print them at several precisions.
  for (const auto& [r, w] : {std::pair{read.r1, written.r1}, std::pair{read.r2, written.r2},
                             std::pair{read.c1, written.c1}}) {
    if (std::isfinite(w)) {
      EXPECT_EQ(r, w) << what;
    } else {
      EXPECT_TRUE(std::isnan(r)) << what;  // JSON's null
    }
  }
  EXPECT_EQ(read.caption, written.caption) << what;
  EXPECT_EQ(read.request, written.request) << what;
  EXPECT_EQ(read.tool_version, written.tool_version) << what;
  EXPECT_EQ(read.date, written.date) << what;
  EXPECT_EQ(read.timer_part_number, written.timer_part_number) << what;
  EXPECT_EQ(read.footprints, written.footprints) << what;
  ASSERT_EQ(read.parts.size(), written.parts.size()) << what;
  for (std::size_t i = 0; i < read.parts.size(); ++i) {
    const sim::PartsListEntry& r = read.parts[i];
    const sim::PartsListEntry& w = written.parts[i];
    EXPECT_EQ(r.designator, w.designator) << what;
    EXPECT_EQ(r.value, w.value) << what;
    EXPECT_EQ(r.tolerance, w.tolerance) << what;
    EXPECT_EQ(r.series, w.series) << what;
    EXPECT_EQ(r.description, w.description) << what;
    EXPECT_EQ(r.power, w.power) << what;
    EXPECT_EQ(r.note, w.note) << what;
  }
}

sim::SimRequest Built(int mode, sim::TimerModel model, double vcc) {
  sim::SimRequest request;
  request.mode = mode;
  request.r1 = 7213.475204444817;
  request.r2 = mode == 4 ? 0.0 : 3606.7376022224085;
  request.c1 = 1.0000000000000001e-07;
  request.vcc = vcc;
  request.model = model;
  return request;
}

TEST(HandOffJsonTest, EveryJobReadsBackAsTheJobWrittenAndWritesTheSameFile) {
  std::vector<HandOffJob> jobs;
  // clang-format off
  struct Design { int mode; int timer_kind; sim::TimerModel model; double vcc; FootprintStyle style; };
  const Design designs[] = {
      {1, 0, sim::TimerModel::Bipolar, 5.0,  FootprintStyle::ThroughHole},
      {2, 2, sim::TimerModel::Cmos,    12.0, FootprintStyle::SurfaceMount},
      {3, 3, sim::TimerModel::Bipolar, 9.0,  FootprintStyle::ThroughHole},
      {3, 0, sim::TimerModel::Cmos,    3.3,  FootprintStyle::SurfaceMount},
      {4, 2, sim::TimerModel::Bipolar, 15.0, FootprintStyle::ThroughHole},
      {4, 3, sim::TimerModel::Cmos,    5.0,  FootprintStyle::SurfaceMount},
  };
  // clang-format on
  for (const Design& d : designs) {
    const sim::SimRequest built = Built(d.mode, d.model, d.vcc);
    const HandOffInput input = HandOffOf(built, d.timer_kind, 5.0, 10.0, d.style,
                                         "Frequency = 1000 Hz" + SimulatedNote(built));
    jobs.push_back({true, BomFormat::Parts, input});
    for (BomFormat bom : {BomFormat::Parts, BomFormat::KiCad, BomFormat::Jlcpcb}) {
      jobs.push_back({false, bom, input});
    }
  }
  // Texts JSON must escape, values of no series, a part number, awkward doubles; and the parts
  // list, which writes what the other files refuse.
  HandOffInput odd = jobs.front().input;
  odd.caption =
      "Quote \" backslash \\ tab \t line\nbreak \x01 and 4.7 \xc2\xb5"
      "F";
  odd.parts.front().note = "R1 \"hot\", 0.3 W\r\n";
  odd.parts.front().power = 5e-324;
  odd.r1 = 0.1 + 0.2;
  odd.c1 = 1e-300;
  odd.timer_part_number = "NE555P";
  jobs.push_back({true, BomFormat::Parts, odd});
  HandOffInput unusable = odd;
  unusable.r1 = std::nan("");
  unusable.r2 = INFINITY;
  jobs.push_back({false, BomFormat::Parts, unusable});

  for (const HandOffJob& job : jobs) {
    const std::string json = HandOffJobJson(job);
    const std::string what = json.substr(0, 40);
    const HandOffJobRead read = ReadHandOffJob(json);
    ASSERT_TRUE(read.job.has_value()) << read.error << "\n" << json;
    EXPECT_EQ(read.job->schematic, job.schematic) << what;
    EXPECT_EQ(read.job->bom, job.bom) << what;
    ExpectSameInput(read.job->input, job.input, what);
    EXPECT_EQ(HandOffText(*read.job), HandOffText(job)) << what;
  }
}

TEST(HandOffJsonTest, AMalformedJobIsRefusedWithOneSentence) {
  const std::string input =
      HandOffJobJson({true, BomFormat::Parts,
                      HandOffOf(Built(1, sim::TimerModel::Bipolar, 5.0), 0, 5.0, 10.0,
                                FootprintStyle::ThroughHole, "Frequency = 1000 Hz")});
  const auto with = [&](const std::string& from, const std::string& to) {
    std::string text = input;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  struct Case {
    std::string json;
    const char* error;
  };
  const Case cases[] = {
      {"", "The hand-off job is not a JSON object."},
      {input.substr(0, input.size() / 2), "The hand-off job is not a JSON object."},
      {std::string(100000, '[') + std::string(100000, ']'),
       "The hand-off job is not a JSON object."},
      {"[1, 2]", "The hand-off job is not a JSON object."},
      {"{}", "The hand-off job's \"file\" must be a text."},
      {with("\"schematic\"", "\"gerber\""),
       "The hand-off job's \"file\" must be \"schematic\", \"parts\", \"kicad\" or \"jlcpcb\"."},
      {"{\"file\":\"kicad\"}", "The hand-off job's \"input\" must be an object."},
      {with("\"mode\":1", "\"mode\":1.5"),
       "The hand-off job's input's \"mode\" must be a whole number."},
      {with("\"mode\":1", "\"mode\":99999999999"),
       "The hand-off job's input's \"mode\" is out of range."},
      {with("\"mode\":1", "\"mode\":7"),
       "The hand-off job cannot be written: the circuit needs a design mode from 1 to 4."},
      {with("\"r1\":", "\"r1\":\"7k\",\"x\":"),
       "The hand-off job's input's \"r1\" must be a number or null."},
      {with("\"c1\":", "\"c1\":null,\"x\":"),
       "The hand-off job cannot be written: the circuit needs positive, finite values of R1, R2 "
       "and C1."},
      {with("\"caption\":", "\"x\":"), "The hand-off job's input's \"caption\" must be a text."},
      {with("\"parts\":[", "\"parts\":[3,"), "The hand-off job's part 1 must be an object."},
      {with("\"designator\":\"IC1\"", "\"designator\":1"),
       "The hand-off job's part 1's \"designator\" must be a text."},
      {with("\"footprints\":\"tht\"", "\"footprints\":\"wire\""),
       "The hand-off job's footprints must be \"tht\" or \"smd\"."},
  };
  for (const Case& c : cases) {
    const HandOffJobRead read = ReadHandOffJob(c.json);
    EXPECT_FALSE(read.job.has_value()) << c.json.substr(0, 80);
    EXPECT_EQ(read.error, c.error) << c.json.substr(0, 80);
  }
}

}  // namespace
}  // namespace t555::report::test
