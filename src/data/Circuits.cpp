// The stored circuits. Each block is written as its name and its script lines 1..10, each line
// given up to its last command; the rest of a line, and every line left out, holds fillers.
#include "data/Circuits.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace t555 {
namespace {

// The table holds the four DESIGN blocks first, then the sixteen APPLI ones, and DesignScript and
// ApplicationScript find a block purely by that position. Inserting or reordering entries
// therefore changes which script a number returns. Listing more than twenty entries does not
// compile, but listing fewer does: the remaining blocks would have empty names and nothing but
// filler lines.
constexpr std::size_t kBlockCount = 20;
// Also the stride of the holder: each block takes one name string plus this many lines, so
// BuildHolder and BlockScript must both work with kScriptLines + 1, which is 11.
constexpr std::size_t kScriptLines = 10;
constexpr std::size_t kLineChars = 59;  // ten 5-character tokens, one blank between them
// Has to stay five characters long: with its blank it adds six per step, and only that step brings
// a line of whole tokens to exactly 59.
constexpr std::string_view kFillerToken = "XXXXX";

// Holds views of string literals, which live as long as the program, so the table can be constexpr
// and owns no text. Tokens shorter than five characters carry their own padding blanks, as in "LR2
// " before its separating blank; removing those would shift the tokens after them out of their
// six-character columns.
struct StoredBlock {
  // Copied into the holder ahead of the block's lines but not compared with anything in the
  // lookups below, which go by index.
  std::string_view name;
  // An empty entry (or one not given) is a line of fillers.
  std::array<std::string_view, kScriptLines> lines;
};

// clang-format off
constexpr std::array<StoredBlock, kBlockCount> kBlocks = {{
    {"DESIGN1", {"M1620 5551R M1206 RVDL1 D1213 RVDL2 D1224 CVDL1 G1524 M2024",
                 "CVDL2 GILFE M2424 D2429 GGWSL J1212 D1612 J1220 D1620",
                 "J1520 D1516 D1616",
                 "M1206 D1205 D2405 D2409 M2009 D2003 T2003 LRVcc J2005",
                 "M2816 D3116 T3116 LRV o"}},
    {"DESIGN2", {"M1820 5551R M1106 RVDL1 X1213 XVDL2 D1124 CVDL1 G1524 M2224",
                 "CVDL2 GILFE M2624 D2629 GGWSL J1112 D1312 RHRU2 D1912 J1120",
                 "D1820 J1116 D1816",
                 "M1106 D1105 D2605 D2609 M2209 D2203 T2203 LRVcc J2205",
                 "M3016 D3316 T3316 LRV o"}},
    {"DESIGN3", {"M1620 5551R M1206 RVDL1 D1212 RVDL2 X1224 D1224 CVDL1 G1524",
                 "M2024 CVDL2 GILFE M2424 D2429 GGWSL J1212 D1612 J1220 D1620",
                 "J1520 D1516 D1616",
                 "M1206 D1205 D2405 D2409 M2009 D2003 T2003 LRVcc J2005",
                 "M2816 D3116 T3116 LRV o",
                 "J1512 dVDL1 D1516 J1516",
                 "M1220 dVUL2"}},
    {"DESIGN4", {"M1620 5551R M1206 RVDL1 D1213 XVDL2 D1224 CVDL1 G1524 M2024",
                 "CVDL2 GILFE M2424 D2429 GGWSL J1212 D1612 M1620 D0820 LLV i",
                 "J1216 X1516 D1616 XGHSL XZEAF XXIWT XZHKV XAGBN XKADS T0820",
                 "M1206 D1205 D2405 D2409 M2009 D2003 T2003 LRVcc J2005",
                 "M2816 D3116 T3116 LRV o",
                 "M0521 D0621 D0623 D0723 D0721 D0821"}},
    {"APPLIC1", {"M3818 D3816 RVUR2 D3810 T3810 LRVcc M3020",
                 "J3818 D4418 LR2   XRAEE M4412 D4424 M3818 D3718 CHLU1 D3118",
                 "D2916 RVUL1 D2910 T2910 LRVcc M2920 D2925 GZHKV T2920 T2916",
                 "J0818 D1418 LR2   M1412 D1424",
                 "M0520 D0620 D0622 D0722 D0720 D0820",
                 "M6518 D6516 RVUR2 D6510 T6510 LRVcc",
                 "J6518 D7118 M7018 LU2   M7112 D7124 M6518 D6418 CHLU1 D5818",
                 "T5818 XLFSV M5520 D5620 D5622 D5822 D5820 D5920"}},
    {"APPLIC2", {"M3620 5551R M3206 RVDL1 D3213 XVDL2 D3224 CVDL1 G1524 M4024",
                 "CVDL2 GILFE M4424 D4429 GGWSL J3212 D3612 M3620 D1520 LLV i",
                 "J3216 X1516 D3616 XGHSL XZEAF XXIWT XZHKV XAGBN XKADS T1520",
                 "M3206 D3205 D4405 D4409 M4009 D4003 T4003 LRVcc J4005",
                 "M4816 D5116 T5116 LRV o",
                 "M1021 D1121 D1123 D1223 D1221 D1321 D1323 D1423 D1421 D1521",
                 "M2025 tRP1V M2421 D2416 D3216",
                 "M2025 D2020 J2020 XRAEE XKKDA XNTOG XWBMB XJRFU M2429 GXXXX"}},
    {"APPLIC3", {"M2120 5551R M1706 RVDL1 D1713 XVDL2 D1724 CVDL1 G1524 M2524",
                 "CVDL2 GILFE M2924 D2929 GGWSL J1712 D2112 M2120 D1320 LLV i",
                 "J1716 X1516 D2116 XGHSL XZEAF XXIWT XZHKV XAGBN XKADS T1320",
                 "M1706 D1705 D2905 D2909 M2509 D2503 T2503 LRVcc J2505",
                 "M3316 D3616 dHRU1 D4416 rXNIL M4422 D4222 J4222 D4221 dVUL2",
                 "M1021 D1121 D1123 D1223 D1221 D1321",
                 "M4219 D4216 J4216 J4222 D4229 GXIWT"}},
    {"APPLIC4", {"M1620 5551R M1206 RVDL1 D1213 XVDL2 D1224 CVDL1 G1524 M2024",
                 "CVDL2 GILFE M2424 D2429 GGWSL J1212 D1612 M1620 D0820 LLV i",
                 "J1216 X1516 D1616 XGHSL XZEAF XXIWT XZHKV XAGBN XKADS T0820",
                 "M1206 D1205 D2405 D2409 M2009 D2003 T2003 LRVcc J2005",
                 "M2816 D3116 T3116 LRV o",
                 "M0521 D0621 D0623 D0723 D0721 D0821 D0823 D0923 D0921 D1021"}},
    {"APPLIC5", {"M1620 5551R M1206 RVDL1 D1213 XVDL2 D1224 CVDL1 G1524 M2024",
                 "CVDL2 GILFE M2424 D2429 GGWSL J1212 D1612 M1620 D0820 LLV i",
                 "J1216 X1516 D1616 XGHSL M5316 D5516 T5516 LRV o XKADS T0820",
                 "M1206 D1205 D2405 D2409 M2009 D2003 T2003 LRVcc J2005",
                 "M2816 D3016 D3003 D4503 D4509 XXJJM XBWTE J4905 M4903 LRVcc",
                 "M4120 5551R M3706 RVDL1 D3713 RVDL2 D3724 CVDL1 G1524 M4524",
                 "CVDL2 GILFE M4924 D4929 GGWSL J3712 D4112 J3720 D4120 J4020",
                 "D4016 D4116 D4116 M3706 D3705 D4905 D4909 M4909 D4903 T4903"}},
    {"APPLIC6", {"M1620 5551R M1206 RVDL1 D1213 D1224 CVDL1 G1524 M2024 CVDL2",
                 "GILFE M2424 D2429 GGWSL J1212 D1612 M1620 D0820 LLV i J1216",
                 "D1616 M5316 D5516 T5516 LRV o J3016 CHRU3 D3616 D3620 T0820",
                 "M1206 D1205 D2405 D2409 M2009 D2003 T2003 LRVcc J2005 M2816",
                 "D3016 D3011 RVUR3 D3005 D3805 J4605 D4609 J5005 M5003 LRVcc",
                 "M4220 5551R J3805 M3806 RVDR2 D3813 D3824 CVDL4 G1524 M4624",
                 "CVDL5 GILFE M5024 D5029 GGWSL J3812 D4212 M3620 D4220 J3816",
                 "X4016 D4216 D4216 M3806 D3805 D5005 D5009 M5009 D5003 T5003"}},
    {"APPLIC7", {"M1320 5551R M0906 RVDL1 D0913 RVDL2 D0924 CVDL1 G1524 M1724",
                 "CVDL2 GILFE M2124 D2129 GGWSL J0912 D1312 J0920 D1320 J1220",
                 "D1216 D1316 M6816 D7016 T7016 LDV o J4516 CHRU3 D5116 D5120",
                 "M0906 D0905 D2105 D2109 M1709 D1703 T1703 LRVcc J1705 M4316",
                 "D4516 D4511 RVUR3 D4505 D5305 J6105 D6109 J6505 M6503 LRVcc",
                 "M5720 5551R J5305 M5306 RVDR4 D5313 D5324 CVDL4 G1224 M6124",
                 "CVDL5 GILFE M6524 D6529 GGWSL J5312 D5712 M5120 D5720 J5316",
                 "X4016 D5716 D5716 M5306 D5305 D6505 D6509 M6509 D6503 T6503",
                 "M2916 cLFSV M2516 D2916 M3916 D4316 M3421 D3429 GKADS"}},
    {"APPLIC8", {"M1212 D1222 M1217 D1617 M1317 LL3   M1617 xaRFU",
                 "M1623 D1629 GTXEU",
                 "M2723 spIUR M2517 D2717 M2523 D2723",
                 "",
                 "M4212 D4222 M4217 D4617 M4317 LL3   M4617 RHRU1 D5317",
                 "M5323 spURO M5323 CVDR1 GKKDA"}},
    {"APPLIC9", {"M3120 5551R M2706 RVDL1 D2713 RVDL2 D2724 CVDL1 G1524",
                 "XVDL2 XILFE M3924 D3929 GGWSL J2712 D3112 J2720 D3120",
                 "J3020 D3016 D3116",
                 "M2706 D2705 D3905 D3909 M3509 D3503 T3503 LRVcc J3505",
                 "M4316 D4616 T4616 LRV o",
                 "M3524 X3525 D1724 T1724 LLVin"}},
    {"APPLI10", {"M3120 5551R M2706 RVDL1 D2713 XVDL2 D2724 CVDL1 G1524",
                 "XVDL2 XILFE M3924 D3929 GGWSL J2712 D3112 M3120 D2020",
                 "J2716 X1516 D3116 XGHSL XZEAF XXIWT XZHKV XAGBN XKADS T2020",
                 "M2706 D2705 D3905 D3909 M3509 D3503 T3503 LRVcc J3505",
                 "M4316 D4616 T4616 LRV o",
                 "",
                 "M3524 D2024 T2024"}},
    {"APPLI11", {"M1620 5551R M1206 RVDL1 D1213 RVDL2 D1224 CVDL1 G1524 M2024",
                 "CVDL2 GILFE M2424 D2429 GGWSL J1212 D1612 J1220 D1620",
                 "J1520 D1516 D1616",
                 "M1206 D1205 D2405 D2409 M2009 D2003 T2003 LRVcc J2005",
                 "M2816 D3216 D3212 D3712 jXNIL",
                 "M3716 D3516 D3529 T3529 LRVcc",
                 "M3720 D3520 J3520",
                 "M4108 D4103 T4103 LRVcc",
                 "M4516 D4916 T4916 LRV o"}},
    {"APPLI12", {"M1620 5551R M1206 RVDL1 D1213 RVDL2 D1224 CVDL1 G1524 M2024",
                 "CVDL2 GILFE M2424 D2429 GGWSL J1212 D1612 J1220 D1620",
                 "J1520 D1516 D1616",
                 "M1206 D1205 D2405 D2409 M2009 D2003 T2003 LRVcc J2005",
                 "M2816 D3016 CHRU3 D3716 J3716 D3718 dVDR2 D3729 GKFUP",
                 "M4710 D3710 D3711 dVDR1 D3716",
                 "J4210 D4214 CVDR4 D4229 GZEAF",
                 "T4710 LRV -"}},
    {"APPLI13", {"M1620 5551R M1206 RVDL1 D1213 RVDL2 D1224 CVDL1 G1524 M2024",
                 "CVDL2 GILFE M2424 D2429 GGWSL J1212 D1612 J1220 D1620",
                 "J1520 D1516 D1616",
                 "M1206 D1205 D2405 D2409 M2009 D2003 T2003 LRVcc J2005",
                 "M2816 D3116 xp116 M3122 D3129 GXJJM",
                 "M4014 D4614 D4616 J4616 M4024 D4624 D4622 J4622 J4119 J5122",
                 "M4119 D4116 D4216 dHRL1 D4716 dHRL2 D5116 D5122",
                 "M4119 D4122 D4222 dHRL3 D4722 dHRL4 D5122",
                 "M4119 D5419 D5412 D6312 T6312 LRV +",
                 "M5122 D5127 D6327 T6327 LRV - J5712 D5716 CVDR3 D5727 J5727"}},
    {"APPLI14", {"M1620 5551R M1206 RVDL1 D1213 RVDL2 D1224 CVDL1 G1524 M2024",
                 "CVDL2 GILFE M2424 D2429 GGWSL J1212 D1612 J1220 D1620",
                 "J1520 D1516 D1616",
                 "M1206 D1205 D2405 D2409 M2009 D2003 T2003 LRVcc J2005",
                 "M2816 D3116 RHRU3 D3916 J3916 D3912 D4112 tRN1x J4516",
                 "M3916 D3920 D4120 tRP2x",
                 "M4524 D4529 GTXEU M4508 D4503 T4503 LRVcc",
                 "J4506 D4606 dHRU1 D5106 J5106 D5206 dHRU2 D5706 J5706 D6206",
                 "M5106 D5108 CVDR3 D5116 D4516",
                 "M5706 D5713 CVDR4 D5729 GXXXX XNTOG XWBMB T6206 LRV o"}},
    {"APPLI15", {}},
    {"APPLI16", {}},
}};
// clang-format on

std::string FilledLine(std::string_view listed) {
  // An owned copy, because the listed text is a view of a constant and the fillers are appended to
  // it.
  std::string line(listed);
  // k tokens take 6k - 1 characters and each pass adds 6, so the length lands on 59 without
  // passing it. "M2816 D3116 T3116 LRV o" has 4 tokens and 23 characters; six passes add 36. A
  // listed text that is not made of whole five-character tokens would overshoot, since nothing is
  // cut off afterwards: 58 characters would become 64.
  while (line.size() < kLineChars) {
    // An empty line starts directly with a filler, without a leading blank: 5 characters, then
    // nine passes of 6, again 59. With a blank in front, the tokens would stand one column too far
    // right.
    if (!line.empty()) line += ' ';
    line += kFillerToken;
  }
  return line;
}

// Flattens the table into one list where block b has its name at index 11b and its lines at 11b +
// 1 to 11b + 10. Blocks of equal size are what let BlockScript compute a position instead of
// searching for a name.
std::vector<std::string> BuildHolder() {
  std::vector<std::string> holder;
  // 20 x 11 = 220 strings, the exact final size, so the vector does not reallocate while it is
  // filled.
  holder.reserve(kBlockCount * (kScriptLines + 1));
  for (const StoredBlock& block : kBlocks) {
    holder.emplace_back(block.name);
    // Runs over all ten array entries, including those the table leaves out, which are empty views
    // and become filler lines. APPLI15 and APPLI16 list no lines at all and still contribute ten
    // each, keeping the stride intact.
    for (std::string_view listed : block.lines) holder.push_back(FilledLine(listed));
  }
  return holder;
}

// The ten script lines that follow the name line of block `block` (0-based); an unknown block
// gives no lines rather than reading outside the holder.
std::vector<std::string> BlockScript(int block) {
  // Tested before any iterator is formed, since even computing a position outside the vector would
  // be undefined.
  if (block < 0 || block >= static_cast<int>(kBlockCount)) return {};
  // Bound by reference so that the 220 strings are not copied for each lookup.
  const auto& holder = SHCircuits();
  // The final + 1 steps over the name. Block 4, APPLIC1, has its name at index 44 and its lines at
  // 45 to 54; block 19, the last, ends at index 219, so the end of its range is exactly the
  // holder's end.
  const auto first = holder.begin() + block * static_cast<int>(kScriptLines + 1) + 1;
  // The braces hold two iterators, which select the vector's range constructor. The caller gets
  // its own copies of the ten lines and may change them without touching the holder.
  return {first, first + static_cast<int>(kScriptLines)};
}

}  // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid
// and later calls cost nothing more. The language guarantees that the initialisation of a local
// static runs once, even when threads make the first call together.
const std::vector<std::string>& SHCircuits() {
  static const std::vector<std::string> holder = BuildHolder();
  return holder;
}

// Modes 1 to 4 are blocks 0 to 3. The upper limit has to be tested here, because BlockScript
// accepts any of the twenty blocks: mode 5 would otherwise return the script of APPLIC1. Any other
// mode gives an empty vector.
std::vector<std::string> DesignScript(int mode) {
  return mode < 1 || mode > 4 ? std::vector<std::string>{} : BlockScript(mode - 1);
}

// Applications 1 to 16 are blocks 4 to 19, hence n + 3. Without the lower limit, n = 0 would
// return the script of DESIGN4. An empty vector means n is out of range; 15 and 16 are in range
// and give ten lines of fillers, so an empty result cannot be used to detect a block without
// drawing commands.
std::vector<std::string> ApplicationScript(int n) {
  return n < 1 || n > 16 ? std::vector<std::string>{} : BlockScript(n + 3);
}

}  // namespace t555
