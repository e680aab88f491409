// What a message quotes of the user's input: control characters escaped, long values cut.
#include "core/ShownText.h"

#include <gtest/gtest.h>

#include <string>

namespace t555 {
namespace {

TEST(ShownTextTest, EscapesControlsAndCutsLongValues) {
  struct Case {
    std::string text;
    std::string shown;
  };
  // clang-format off
  const Case cases[] = {
      {"plain",                          "plain"},
      {"\x1b]0;x\a",                     "\\e]0;x\\x07"},
      {"a\nb\tc\rd\x7f",                 "a\\nb\\tc\\rd\\x7f"},
      {std::string(131072, 'v'),         std::string(kShownTextLimit, 'v') + "..."},
      // The cut keeps whole characters: "é" is two bytes.
      {std::string(59, 'v') + "\xc3\xa9" + "tail" + std::string(60, 'v'),
                                         std::string(59, 'v') + "..."},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(ShownText(c.text), c.shown) << c.shown;
}

TEST(ShownTextTest, AMessageShowsItsQuotedValueCleaned) {
  EXPECT_EQ(CleanQuotedMessage("unknown mode '\x1b[2J' (1..4)"), "unknown mode '\\e[2J' (1..4)");
  EXPECT_EQ(CleanQuotedMessage("unknown mode '" + std::string(1000, 'x') + "' (1..4)"),
            "unknown mode '" + std::string(kShownTextLimit, 'x') + "...' (1..4)");
  EXPECT_EQ(CleanQuotedMessage("no quotes\a"), "no quotes\\x07");
}

}  // namespace
}  // namespace t555
