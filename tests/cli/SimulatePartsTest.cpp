// `timer555-cli simulate` with standard parts, the tolerance spread, its histogram and the parts
// list, run as a user runs it.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>
#include <string>

#include "cli/RunCli.h"
#include "core/StandardValues.h"

namespace t555::cli::test {
namespace {

QStringList BelowFifty(std::initializer_list<const char*> more) {
  QStringList list{"simulate", "--mode", "3", "--frequency", "1000", "--duty", "25"};
  for (const char* a : more) list << a;
  return list;
}

TEST(SimulatePartsTest, BadValuesSayWhatIsWantedAndGiveStatusTwo) {
  struct Case {
    QStringList args;
    const char* message;
  };
  const Case cases[] = {
      {BelowFifty({"--parts", "E6"}), "--parts needs E12, E24 or E96, not 'E6'"},
      {BelowFifty({"--spread", "9"}),
       "--spread needs a number of samples from 10 to 5000, not '9'"},
      {BelowFifty({"--spread", "5001"}),
       "--spread needs a number of samples from 10 to 5000, not '5001'"},
      {BelowFifty({"--spread", "2e2"}),
       "--spread needs a number of samples from 10 to 5000, not '2e2'"},
      {BelowFifty({"--spread", "20", "--tolerance", "R=100%"}),
       "--tolerance needs R=5%,C=10% (percentages from 0 to below 100), not 'R=100%'"},
      {BelowFifty({"--spread", "20", "--distribution", "triangle"}),
       "--distribution needs uniform or normal, not 'triangle'"},
      {BelowFifty({"--spread", "20", "--seed", "-1"}),
       "--seed needs a whole number from 0 to 18446744073709551615, not '-1'"},
      {BelowFifty({"--spread", "20", "--accept", "0"}),
       "--accept needs a percentage above 0 and below 100, not '0'"},
      {BelowFifty({"--spread", "20", "--plot-spread", "spread.jpg"}),
       "--plot-spread needs a file name ending in .png or .svg, not 'spread.jpg'"},
      {BelowFifty({"--bom", "parts.txt"}),
       "--bom needs a file name ending in .csv, not 'parts.txt'"},
      {BelowFifty({"--plot-spread", "spread.png"}), "--plot-spread needs --spread N"},
      {BelowFifty({"--seed", "4"}),
       "--distribution, --seed, --accept, --vcc-range and --temperature belong to --spread N"},
      {BelowFifty({"--temperature", "0..70"}),
       "--distribution, --seed, --accept, --vcc-range and --temperature belong to --spread N"},
      {BelowFifty({"--spread", "20", "--vcc-range", "50"}),
       "--vcc-range needs a percentage above 0 and below 50, not '50'"},
      {BelowFifty({"--spread", "20", "--temperature", "70..0"}),
       "--temperature needs MIN..MAX in degrees Celsius, rising, within -55..125, such as 0..70, "
       "not '70..0'"},
      {BelowFifty({"--spread", "20", "--temperature", "hot"}),
       "--temperature needs MIN..MAX in degrees Celsius, rising, within -55..125, such as 0..70, "
       "not 'hot'"},
      {BelowFifty({"--spread", "20", "--temperature", "-60..20"}),
       "--temperature needs MIN..MAX in degrees Celsius, rising, within -55..125, such as 0..70, "
       "not '-60..20'"},
      {BelowFifty({"--spread"}), "--spread needs a value"},
  };
  for (const Case& c : cases) ExpectRefused(c.args, c.message);
}

TEST(SimulatePartsTest, ASupplyRangeBeyondThePartIsRefusedAndTheCornersAreInTheJson) {
  const CliResult refused = RunCli(
      BelowFifty({"--spread", "20", "--vcc-range", "10%", "--vcc", "4.6", "--part", "NE555"}));
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "The supply range 4.14 to 5.06 V leaves the NE555's 4.5 to 18 V.\n");
  EXPECT_EQ(refused.out, "");

