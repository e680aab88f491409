// A text's lines as std::getline reads them, which the simulator's output is read by.
#include "core/Lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace t555 {
namespace {

TEST(LinesTest, TheLinesAreGetlinesWithoutAnEmptyLastLine) {
  struct Case {
    std::string text;
    std::vector<std::string_view> lines;
  };
  // clang-format off
  const Case cases[] = {
      {"",              {}},
      {"\n",            {""}},
      {"one",           {"one"}},
      {"one\n",         {"one"}},
      {"one\n\ntwo",    {"one", "", "two"}},
      {"one\r\ntwo\n\n", {"one\r", "two", ""}},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(LinesOf(c.text), c.lines) << c.text;
}

}  // namespace
}  // namespace t555
