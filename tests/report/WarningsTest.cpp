#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/Timing.h"
#include "report/Warnings.h"

namespace t555::cli {
namespace {

struct WarningCase {
  const char* what;
  int mode;
  double r1, r2, c1;
  std::optional<double> frequency;
  std::vector<std::string> starts;  // how each expected warning begins, in order
};

TEST(WarningsTest, EachRuleOfTheReferencePagesGivesOneSentence) {
  // clang-format off
  const WarningCase cases[] = {
      {"a sound design",        1, 7213.5, 3606.7, 1e-7,   1000.0, {}},
      {"astable sum below 5K",  1, 3000,   1500,   1e-7,   1000.0, {"R1 + R2 = 4.5K is below 5K"}},
      {"only the sum counts",   3, 3606.7, 10820,  1e-7,   1000.0, {}},
      {"monostable R1",         4, 4999,   90000,  1e-4,   std::nullopt, {"R1 = 4.999K is below"}},
      {"bipolar limit",         1, 5e6,    2e6,    1e-6,   0.1,    {"R1 + R2 = 7M is above"}},
      {"at the limit",          4, 6e6,    0,      1e-6,   std::nullopt, {}},
      {"bipolar fmax",          2, 36067,  1,      1e-9,   600000, {"The frequency of 0.6 MHz"}},
      {"CMOS fmax too",         1, 5000,   1000,   1e-9,   2.1e6,  {"The frequency of 2.1 MHz"}},
      {"parasitics",            2, 36067,  1,      1e-11,  2e6,    {"The frequency of 2 MHz",
                                                                     "C1 = 10pF is below 500pF"}},
      {"500 pF itself",         1, 7000,   3000,   5e-10,  1000,   {}},
  };
  // clang-format on
  for (const WarningCase& c : cases) {
    const auto warnings = DesignWarnings(c.mode, c.r1, c.r2, c.c1, c.frequency);
    ASSERT_EQ(warnings.size(), c.starts.size()) << c.what;
    for (std::size_t i = 0; i < warnings.size(); ++i) {
      EXPECT_EQ(warnings[i].rfind(c.starts[i], 0), 0u) << c.what << ": " << warnings[i];
      EXPECT_EQ(warnings[i].back(), '.') << warnings[i];
      EXPECT_EQ(warnings[i].find('\n'), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace t555::cli
