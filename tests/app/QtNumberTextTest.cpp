// The Simulation window's numbers are written Qt-free (sim/SimulationTexts.h) so the browser page
// shares them; they must read exactly as Qt's own formatting wrote them in the window.
#include <gtest/gtest.h>

#include <QString>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "sim/SimulationTexts.h"

namespace t555 {
namespace {

// Gives 24 chosen values and 27 decades of 7 mantissas in both signs, 402 in all. Many lie next to
// a rounding step: 999.9951 is below 1e3 and takes no prefix, yet five digits round it up to
// "1000".
std::vector<double> Values() {
  std::vector<double> values = {999.2449, 1e5,      0.000123456, 12345.6, 0.0,     -0.0,
                                1.0,      99999.5,  99999.4,     0.5,     1e-5,    1.00005,
                                1.00015,  -2.5e-7,  123456789.0, 1e21,    1e-300,  7.5e-4,
                                999.995,  999.9951, 0.1 + 0.2,   1.0 / 3, 2.0 / 3, 1e15 / 7};
  // Mantissas across many decades, rounding cases among them.
  for (int exponent = -14; exponent <= 12; ++exponent) {
    for (double mantissa : {1.0, 1.23455, 2.71828, 4.99995, 6.02214, 9.99995, 9.999949}) {
      values.push_back(mantissa * std::pow(10.0, exponent));
      values.push_back(-mantissa * std::pow(10.0, exponent));
    }
  }
  return values;
}

// The window's own formatting before it moved: the value scaled to its prefix, by Qt.
QString QtSiText(double value, const char* unit) {
  // Ordered from large to small, so the first prefix not above the magnitude is the largest that
  // fits: 1234.5 gives "1.2345 k".
  static const std::array<std::pair<double, const char*>, 8> kPrefixes = {{{1e9, "G"},
                                                                           {1e6, "M"},
                                                                           {1e3, "k"},
                                                                           {1.0, ""},
                                                                           {1e-3, "m"},
                                                                           {1e-6, "\u00b5"},
                                                                           {1e-9, "n"},
                                                                           {1e-12, "p"}}};
  // Values below 1e-12, zero among them, match no entry and keep the last prefix, so 0.0 reads "0
  // p" before the unit.
  auto chosen = kPrefixes.back();
  for (const auto& prefix : kPrefixes) {
    if (std::fabs(value) >= prefix.first) {
      chosen = prefix;
      break;
    }
  }
  return QStringLiteral("%1 %2%3").arg(QString::number(value / chosen.first, 'g', 5),
                                       QString::fromUtf8(chosen.second), QString::fromLatin1(unit));
}

TEST(QtNumberTextTest, SignificantDigitsAsQtWritesThem) {
  for (double v : Values()) {
    EXPECT_EQ(sim::SiText(v, "Hz"), QtSiText(v, "Hz").toStdString()) << v;
    // A result filled by hand; no simulation runs. The value goes in as the supply only to have it
    // formatted with four significant digits.
    sim::SimResult result;
    result.status = sim::RunStatus::Ok;
    result.request.vcc = v;
    result.time_points = 321;
    EXPECT_EQ(sim::StatusText(result),
              QStringLiteral("Simulated with the %1 timer model at %2 V: %3 time points.")
                  .arg(QString::fromStdString(std::string(sim::ModelName(result.request.model))),
                       QString::number(v, 'g', 4))
                  .arg(result.time_points)
                  .toStdString())
        << v;
  }
}

TEST(QtNumberTextTest, DecimalsAndSignedPercentAsQtWroteThem) {
  for (double v : Values()) {
    if (std::fabs(v) > 1e12) continue;  // no percentages of that size
    // Dividing and multiplying again can change the last bit of v, so the expected side repeats
    // both steps to round the same number.
    EXPECT_EQ(sim::PercentText(v / 100.0),
              (QString::number(v / 100.0 * 100.0, 'f', 2) + QStringLiteral(" %")).toStdString())
        << v;
    // Anything that rounds to zero loses its sign: -2.5e-7 must read "+0.00 %" and not "-0.00 %".
    const double shown = std::fabs(v) < 0.005 ? 0.0 : v;
    EXPECT_EQ(sim::ErrorText(v), QString::asprintf("%+.2f %%", shown).toStdString()) << v;
  }
}

}  // namespace
}  // namespace t555
