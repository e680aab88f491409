#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/Circuits.h"

namespace t555 {
namespace {

constexpr int kTokensPerLine = 10;

struct ExpectedBlock {
  const char* name;
  // Script line number (1..10) and its slots, '|'-separated, up to the last command; an empty
  // slot holds a filler. Lines not listed hold fillers only.
  std::vector<std::pair<int, std::string_view>> lines;
};

// clang-format off
const std::vector<ExpectedBlock> kExpected = {
    {"DESIGN1", {{1, "M1620|5551R|M1206|RVDL1|D1213|RVDL2|D1224|CVDL1|G1524|M2024"},
                 {2, "CVDL2|GILFE|M2424|D2429|GGWSL|J1212|D1612|J1220|D1620"},
                 {3, "J1520|D1516|D1616"},
                 {4, "M1206|D1205|D2405|D2409|M2009|D2003|T2003|LRVcc|J2005"},
                 {5, "M2816|D3116|T3116|LRV o"}}},
    {"DESIGN2", {{1, "M1820|5551R|M1106|RVDL1|||D1124|CVDL1|G1524|M2224"},
                 {2, "CVDL2|GILFE|M2624|D2629|GGWSL|J1112|D1312|RHRU2|D1912|J1120"},
                 {3, "D1820|J1116|D1816"},
                 {4, "M1106|D1105|D2605|D2609|M2209|D2203|T2203|LRVcc|J2205"},
                 {5, "M3016|D3316|T3316|LRV o"}}},
    {"DESIGN3", {{1, "M1620|5551R|M1206|RVDL1|D1212|RVDL2||D1224|CVDL1|G1524"},
                 {2, "M2024|CVDL2|GILFE|M2424|D2429|GGWSL|J1212|D1612|J1220|D1620"},
                 {3, "J1520|D1516|D1616"},
                 {4, "M1206|D1205|D2405|D2409|M2009|D2003|T2003|LRVcc|J2005"},
                 {5, "M2816|D3116|T3116|LRV o"},
                 {6, "J1512|dVDL1|D1516|J1516"},
                 {7, "M1220|dVUL2"}}},
    {"DESIGN4", {{1, "M1620|5551R|M1206|RVDL1|D1213||D1224|CVDL1|G1524|M2024"},
                 {2, "CVDL2|GILFE|M2424|D2429|GGWSL|J1212|D1612|M1620|D0820|LLV i"},
                 {3, "J1216||D1616|||||||T0820"},
                 {4, "M1206|D1205|D2405|D2409|M2009|D2003|T2003|LRVcc|J2005"},
                 {5, "M2816|D3116|T3116|LRV o"},
                 {6, "M0521|D0621|D0623|D0723|D0721|D0821"}}},
    {"APPLIC1", {{1, "M3818|D3816|RVUR2|D3810|T3810|LRVcc|M3020"},
                 {2, "J3818|D4418|LR2  ||M4412|D4424|M3818|D3718|CHLU1|D3118"},
                 {3, "D2916|RVUL1|D2910|T2910|LRVcc|M2920|D2925|GZHKV|T2920|T2916"},
                 {4, "J0818|D1418|LR2  |M1412|D1424"},
                 {5, "M0520|D0620|D0622|D0722|D0720|D0820"},
                 {6, "M6518|D6516|RVUR2|D6510|T6510|LRVcc"},
                 {7, "J6518|D7118|M7018|LU2  |M7112|D7124|M6518|D6418|CHLU1|D5818"},
                 {8, "T5818||M5520|D5620|D5622|D5822|D5820|D5920"}}},
    {"APPLIC2", {{1, "M3620|5551R|M3206|RVDL1|D3213||D3224|CVDL1|G1524|M4024"},
                 {2, "CVDL2|GILFE|M4424|D4429|GGWSL|J3212|D3612|M3620|D1520|LLV i"},
                 {3, "J3216||D3616|||||||T1520"},
                 {4, "M3206|D3205|D4405|D4409|M4009|D4003|T4003|LRVcc|J4005"},
                 {5, "M4816|D5116|T5116|LRV o"},
                 {6, "M1021|D1121|D1123|D1223|D1221|D1321|D1323|D1423|D1421|D1521"},
                 {7, "M2025|tRP1V|M2421|D2416|D3216"},
                 {8, "M2025|D2020|J2020||||||M2429|GXXXX"}}},
    {"APPLIC3", {{1, "M2120|5551R|M1706|RVDL1|D1713||D1724|CVDL1|G1524|M2524"},
                 {2, "CVDL2|GILFE|M2924|D2929|GGWSL|J1712|D2112|M2120|D1320|LLV i"},
                 {3, "J1716||D2116|||||||T1320"},
                 {4, "M1706|D1705|D2905|D2909|M2509|D2503|T2503|LRVcc|J2505"},
                 {5, "M3316|D3616|dHRU1|D4416|rXNIL|M4422|D4222|J4222|D4221|dVUL2"},
                 {6, "M1021|D1121|D1123|D1223|D1221|D1321"},
                 {7, "M4219|D4216|J4216|J4222|D4229|GXIWT"}}},
    {"APPLIC4", {{1, "M1620|5551R|M1206|RVDL1|D1213||D1224|CVDL1|G1524|M2024"},
                 {2, "CVDL2|GILFE|M2424|D2429|GGWSL|J1212|D1612|M1620|D0820|LLV i"},
                 {3, "J1216||D1616|||||||T0820"},
                 {4, "M1206|D1205|D2405|D2409|M2009|D2003|T2003|LRVcc|J2005"},
                 {5, "M2816|D3116|T3116|LRV o"},
                 {6, "M0521|D0621|D0623|D0723|D0721|D0821|D0823|D0923|D0921|D1021"}}},
    {"APPLIC5", {{1, "M1620|5551R|M1206|RVDL1|D1213||D1224|CVDL1|G1524|M2024"},
                 {2, "CVDL2|GILFE|M2424|D2429|GGWSL|J1212|D1612|M1620|D0820|LLV i"},
                 {3, "J1216||D1616||M5316|D5516|T5516|LRV o||T0820"},
                 {4, "M1206|D1205|D2405|D2409|M2009|D2003|T2003|LRVcc|J2005"},
                 {5, "M2816|D3016|D3003|D4503|D4509|||J4905|M4903|LRVcc"},
                 {6, "M4120|5551R|M3706|RVDL1|D3713|RVDL2|D3724|CVDL1|G1524|M4524"},
                 {7, "CVDL2|GILFE|M4924|D4929|GGWSL|J3712|D4112|J3720|D4120|J4020"},
                 {8, "D4016|D4116|D4116|M3706|D3705|D4905|D4909|M4909|D4903|T4903"}}},
    {"APPLIC6", {{1, "M1620|5551R|M1206|RVDL1|D1213|D1224|CVDL1|G1524|M2024|CVDL2"},
                 {2, "GILFE|M2424|D2429|GGWSL|J1212|D1612|M1620|D0820|LLV i|J1216"},
                 {3, "D1616|M5316|D5516|T5516|LRV o|J3016|CHRU3|D3616|D3620|T0820"},
                 {4, "M1206|D1205|D2405|D2409|M2009|D2003|T2003|LRVcc|J2005|M2816"},
                 {5, "D3016|D3011|RVUR3|D3005|D3805|J4605|D4609|J5005|M5003|LRVcc"},
                 {6, "M4220|5551R|J3805|M3806|RVDR2|D3813|D3824|CVDL4|G1524|M4624"},
                 {7, "CVDL5|GILFE|M5024|D5029|GGWSL|J3812|D4212|M3620|D4220|J3816"},
                 {8, "|D4216|D4216|M3806|D3805|D5005|D5009|M5009|D5003|T5003"}}},
    {"APPLIC7", {{1, "M1320|5551R|M0906|RVDL1|D0913|RVDL2|D0924|CVDL1|G1524|M1724"},
                 {2, "CVDL2|GILFE|M2124|D2129|GGWSL|J0912|D1312|J0920|D1320|J1220"},
                 {3, "D1216|D1316|M6816|D7016|T7016|LDV o|J4516|CHRU3|D5116|D5120"},
                 {4, "M0906|D0905|D2105|D2109|M1709|D1703|T1703|LRVcc|J1705|M4316"},
                 {5, "D4516|D4511|RVUR3|D4505|D5305|J6105|D6109|J6505|M6503|LRVcc"},
                 {6, "M5720|5551R|J5305|M5306|RVDR4|D5313|D5324|CVDL4|G1224|M6124"},
                 {7, "CVDL5|GILFE|M6524|D6529|GGWSL|J5312|D5712|M5120|D5720|J5316"},
                 {8, "|D5716|D5716|M5306|D5305|D6505|D6509|M6509|D6503|T6503"},
                 {9, "M2916|cLFSV|M2516|D2916|M3916|D4316|M3421|D3429|GKADS"}}},
    {"APPLIC8", {{1, "M1212|D1222|M1217|D1617|M1317|LL3  |M1617|xaRFU"},
                 {2, "M1623|D1629|GTXEU"},
                 {3, "M2723|spIUR|M2517|D2717|M2523|D2723"},
                 {5, "M4212|D4222|M4217|D4617|M4317|LL3  |M4617|RHRU1|D5317"},
                 {6, "M5323|spURO|M5323|CVDR1|GKKDA"}}},
    {"APPLIC9", {{1, "M3120|5551R|M2706|RVDL1|D2713|RVDL2|D2724|CVDL1|G1524"},
                 {2, "||M3924|D3929|GGWSL|J2712|D3112|J2720|D3120"},
                 {3, "J3020|D3016|D3116"},
                 {4, "M2706|D2705|D3905|D3909|M3509|D3503|T3503|LRVcc|J3505"},
                 {5, "M4316|D4616|T4616|LRV o"},
                 {6, "M3524||D1724|T1724|LLVin"}}},
    {"APPLI10", {{1, "M3120|5551R|M2706|RVDL1|D2713||D2724|CVDL1|G1524"},
                 {2, "||M3924|D3929|GGWSL|J2712|D3112|M3120|D2020"},
                 {3, "J2716||D3116|||||||T2020"},
                 {4, "M2706|D2705|D3905|D3909|M3509|D3503|T3503|LRVcc|J3505"},
                 {5, "M4316|D4616|T4616|LRV o"},
                 {7, "M3524|D2024|T2024"}}},
    {"APPLI11", {{1, "M1620|5551R|M1206|RVDL1|D1213|RVDL2|D1224|CVDL1|G1524|M2024"},
                 {2, "CVDL2|GILFE|M2424|D2429|GGWSL|J1212|D1612|J1220|D1620"},
                 {3, "J1520|D1516|D1616"},
                 {4, "M1206|D1205|D2405|D2409|M2009|D2003|T2003|LRVcc|J2005"},
                 {5, "M2816|D3216|D3212|D3712|jXNIL"},
                 {6, "M3716|D3516|D3529|T3529|LRVcc"},
                 {7, "M3720|D3520|J3520"},
                 {8, "M4108|D4103|T4103|LRVcc"},
                 {9, "M4516|D4916|T4916|LRV o"}}},
    {"APPLI12", {{1, "M1620|5551R|M1206|RVDL1|D1213|RVDL2|D1224|CVDL1|G1524|M2024"},
                 {2, "CVDL2|GILFE|M2424|D2429|GGWSL|J1212|D1612|J1220|D1620"},
                 {3, "J1520|D1516|D1616"},
                 {4, "M1206|D1205|D2405|D2409|M2009|D2003|T2003|LRVcc|J2005"},
                 {5, "M2816|D3016|CHRU3|D3716|J3716|D3718|dVDR2|D3729|GKFUP"},
                 {6, "M4710|D3710|D3711|dVDR1|D3716"},
                 {7, "J4210|D4214|CVDR4|D4229|GZEAF"},
                 {8, "T4710|LRV -"}}},
    {"APPLI13", {{1, "M1620|5551R|M1206|RVDL1|D1213|RVDL2|D1224|CVDL1|G1524|M2024"},
                 {2, "CVDL2|GILFE|M2424|D2429|GGWSL|J1212|D1612|J1220|D1620"},
                 {3, "J1520|D1516|D1616"},
                 {4, "M1206|D1205|D2405|D2409|M2009|D2003|T2003|LRVcc|J2005"},
                 {5, "M2816|D3116|xp116|M3122|D3129|GXJJM"},
                 {6, "M4014|D4614|D4616|J4616|M4024|D4624|D4622|J4622|J4119|J5122"},
                 {7, "M4119|D4116|D4216|dHRL1|D4716|dHRL2|D5116|D5122"},
                 {8, "M4119|D4122|D4222|dHRL3|D4722|dHRL4|D5122"},
                 {9, "M4119|D5419|D5412|D6312|T6312|LRV +"},
                 {10, "M5122|D5127|D6327|T6327|LRV -|J5712|D5716|CVDR3|D5727|J5727"}}},
    {"APPLI14", {{1, "M1620|5551R|M1206|RVDL1|D1213|RVDL2|D1224|CVDL1|G1524|M2024"},
                 {2, "CVDL2|GILFE|M2424|D2429|GGWSL|J1212|D1612|J1220|D1620"},
                 {3, "J1520|D1516|D1616"},
                 {4, "M1206|D1205|D2405|D2409|M2009|D2003|T2003|LRVcc|J2005"},
                 {5, "M2816|D3116|RHRU3|D3916|J3916|D3912|D4112|tRN1x|J4516"},
                 {6, "M3916|D3920|D4120|tRP2x"},
                 {7, "M4524|D4529|GTXEU|M4508|D4503|T4503|LRVcc"},
                 {8, "J4506|D4606|dHRU1|D5106|J5106|D5206|dHRU2|D5706|J5706|D6206"},
                 {9, "M5106|D5108|CVDR3|D5116|D4516"},
                 {10, "M5706|D5713|CVDR4|D5729|GXXXX|||T6206|LRV o"}}},
    {"APPLI15", {}},
    {"APPLI16", {}},
};
// clang-format on

std::vector<std::string> Slots(std::string_view listed) {
  std::vector<std::string> slots;
  if (listed.empty()) return slots;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = listed.find('|', start);
    slots.emplace_back(listed.substr(start, bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return slots;
}

std::string Token(const std::string& line, int slot) {
  return line.substr(6 * slot, 5);
}

TEST(CircuitsDataTest, HolderHasTwentyBlocksOfBareNameAndTenFixedWidthLines) {
  const auto& holder = SHCircuits();
  ASSERT_EQ(holder.size(), 220u);
  ASSERT_EQ(kExpected.size(), 20u);
  for (std::size_t block = 0; block < 20; ++block) {
    EXPECT_EQ(holder[block * 11], kExpected[block].name);
    for (std::size_t n = 1; n <= 10; ++n) {
      const std::string& line = holder[block * 11 + n];
      ASSERT_EQ(line.size(), 59u) << kExpected[block].name << " line " << n;
      for (std::size_t gap = 5; gap < 59; gap += 6) {
        EXPECT_EQ(line[gap], ' ') << kExpected[block].name << " line " << n << " column " << gap;
      }
    }
  }
}

TEST(CircuitsDataTest, EveryCommandStandsInItsSlotAndEveryOtherSlotIsFiller) {
  const auto& holder = SHCircuits();
  ASSERT_EQ(holder.size(), 220u);
  for (std::size_t block = 0; block < kExpected.size(); ++block) {
    std::array<std::vector<std::string>, 11> expected_slots;
    for (const auto& [n, listed] : kExpected[block].lines) expected_slots[n] = Slots(listed);
    for (int n = 1; n <= 10; ++n) {
      const std::string& line = holder[block * 11 + n];
      const auto& slots = expected_slots[n];
      ASSERT_LE(slots.size(), static_cast<std::size_t>(kTokensPerLine));
      for (int slot = 0; slot < kTokensPerLine; ++slot) {
        const std::string token = Token(line, slot);
        const bool filler = slot >= static_cast<int>(slots.size()) || slots[slot].empty();
        if (filler) {
          EXPECT_EQ(token[0], 'X') << kExpected[block].name << " line " << n << " slot " << slot;
        } else {
          EXPECT_EQ(token, slots[slot]) << kExpected[block].name << " line " << n;
        }
      }
    }
  }
}

TEST(CircuitsDataTest, ScriptsAreTheTenLinesAfterTheirBlocksName) {
  const auto& holder = SHCircuits();
  // clang-format off
  struct Case { std::vector<std::string> script; std::size_t first_line; };
  const Case cases[] = {
      {DesignScript(1),        1},
      {DesignScript(2),       12},
      {DesignScript(3),       23},
      {DesignScript(4),       34},
      {ApplicationScript(1),  45},
      {ApplicationScript(14), 188},
  };
  // clang-format on
  for (const Case& c : cases) {
    ASSERT_EQ(c.script.size(), 10u);
    const std::vector<std::string> expected(holder.begin() + c.first_line,
                                            holder.begin() + c.first_line + 10);
    EXPECT_EQ(c.script, expected) << "first line " << c.first_line;
  }
}

TEST(CircuitsDataTest, UnknownModeOrApplicationGivesNoScript) {
  EXPECT_TRUE(DesignScript(0).empty());
  EXPECT_TRUE(DesignScript(5).empty());
  EXPECT_TRUE(ApplicationScript(0).empty());
  EXPECT_TRUE(ApplicationScript(17).empty());
}

}  // namespace
}  // namespace t555
