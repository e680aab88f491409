// The simulator's raw file read within the deck's limits: both of ngspice's formats, a file cut
// short or holding a number that is not finite, and the limits a deck gives.
#include "sim/RawFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "sim/Netlist.h"
#include "sim/SimFixture.h"

namespace t555::sim {
namespace {

const std::string kHeader =
    "Title: x\nPlotname: Transient Analysis\nNo. Variables: 3\nNo. Points: 3\nVariables:\n"
    "\t0\ttime\ttime\n\t1\tv(cap)\tvoltage\n\t2\tv(out)\tvoltage\n";

std::string Binary(const std::vector<double>& values) {
  std::string bytes(values.size() * sizeof(double), '\0');
  std::memcpy(bytes.data(), values.data(), bytes.size());
  return kHeader + "Binary:\n" + bytes;
}

const RawFileLimits kLimits{3, 1000};

TEST(RawFileTest, ReadsBothFormatsUpToTheFirstPointThatIsNotWhole) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<double> time, cap, out;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // clang-format off
  const Case cases[] = {
      {"binary",          Binary({0, 1, 9, 1e-3, 2, 8, 2e-3, 3, 7}), {0, 1e-3, 2e-3}, {1, 2, 3}, {9, 8, 7}},
      {"binary, cut",     Binary({0, 1, 9, 1e-3, 2}),               {0},             {1},       {9}},
      {"binary, NaN",     Binary({0, 1, 9, 1e-3, nan, 8, 2e-3, 3, 7}), {0},          {1},       {9}},
      {"ASCII",           kHeader + "Values:\n 0\t0\n\t1\n\t9\n\n 1\t1e-3\n\t2\n\t8\n",
                                                                     {0, 1e-3},      {1, 2},    {9, 8}},
      {"ASCII, a word",   kHeader + "Values:\n 0\t0\n\t1\n\t9\n 1\t1e-3\n\tinf\n\t8\n",
                                                                     {0},            {1},       {9}},
      {"no vectors",      "Title: x\nNo. Variables: 1\nNo. Points: 1\nVariables:\n\t0\ttime\ttime\nBinary:\n",
                                                                     {},             {},        {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    Waveform wave;
    EXPECT_EQ(ReadRawFile(c.file, kLimits, wave), "") << c.what;
    EXPECT_EQ(wave.time, c.time) << c.what;
    EXPECT_EQ(wave.cap, c.cap) << c.what;
    EXPECT_EQ(wave.out, c.out) << c.what;
  }
}

TEST(RawFileTest, TheDecksLimitsFollowItsSavedVectorsAndItsTimeStep) {
  const SimRequest request = Designed(ModeAstableAbove50, 1000.0, 0.75, TimerModel::Bipolar);
  const TransientPlan plan = PlanOf(request);
  const RawFileLimits limits = RawLimitsOf(BuildNetlist(request));
  EXPECT_EQ(limits.variables, 3u);  // time, v(out), v(cap)
  EXPECT_GE(static_cast<double>(limits.points), 100.0 * plan.stop_time / plan.max_step);
  EXPECT_LE(limits.Bytes(), std::size_t{64} << 20);
  Waveform wave;
  EXPECT_EQ(ReadRawFile(std::string(kLimits.Bytes() + 1, ' '), kLimits, wave),
            "the waveform file is larger than the deck allows");
}

}  // namespace
}  // namespace t555::sim