  const CliResult r = RunCli(BelowFifty({"--spread", "20", "--vcc-range", "10", "--temperature",
                                         "-20..60", "--part", "TLC555", "--json"}));
  ASSERT_EQ(r.status, 0) << r.err;
  const QJsonObject spread = ParseJsonObject(r.out)["simulation"].toObject()["spread"].toObject();
  EXPECT_EQ(spread["part"].toString(), "TLC555");
  EXPECT_TRUE(spread["part_spread"].toBool());
  EXPECT_EQ(spread["supply_range_percent"].toDouble(), 10.0);
  EXPECT_EQ(spread["temperature"].toObject()["min"].toDouble(), -20.0);
  const QJsonArray corners = spread["corners"].toArray();
  ASSERT_EQ(corners.size(), 6);
  EXPECT_NEAR(corners[0].toObject()["vcc"].toDouble(), 8.1, 1e-9);
  EXPECT_EQ(corners[5].toObject()["celsius"].toDouble(), 60.0);
  EXPECT_GT(corners[5].toObject()["frequency"].toDouble(), 0.0);
}

TEST(SimulatePartsTest, AChosenCapacitorBringsItsUsualToleranceUnlessOneIsGiven) {
  struct Case {
    const char* kind;
    const char* tolerance;  // the --tolerance value, or null
    double c_percent;
  };
  const Case cases[] = {{"c0g", nullptr, 5.0},
                        {"electrolytic", nullptr, 20.0},
                        {"electrolytic", "R=1%", 20.0},
                        {"electrolytic", "C=5%", 5.0},
                        {"x7r", "r=2%,c=1%", 1.0}};
  for (const Case& c : cases) {
    QStringList args{"simulate",    "--mode", "4",        "--pulse", "1",
                     "--capacitor", c.kind,   "--spread", "10",      "--json"};
    if (c.tolerance) args << "--tolerance" << c.tolerance;
    const CliResult r = RunCli(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const QJsonObject spread = ParseJsonObject(r.out)["simulation"].toObject()["spread"].toObject();
    EXPECT_EQ(spread["c_tolerance_percent"].toDouble(), c.c_percent)
        << c.kind << " " << (c.tolerance ? c.tolerance : "");
  }
}

bool InE24(double value) {
  return NearestStandard(Series::E24, value) == value;
}

// The below-50 % design, compensated, built from E24 resistors, spread over 50 samples: the JSON
// objects, the histogram picture and the parts list agree with each other.
TEST(SimulatePartsTest, StandardPartsSpreadHistogramAndPartsListOfTheBelowFiftyDesign) {
  QTemporaryDir dir;
  const QString png = dir.filePath("spread.png");
  const QString csv = dir.filePath("parts.csv");
  const CliResult r =
      RunCli(BelowFifty({"--compensate", "--parts", "e24", "--spread", "50", "--plot-spread"})
             << png << "--bom" << csv << "--json");
  ASSERT_EQ(r.status, 0) << r.err;
  const QJsonObject sim = ParseJsonObject(r.out)["simulation"].toObject();
  const QJsonObject standard = sim["standard_parts"].toObject();
  EXPECT_EQ(standard["series"].toString(), "E24");
  EXPECT_TRUE(standard["found"].toBool());
  const double r1 = standard["r1"].toDouble();
  const double r2 = standard["r2"].toDouble();
  EXPECT_TRUE(InE24(r1)) << r1;
  EXPECT_TRUE(InE24(r2)) << r2;
  EXPECT_LE(standard["error"].toDouble(), 3.5);
  EXPECT_EQ(standard["simulations"].toInt(), 16);
  const QJsonObject spread = sim["spread"].toObject();
  EXPECT_EQ(spread["samples"].toInt(), 50);
  EXPECT_EQ(spread["distribution"].toString(), "uniform");
  const QJsonObject f = spread["frequency"].toObject();
  EXPECT_LE(f["min"].toDouble(), f["p5"].toDouble());
  EXPECT_LT(f["p5"].toDouble(), f["p50"].toDouble());
  EXPECT_LT(f["p50"].toDouble(), f["p95"].toDouble());
  EXPECT_LE(f["p95"].toDouble(), f["max"].toDouble());
  EXPECT_TRUE(spread["pulse_length"].isNull());
  const double share = spread["accepted_share"].toDouble();
  EXPECT_GT(share, 0.0);
  EXPECT_LE(share, 1.0);
  int counted = 0;
  const QJsonObject histogram = spread["histogram"].toObject();
  for (const QJsonValue& bin : histogram["bins"].toArray()) counted += bin["count"].toInt();
  EXPECT_EQ(counted, 50);
  EXPECT_EQ(histogram["request"].toDouble(), 1000.0);
  EXPECT_EQ(QImage(png).size(), QSize(800, 450));
  QFile file(csv);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
  EXPECT_EQ(lines[0], "Designator,Value,Tolerance,Series,Description,Worst-case power (W),Note");
  EXPECT_TRUE(lines[2].startsWith("R1,")) << lines[2].toStdString();
  EXPECT_TRUE(lines[3].startsWith("R2,")) << lines[3].toStdString();
  EXPECT_TRUE(lines[3].contains(",5 %,E")) << lines[3].toStdString();
  EXPECT_TRUE(lines[6].startsWith("D1,1N4148")) << lines[6].toStdString();
}

// The search aims at the request whether or not --compensate was given (it compensates first), and
// the spread takes the circuit as built: the standard pair once found, else the design's values,
// compensated or not.
TEST(SimulatePartsTest, TheSearchAimsAtTheRequestAndTheSpreadTakesTheCircuitAsBuilt) {
  struct Case {
    std::initializer_list<const char*> args;
    bool searched;
  };
  const Case cases[] = {
      {{"--model", "bipolar", "--parts", "E24", "--spread", "10", "--json"}, true},
      {{"--model", "bipolar", "--compensate", "--parts", "E24", "--spread", "10", "--json"}, true},
      {{"--model", "bipolar", "--compensate", "--spread", "10", "--json"}, false},
  };
  for (const Case& c : cases) {
    const CliResult r = RunCli(BelowFifty(c.args));
    ASSERT_EQ(r.status, 0) << r.err;
    const QJsonObject root = ParseJsonObject(r.out);
    const QJsonObject sim = root["simulation"].toObject();
    const QJsonObject built = sim["spread"].toObject()["built"].toObject();
    if (c.searched) {
      const QJsonObject standard = sim["standard_parts"].toObject();
      EXPECT_EQ(standard["r1"].toDouble(), 3000.0);
      EXPECT_EQ(standard["r2"].toDouble(), 9100.0);
      // Around the formula's values (3.6 K, 11 K) the NE555's diode drops leave the request 14 %
      // behind; the pair that aims at it lands within 5 %.
      EXPECT_LT(std::abs(standard["error_percent"].toObject()["frequency"].toDouble()), 5.0);
      EXPECT_EQ(built["r1"].toDouble(), 3000.0);
      EXPECT_EQ(built["r2"].toDouble(), 9100.0);
    } else {
      EXPECT_FALSE(sim["compensated"].isNull());
      EXPECT_NEAR(built["r1"].toDouble(), 3607.0, 1.0) << "compensated values are not built";
      EXPECT_NEAR(built["r2"].toDouble(), 10820.0, 1.0);
    }
  }
}

TEST(SimulatePartsTest, TheTextReportAndTheSameSeedGivingTheSameSpread) {
  const QStringList args = {"simulate", "--mode", "4",       "--pulse",     "0.001",
                            "--model",  "ideal",  "--parts", "E12",         "--spread",
                            "10",       "--seed", "42",      "--tolerance", "C=5"};
  const CliResult first = RunCli(args);
  const CliResult second = RunCli(args);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, second.out);
  EXPECT_NE(first.out.find("\nStandard parts (E12): R1 = "), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("\nSpread of 10 samples (R 5 %, C 5 %, uniform, seed 42)\n"
                           "  pulse length: 5 % "),
            std::string::npos)
      << first.out;
  EXPECT_NE(first.out.find("  within +/-5 % of the request: "), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("\n  of R1 = "), std::string::npos) << first.out;
  const CliResult other = RunCli(QStringList(args).replaceInStrings("42", "43"));
  EXPECT_NE(first.out, other.out);
}

}  // namespace
}  // namespace t555::cli::test
