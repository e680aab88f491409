// The board-house BOMs read back as RFC 4180 CSV: one row per value and footprint, quoted fields
// where a comma or a quote needs it, CR LF after each record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/Bom.h"

namespace t555::report::test {
namespace {

// An RFC 4180 reader: records of fields; an unquoted CR LF ends a record.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text, bool& crlf) {
  std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
  crlf = true;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    std::string& field = records.back().back();
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      records.back().emplace_back();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      records.emplace_back(1);
      ++i;
    } else if (c == '\n') {
      crlf = false;
      records.emplace_back(1);
    } else {
      field += c;
    }
  }
  if (records.back() == std::vector<std::string>(1)) records.pop_back();
  return records;
}

HandOffInput BelowFifty() {
  HandOffInput in;
  in.mode = 3;
  in.r1 = 3600;
  in.r2 = 11000;
  in.c1 = 100e-9;
  in.parts = {{"R1", "3.6 K", "5 %", "E24", "metal-film resistor", 0.02, {}},
              {"C1", "100 nF", "10 %", "E12", "timing film capacitor, \"box\"", std::nullopt, {}},
              {"D1", "1N4148", "", "", "small-signal silicon diode", std::nullopt, {}},
              {"D2", "1N4148", "", "", "small-signal silicon diode", std::nullopt, {}}};
  return in;
}

TEST(BomTest, KiCadColumnsGroupedByValueAndFootprint) {
  bool crlf = false;
  const auto rows = ReadCsv(KiCadBomCsv(BelowFifty()), crlf);
  EXPECT_TRUE(crlf);
  ASSERT_EQ(rows.size(), 8u);  // header, IC1, R1, R2, C1, C2, D1+D2, J1
  EXPECT_EQ(rows[0],
            (std::vector<std::string>{"Reference", "Value", "Footprint", "Qty", "Description"}));
  EXPECT_EQ(rows[2],
            (std::vector<std::string>{
                "R1", "3.6k", "Resistor_THT:R_Axial_DIN0207_L6.3mm_D2.5mm_P10.16mm_Horizontal", "1",
                "metal-film resistor, 5 %"}));
  EXPECT_EQ(rows[4][4], "timing film capacitor, \"box\", 10 %");
  EXPECT_EQ(rows[6], (std::vector<std::string>{"D1,D2", "1N4148",
                                               "Diode_THT:D_DO-35_SOD27_P7.62mm_Horizontal", "2",
                                               "small-signal silicon diode"}));
  EXPECT_EQ(rows[7][0], "J1");
  EXPECT_EQ(rows[7][2], "Connector_PinHeader_2.54mm:PinHeader_1x03_P2.54mm_Vertical");
}

TEST(BomTest, JlcpcbColumnsWithTheFootprintsNameAlone) {
  HandOffInput in = BelowFifty();
  in.footprints = FootprintStyle::SurfaceMount;
  in.r2 = 3600;  // the same value as R1: one row for both
  bool crlf = false;
  const auto rows = ReadCsv(JlcpcbBomCsv(in), crlf);
  EXPECT_TRUE(crlf);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Comment", "Designator", "Footprint"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"555", "IC1", "SOIC-8_3.9x4.9mm_P1.27mm"}));
  EXPECT_EQ(rows[2], (std::vector<std::string>{"3.6k", "R1,R2", "R_0805_2012Metric"}));
  EXPECT_EQ(rows[5], (std::vector<std::string>{"1N4148W", "D1,D2", "D_SOD-123"}));
}

TEST(BomTest, ThePartsFormIsThePartsList) {
  const HandOffInput in = BelowFifty();
  EXPECT_EQ(BomCsv(BomFormat::Parts, in), sim::PartsListCsv(in.parts));
}

}  // namespace
}  // namespace t555::report::test
