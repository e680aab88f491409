// The parts list: exactly the parts each design page draws, values in the usual notation, the
// worst-case power of the resistors and the notes where a part is driven too hard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Timing.h"
#include "sim/PartsList.h"

namespace t555::sim {
namespace {

// A circuit of `mode` with these components at 9 V (bipolar, R 5 %, C 10 %, a 555).
PartsListInput Input(int mode, double r1, double r2, double c1) {
  PartsListInput in;
  in.mode = mode;
  in.r1 = r1;
  in.r2 = r2;
  in.c1 = c1;
  return in;
}

std::vector<std::string> Designators(const std::vector<PartsListEntry>& list) {
  std::vector<std::string> names;
  for (const PartsListEntry& e : list) names.push_back(e.designator);
  return names;
}

TEST(PartsListTest, ValuesReadAsOnAPartsList) {
  struct Case {
    double value;
    const char* text;
  };
  // clang-format off
  const Case resistances[] = {{3600.0, "3.6 K"}, {470.0, "470"}, {1e6, "1 M"},
                              {7213.6, "7.214 K"}, {9999.9, "10 K"}};
  const Case capacitances[] = {{1e-7, "100 nF"}, {4.7e-6, "4.7 uF"}, {4.7e-11, "47 pF"},
                               {1e-4, "100 uF"}, {1e-9, "1 nF"}};
  // clang-format on
  for (const Case& c : resistances) EXPECT_EQ(ResistanceText(c.value), c.text);
  for (const Case& c : capacitances) EXPECT_EQ(CapacitanceText(c.value), c.text);
}

TEST(PartsListTest, EachCircuitListsThePartsItsPageDraws) {
  PartsListInput in = Input(0, 3000.0, 9100.0, 1e-7);
  const std::vector<std::vector<std::string>> expected = {
      {"IC1", "R1", "R2", "C1", "C2"},
      {"IC1", "R1", "R2", "C1", "C2"},
      {"IC1", "R1", "R2", "C1", "C2", "D1", "D2"},
      {"IC1", "R1", "C1", "C2"},
  };
  for (int mode = 1; mode <= 4; ++mode) {
    in.mode = mode;
    EXPECT_EQ(Designators(BuildPartsList(in)), expected[static_cast<std::size_t>(mode - 1)])
        << "mode " << mode;
  }
}

TEST(PartsListTest, TheBelowFiftyPairWithItsSeriesPowersAndDescriptions) {
  PartsListInput in = Input(ModeAstableBelow50, 3000.0, 9100.0, 1e-7);
  const std::vector<PartsListEntry> list = BuildPartsList(in);
  ASSERT_EQ(list.size(), 7u);
  EXPECT_EQ(list[0].value, "555");
  EXPECT_EQ(list[0].description, "555 timer, NE555 (bipolar)");
  EXPECT_EQ(list[1].value, "3 K");
  EXPECT_EQ(list[1].series, "E24");
  EXPECT_EQ(list[1].tolerance, "5 %");
  EXPECT_EQ(list[1].description, "metal-film resistor");
  // R1 takes the whole supply while the discharge transistor is on; at its lowest value.
  EXPECT_NEAR(*list[1].power, 81.0 / (3000.0 * 0.95), 1e-12);
  EXPECT_NEAR(*list[2].power, 36.0 / (9100.0 * 0.95), 1e-12);
  EXPECT_EQ(list[3].value, "100 nF");
  EXPECT_EQ(list[3].series, "E12");
  EXPECT_EQ(list[3].tolerance, "10 %");
  EXPECT_EQ(list[3].description, "timing film capacitor");
  EXPECT_EQ(list[5].description, "small-signal silicon diode");
  for (const PartsListEntry& e : list) EXPECT_EQ(e.note, "") << e.designator;
  in.r1 = 3606.7;
  EXPECT_EQ(BuildPartsList(in)[1].series, "none");
}

TEST(PartsListTest, TheTimerIsNamedByItsPartNumberAndFamily) {
  struct Case {
    TimerModel model;
    int timer_kind;
    const char* description;
  };
  const Case cases[] = {
      {TimerModel::Ne555, 0, "555 timer, NE555 (bipolar)"},
      {TimerModel::Cmos, 0, "555 timer, TLC555 (CMOS)"},
      {TimerModel::Lmc555, 2, "half A of a 556 dual timer, LMC556 (CMOS)"},
      {TimerModel::Icm7555, 3, "half B of a 556 dual timer, ICM7556 (CMOS)"},
      {TimerModel::Ideal, 0, "555 timer, bipolar or CMOS"},
  };
  for (const Case& c : cases) {
    PartsListInput in = Input(ModeAstableAbove50, 1000.0, 10000.0, 1e-7);
    in.model = c.model;
    in.timer_kind = c.timer_kind;
    EXPECT_EQ(BuildPartsList(in)[0].description, c.description);
  }
}

TEST(PartsListTest, PartsDrivenPastTheFamilysLimitsGetANote) {
  PartsListInput in = Input(ModeAstableAbove50, 100.0, 10000.0, 1e-7);
  in.vcc = 18.0;
  in.model = TimerModel::Cmos;
  in.timer_kind = 2;
  const std::vector<PartsListEntry> list = BuildPartsList(in);
  EXPECT_EQ(list[0].value, "556");
  EXPECT_EQ(list[0].description, "half A of a 556 dual timer, TLC556 (CMOS)");
  EXPECT_EQ(list[0].note,
            "the discharge transistor sinks up to 191 mA, above the 100 mA the family allows");
  EXPECT_EQ(list[1].note,
            "dissipates up to 3.41 W, above the 250 mW of a small metal-film resistor");
  EXPECT_EQ(list[2].note, "");
  // The bipolar timer allows 200 mA, but its threshold current limits the timing resistance.
  PartsListInput slow = Input(ModeMonostable, 12e6, 0.0, 100e-6);
  slow.c_tolerance_percent = 20.0;
  const std::vector<PartsListEntry> one_shot = BuildPartsList(slow);
  EXPECT_EQ(one_shot[1].note,
            "R1 may exceed 12 M (Vcc / 7.5e-7), where the threshold current of the bipolar timer "
            "upsets the timing");
  EXPECT_EQ(one_shot[2].tolerance, "20 %");
  EXPECT_EQ(one_shot[2].description.rfind("timing electrolytic capacitor", 0), 0u);
}

TEST(PartsListTest, CsvHasAHeaderAndQuotesWhatNeedsIt) {
  PartsListInput in = Input(ModeAstableAbove50, 100.0, 10000.0, 1e-7);
  in.vcc = 18.0;
  const std::string csv = PartsListCsv(BuildPartsList(in));
  EXPECT_EQ(csv.substr(0, csv.find('\n')),
            "Designator,Value,Tolerance,Series,Description,Worst-case power (W),Note");
  EXPECT_NE(csv.find("\nIC1,555,,,\"555 timer, NE555 (bipolar)\",,\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\nR1,100,5 %,E12,metal-film resistor,3.41,\"dissipates up to 3.41 W, above"),
            std::string::npos)
      << csv;
  EXPECT_NE(csv.find("\nC2,10 nF,10 %,E12,"), std::string::npos) << csv;
  const std::string text = PartsListText(BuildPartsList(in));
  EXPECT_NE(text.find("  R1   100       5 %    E12   metal-film resistor, up to 3.41 W\n"
                      "         note: dissipates up to 3.41 W"),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace t555::sim
