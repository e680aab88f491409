// Each footprint the schematics name, loaded from Debian's kicad-footprints through KiCad's own
// Python module: it exists, and its pads carry exactly the numbers of its symbol's pins.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "report/BoardParts.h"
#include "report/KiCadSchematic.h"
#include "report/SchematicReader.h"

namespace t555::report::test {
namespace {

HandOffInput Input(int mode, int timer_kind, double c1, FootprintStyle style) {
  HandOffInput in;
  in.mode = mode;
  in.timer_kind = timer_kind;
  in.r1 = 7200;
  in.r2 = 3600;
  in.c1 = c1;
  in.caption = "footprints";
  in.footprints = style;
  // The parts list's words for C1 decide its technology.
  const char* technology = c1 < 1e-9     ? "timing ceramic capacitor"
                           : c1 <= 10e-6 ? "timing film capacitor"
                                         : "timing electrolytic capacitor";
  in.parts.push_back({"C1", "", "10 %", "", technology, std::nullopt, {}});
  return in;
}

std::string OutputOf(const std::string& command) {
  std::string output;
  const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return output;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
    output.append(buffer, n);
  return output;
}

TEST(FootprintPadsTest, EveryFootprintsPadsAreItsSymbolsPins) {
  // Footprint -> the pin numbers of the symbols that name it.
  std::map<std::string, std::set<std::string>> wanted;
  const double capacitors[] = {100e-12, 47e-9,  330e-9, 1e-6,   3.3e-6,  10e-6,
                               22e-6,   100e-6, 330e-6, 680e-6, 2200e-6, 4700e-6};
  for (FootprintStyle style : {FootprintStyle::ThroughHole, FootprintStyle::SurfaceMount}) {
    for (int mode = 1; mode <= 4; ++mode) {
      for (int kind : {0, 2, 3}) {
        for (double c1 : capacitors) {
          std::string error;
          const auto sch = ReadSchematic(KiCadSchematic(Input(mode, kind, c1, style)), error);
          ASSERT_TRUE(sch) << error;
          std::map<std::string, std::set<std::string>> pins_of;  // reference -> its pins
          std::map<std::string, std::string> footprint_of;
          for (const PlacedPin& p : sch->Pins()) {
            const std::string& ref = p.instance->properties.at("Reference");
            if (ref.starts_with("#")) continue;
            pins_of[ref].insert(p.pin->number);
            footprint_of[ref] = p.instance->properties.at("Footprint");
          }
          // A 556 is placed once per half; together they have all its pins.
          for (const auto& [ref, pins] : pins_of) {
            std::set<std::string>& w = wanted[footprint_of[ref]];
            w.insert(pins.begin(), pins.end());
          }
        }
      }
    }
  }
  std::string command = TIMER555_SYSTEM_PYTHON " " TIMER555_FOOTPRINT_SCRIPT;
  for (const auto& [footprint, pins] : wanted) command += " '" + footprint + "'";
  std::istringstream lines(OutputOf(command + " 2>&1"));
  std::map<std::string, std::set<std::string>> pads;
  std::string all;
  for (std::string line; std::getline(lines, line);) {
    all += line + "\n";
    std::istringstream words(line);
    std::string name;
    words >> name;
    for (std::string number; words >> number;) pads[name].insert(number);
  }
  ASSERT_EQ(pads.size(), wanted.size()) << "KiCad's pcbnew module did not answer:\n" << all;
  for (const auto& [footprint, pins] : wanted) {
    EXPECT_EQ(pads[footprint], pins) << footprint << "\n" << all;
  }
  EXPECT_GE(wanted.size(), 20u);
}

}  // namespace
}  // namespace t555::report::test
