#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "cli/RunCli.h"
#include "support/CaseName.h"

namespace t555::cli::test {
namespace {

QStringList Args(const std::vector<const char*>& args) {
  QStringList list;
  for (const char* a : args) list << QString::fromLatin1(a);
  return list;
}

// --- refusals: one message on standard error, nothing on standard output, status 2 ---

struct RefusalCase {
  std::vector<const char*> args;
  const char* message;  // the whole of standard error, without its newline
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << ::t555::test::ArgsText(c.args);
}

class DesignRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(DesignRefusalTest, PrintsTheMessageAndNothingElse) {
  std::vector<const char*> args = {"design"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const CliResult r = RunCli(Args(args));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, std::string(GetParam().message) + "\n");
}

// clang-format off
const RefusalCase kRefusals[] = {
    {{"--mode", "1", "--duty", "75"},                             "Frequency not entered."},
    {{"--mode", "4"},                                             "Pulse length not entered."},
    {{"--mode", "3", "--frequency", "1000"},                      "Duty cycle not entered."},
    // An option given an empty value is an empty field, wherever it stands.
    {{"--mode", "1", "--frequency=", "--duty=75"},                "Frequency not entered."},
    {{"--mode", "1", "--frequency", "", "--duty", "75"},          "Frequency not entered."},
    {{"--mode", "3", "--duty=", "--frequency", "1000"},           "Duty cycle not entered."},
    {{"--mode", "3", "--frequency", "1000", "--duty="},           "Duty cycle not entered."},
    {{"--mode", "4", "--pulse="},                                 "Pulse length not entered."},
    {{"--mode", "1", "--frequency", "0.009", "--duty", "75"},     "Frequency not realistic."},
    {{"--mode", "1", "--frequency", "2000001", "--duty", "75"},   "Frequency not realistic."},
    {{"--mode", "2", "--frequency", "."},                         "Frequency not realistic."},
    {{"--mode", "1", "--frequency", "1000", "--duty", "50"},      "Duty cycle not realistic for this mode."},
    {{"--mode", "1", "--frequency", "1000", "--duty", "100"},     "Duty cycle invalid."},
    {{"--mode", "3", "--frequency", "1000", "--duty", "0"},       "Duty cycle invalid."},
    {{"--mode", "3", "--frequency", "1000", "--duty", "100"},     "Duty cycle invalid."},
    {{"--mode", "4", "--pulse", "."},                             "Invalid pulse length."},
    {{"--mode", "1", "--frequency", "1000", "--duty", "75", "--set", "r1=8.7"},
                                                                  "Maximum adjustment is +/- 20%."},
    {{"--mode", "1", "--frequency", "1000", "--duty", "75", "--set", "c1=121"},
                                                                  "Maximum adjustment is +/- 20%."},
    {{"--mode", "1", "--frequency", "1000", "--duty", "75", "--c1", "4.6u"},
                                                                  "C1 must be a standard value (100, 120, ... 820 per decade)."},
    {{"--mode", "4", "--pulse", "1", "--set", "r2=9"},            "R2 is not on this design's schematic."},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, DesignRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return ::t555::test::ArgsName(info.param.args); });

TEST(DesignCommandTest, BadArgumentsGiveOneLineAndStatusTwo) {
  for (const QStringList& args :
       {QStringList{"design", "--mode", "5"}, QStringList{"design", "--mode", "1", "--frequency"},
        QStringList{"frobnicate"}}) {
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("timer555-cli: ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
}

// --- accepted designs, read from the JSON ---

QJsonObject DesignJson(std::vector<const char*> args, CliResult* raw = nullptr) {
  args.insert(args.begin(), "design");
  args.push_back("--json");
  const CliResult r = RunCli(Args(args));
  if (raw != nullptr) *raw = r;
  EXPECT_EQ(r.status, 0) << r.err;
  return ParseJsonObject(r.out);
}

// A number within a relative 1e-6, or null when `expected` is NaN.
struct NumberCheck {
  const char* key;
  double expected;
};
// A text, or null when `expected` is nullptr.
struct TextCheck {
  const char* key;
  const char* expected;
};

struct DesignCase {
  const char* what;
  std::vector<const char*> args;
  std::vector<NumberCheck> numbers;
  std::vector<TextCheck> texts;
};

void PrintTo(const DesignCase& c, std::ostream* os) {
  *os << '"' << c.what << "\": " << ::t555::test::ArgsText(c.args);
}

class DesignResultTest : public ::testing::TestWithParam<DesignCase> {};

TEST_P(DesignResultTest, ReportsTheWindowsNumbersAndTexts) {
  const DesignCase& c = GetParam();
  const QJsonObject o = DesignJson(c.args);
  for (const NumberCheck& n : c.numbers) {
    const QJsonValue v = o.value(QLatin1String(n.key));
    if (std::isnan(n.expected)) {
      EXPECT_TRUE(v.isNull()) << c.what << ": " << n.key;
    } else {
      ASSERT_TRUE(v.isDouble()) << c.what << ": " << n.key;
      EXPECT_NEAR(v.toDouble(), n.expected, std::abs(n.expected) * 1e-6) << c.what << ": " << n.key;
    }
  }
  for (const TextCheck& t : c.texts) {
    const QJsonValue v = o.value(QLatin1String(t.key));
    if (t.expected == nullptr) {
      EXPECT_TRUE(v.isNull()) << c.what << ": " << t.key;
    } else {
      EXPECT_EQ(v.toString().toStdString(), t.expected) << c.what << ": " << t.key;
    }
  }
}

constexpr double kNull = std::numeric_limits<double>::quiet_NaN();
const double kLn2 = std::numbers::ln2;

// R1 typed as 6.8 K after the 1000 Hz, 75 % design: R2 = 3606.74 stays.
const double kR2At1000 = 0.25 / (kLn2 * 1000.0 * 1e-7);
const double kHighAfterSet = kLn2 * (6800.0 + kR2At1000) * 1e-7;
const double kLowAfterSet = kLn2 * kR2At1000 * 1e-7;

// clang-format off
const DesignCase kDesigns[] = {
    {"the typical request", {"--mode", "1", "--frequency", "1000", "--duty", "75"},
     {{"mode", 1}, {"c1", 1e-7}, {"cap_step_index", 0}, {"cap_decade", 9}, {"r1", 7213.475},
      {"r2", 3606.7376}, {"frequency", 1000}, {"duty_cycle", 0.75}, {"pulse_length", kNull},
      {"high_time", 7.5e-4}, {"low_time", 2.5e-4}},
     {{"caption", "Astable, Duty Cycle > 50%"}, {"c1_text", "100nF"}, {"r1_text", "7.214K"},
      {"r2_text", "3.607K"}, {"th_text", "tH = 750.0us"}, {"tl_text", "tL = 250.0us"},
      {"frequency_text", "1000"}, {"duty_text", "75"}}},
    {"the lowest frequency and duty just above 50", {"--mode", "astable-above-50", "--frequency", "0.01", "--duty", "50.1"},
     {{"frequency", 0.01}, {"duty_cycle", 0.501}}, {}},
    {"the highest frequency", {"--mode", "1", "--frequency", "2000000", "--duty", "75"},
     {{"frequency", 2e6}}, {}},
    {"below 50 with a duty above 50", {"--mode", "3", "--frequency", "1000", "--duty", "70"},
     {{"duty_cycle", 0.7}}, {{"caption", "Astable, Duty Cycle < 50%"}}},
    {"below 50", {"--mode", "3", "--frequency", "1000", "--duty", "25"},
     {{"c1", 1e-7}, {"r1", 3606.7376}, {"r2", 10820.213}}, {{"tl_text", "tL = 750.0us"}}},
    {"50 % at 1 kHz", {"--mode", "astable-50", "--frequency", "1000", "--duty", "30"},
     {{"c1", 1e-8}, {"cap_decade", 10}, {"r1", 72134.752}, {"duty_cycle", 0.5}},
     {{"caption", "Astable, Duty Cycle = 50%"}, {"duty_text", "50"}}},
    {"50 % at 2 MHz", {"--mode", "2", "--frequency", "2000000"},
     {{"c1", 1e-10}, {"cap_decade", 12}, {"r1", 3606.7376}, {"r2", 1526.8630}, {"high_time", 2.5e-7}},
     {{"th_text", "tH = 0.2500us"}, {"tl_text", "tL = 0.2500us"}, {"c1_text", "100pF"},
      {"r1_text", "3.607K"}, {"r2_text", "1.527K"}}},
    {"a one-second pulse", {"--mode", "monostable", "--pulse", "1"},
     {{"c1", 1e-4}, {"cap_decade", 6}, {"r1", 9102.392}, {"r2", kNull}, {"pulse_length", 1},
      {"high_time", 1}, {"low_time", kNull}, {"frequency", kNull}, {"duty_cycle", kNull}},
     {{"caption", "Monostable  (one-shot)"}, {"th_text", "tH = 1 sec"}, {"tl_text", nullptr},
      {"r2_text", nullptr}, {"frequency_text", "1"}, {"duty_text", ""}}},
    {"R1 typed in the unit shown", {"--mode", "1", "--frequency", "1000", "--duty", "75", "--set", "r1=6.8"},
     {{"r1", 6800}, {"r2", kR2At1000}, {"c1", 1e-7},
      {"frequency", 1 / (kHighAfterSet + kLowAfterSet)},
      {"duty_cycle", kHighAfterSet / (kHighAfterSet + kLowAfterSet)},
      {"high_time", kHighAfterSet}, {"low_time", kLowAfterSet}},
     {{"r1_text", "6.8K"}, {"frequency_text", "1029.506"}, {"duty_text", "74.3"},
      {"th_text", "tH = 721.3us"}}},
    {"settings apply in order", {"--mode", "1", "--frequency", "1000.5", "--duty", "75", "--set", "c1=120", "--set", "r2=3.3"},
     {{"c1", 1.2e-7}, {"r2", 3300}, {"r1", 7209.8703}},
     {{"c1_text", "120nF"}, {"r2_text", "3.3K"}, {"frequency_text", "870.5700"}, {"duty_text", "76.1"}}},
    {"a typed pulse length is recomputed", {"--mode", "4", "--pulse", "1", "--set", "r1=10"},
     {{"r1", 10000}, {"pulse_length", 1}, {"high_time", 1e-4 * 10000 * 1.0986122886681098}},
     {{"frequency_text", "1.099"}, {"th_text", "tH = 1.099 sec"}}},
    {"a starting capacitor", {"--mode", "3", "--frequency", "1000", "--duty", "25", "--c1", "4.7u"},
     {{"c1", 4.7e-8}, {"cap_step_index", 8}, {"cap_decade", 10}}, {{"c1_text", "47nF"}}},
    {"a starting capacitor that is kept", {"--mode", "1", "--frequency", "1000", "--duty", "75", "--c1", "1.2e-7"},
     {{"c1", 1.2e-7}, {"cap_step_index", 1}, {"cap_decade", 9}}, {}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, DesignResultTest, ::testing::ValuesIn(kDesigns),
                         [](const auto& info) { return ::t555::test::CaseName(info.param.what); });

// The 50 % circuit across the frequencies the window accepts: the printed components, put into
// the circuit's formulas, give the requested frequency and equal times.
TEST(DesignCommandTest, FiftyPercentComponentsGiveTheRequestedFrequency) {
  for (const char* frequency : {"0.01", "10000", "100000", "147000", "500000", "2000000"}) {
    const QJsonObject o = DesignJson({"--mode", "2", "--frequency", frequency});
    const double r1 = o.value("r1").toDouble();
    const double r2 = o.value("r2").toDouble();
    const double c1 = o.value("c1").toDouble();
    const double high = kLn2 * r1 * c1;
    const double low = std::log((r2 - 2.0 * r1) / (2.0 * r2 - r1)) * (r1 * r2 / (r1 + r2)) * c1;
    EXPECT_NEAR(1.0 / (high + low) / std::atof(frequency), 1.0, 1e-4) << frequency;
    EXPECT_NEAR(high / (high + low), 0.5, 1e-4) << frequency;
    EXPECT_EQ(o.value("duty_cycle").toDouble(), 0.5) << frequency;
    EXPECT_EQ(o.value("th_text").toString().mid(5), o.value("tl_text").toString().mid(5))
        << frequency;
  }
}

TEST(DesignCommandTest, ReportsStandardPairsToleranceAndWarnings) {
  CliResult raw;
  const QJsonObject o =
      DesignJson({"--mode", "2", "--frequency", "2000000", "--tolerance", "R=2%,C=5%"}, &raw);
  const QJsonArray standard = o.value("standard").toArray();
  ASSERT_EQ(standard.size(), 3);
  const char* series[] = {"E12", "E24", "E96"};
  for (int i = 0; i < 3; ++i) {
    const QJsonObject s = standard[i].toObject();
    EXPECT_EQ(s.value("series").toString(), series[i]);
    EXPECT_LT(s.value("r2").toDouble(), s.value("r1").toDouble() / 2);
    EXPECT_TRUE(s.value("pulse_length").isNull());
    EXPECT_GE(s.value("error_percent").toDouble(), 0.0);
  }
  const QJsonObject t = o.value("tolerance").toObject();
  EXPECT_EQ(t.value("r_percent").toDouble(), 2.0);
  EXPECT_EQ(t.value("c_percent").toDouble(), 5.0);
  EXPECT_LT(t.value("frequency_min").toDouble(), t.value("frequency_max").toDouble());
  EXPECT_TRUE(t.value("pulse_min").isNull());
  // Above the bipolar timer's 0.5 MHz, and 100 pF lost among the parasitics; both on stderr too.
  const QJsonArray warnings = o.value("warnings").toArray();
  ASSERT_EQ(warnings.size(), 2);
  std::string expected_err;
  for (const QJsonValue& w : warnings) expected_err += w.toString().toStdString() + "\n";
  EXPECT_EQ(raw.err, expected_err);
  EXPECT_NE(expected_err.find("0.5 MHz"), std::string::npos);
  EXPECT_NE(expected_err.find("C1 = 100pF"), std::string::npos);
}

TEST(DesignCommandTest, TheSummaryShowsWhatTheWindowShows) {
  const CliResult r = RunCli({"design", "--mode", "1", "--frequency", "1000", "--duty", "75"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  for (const char* part :
       {"Astable, Duty Cycle > 50%", "C1 = 100nF", "R1 = 7.214K", "R2 = 3.607K", "tH = 750.0us",
        "tL = 250.0us", "Frequency = 1000 Hz", "Duty Cycle = 75 %", "E12: R1 = 6.8K, R2 = 3.9K",
        "E96: R1 = 7.15K, R2 = 3.65K", "R +/- 1 %, C +/- 10 %"}) {
    EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
  }
}

TEST(DesignCommandTest, ListAndHelpNameEverything) {
  const CliResult list = RunCli({"list"});
  ASSERT_EQ(list.status, 0);
  for (const char* part : {"design-menu", "component-notes", "specifications",
                           " 1  Triggering in monostable mode", "14  DC voltage doubler"}) {
    EXPECT_NE(list.out.find(part), std::string::npos) << part;
  }
  const CliResult help = RunCli({"--help"});
  ASSERT_EQ(help.status, 0);
  for (const char* option : {"--mode", "--frequency", "--duty", "--pulse", "--c1", "--set",
                             "--tolerance", "--json", "--out", "--window", "--timer", "list"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace t555::cli::test
