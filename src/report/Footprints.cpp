#include "report/Footprints.h"

namespace t555::report {
namespace {

// A capacitor footprint for values up to `up_to` farads; the last row takes any larger value.
struct SizeRow {
  double up_to;
  const char* footprint;
};

// Box film parts with a 5 mm pitch up to 1 uF, the larger ones at 15 and 22.5 mm; radial and SMD
// electrolytics at the usual case sizes for 16 to 25 V parts.
// clang-format off
constexpr SizeRow kFilmTht[] = {
    {100e-9, "Capacitor_THT:C_Rect_L7.2mm_W2.5mm_P5.00mm_FKS2_FKP2_MKS2_MKP2"},
    {470e-9, "Capacitor_THT:C_Rect_L7.2mm_W4.5mm_P5.00mm_FKS2_FKP2_MKS2_MKP2"},
    {1e-6,   "Capacitor_THT:C_Rect_L7.2mm_W5.5mm_P5.00mm_FKS2_FKP2_MKS2_MKP2"},
    {4.7e-6, "Capacitor_THT:C_Rect_L18.0mm_W7.0mm_P15.00mm_FKS3_FKP3"},
    {0.0,    "Capacitor_THT:C_Rect_L26.5mm_W8.5mm_P22.50mm_MKS4"},
};
constexpr SizeRow kElectrolyticTht[] = {
    {47e-6,   "Capacitor_THT:CP_Radial_D5.0mm_P2.00mm"},
    {220e-6,  "Capacitor_THT:CP_Radial_D6.3mm_P2.50mm"},
    {470e-6,  "Capacitor_THT:CP_Radial_D8.0mm_P3.50mm"},
    {1000e-6, "Capacitor_THT:CP_Radial_D10.0mm_P5.00mm"},
    {2200e-6, "Capacitor_THT:CP_Radial_D12.5mm_P5.00mm"},
    {0.0,     "Capacitor_THT:CP_Radial_D16.0mm_P7.50mm"},
};
constexpr SizeRow kElectrolyticSmd[] = {
    {47e-6,   "Capacitor_SMD:CP_Elec_5x5.4"},
    {220e-6,  "Capacitor_SMD:CP_Elec_6.3x7.7"},
    {470e-6,  "Capacitor_SMD:CP_Elec_8x10"},
    {1000e-6, "Capacitor_SMD:CP_Elec_10x10"},
    {0.0,     "Capacitor_SMD:CP_Elec_16x17.5"},
};
// clang-format on

template <std::size_t N>
std::string BySize(const SizeRow (&rows)[N], double farads) {
  for (std::size_t i = 0; i + 1 < N; ++i) {
    if (farads <= rows[i].up_to * (1.0 + 1e-9)) return rows[i].footprint;
  }
  return rows[N - 1].footprint;
}

bool Smd(FootprintStyle style) {
  return style == FootprintStyle::SurfaceMount;
}

}  // namespace

CapacitorTechnology TechnologyOf(std::string_view description) {
  if (description.find("electrolytic") != std::string_view::npos) {
    return CapacitorTechnology::Electrolytic;
  }
  if (description.find("ceramic") != std::string_view::npos) return CapacitorTechnology::Ceramic;
  return CapacitorTechnology::Film;
}

std::string TimerFootprint(int timer_kind, FootprintStyle style) {
  const bool dual = timer_kind != 0;
  if (Smd(style)) {
    return dual ? "Package_SO:SOIC-14_3.9x8.7mm_P1.27mm" : "Package_SO:SOIC-8_3.9x4.9mm_P1.27mm";
  }
  return dual ? "Package_DIP:DIP-14_W7.62mm" : "Package_DIP:DIP-8_W7.62mm";
}

std::string ResistorFootprint(FootprintStyle style) {
  return Smd(style) ? "Resistor_SMD:R_0805_2012Metric"
                    : "Resistor_THT:R_Axial_DIN0207_L6.3mm_D2.5mm_P10.16mm_Horizontal";
}

std::string CapacitorFootprint(CapacitorTechnology technology, double farads,
                               FootprintStyle style) {
  if (technology == CapacitorTechnology::Electrolytic) {
    return Smd(style) ? BySize(kElectrolyticSmd, farads) : BySize(kElectrolyticTht, farads);
  }
  if (Smd(style)) return "Capacitor_SMD:C_0805_2012Metric";
  if (technology == CapacitorTechnology::Ceramic) {
    return "Capacitor_THT:C_Disc_D5.0mm_W2.5mm_P5.00mm";
  }
  return BySize(kFilmTht, farads);
}

std::string DiodeFootprint(FootprintStyle style) {
  return Smd(style) ? "Diode_SMD:D_SOD-123" : "Diode_THT:D_DO-35_SOD27_P7.62mm_Horizontal";
}

std::string ConnectorFootprint(int pins) {
  return "Connector_PinHeader_2.54mm:PinHeader_1x0" + std::to_string(pins) + "_P2.54mm_Vertical";
}

}  // namespace t555::report
