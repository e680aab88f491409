// Under a locale that writes decimal commas, the decks, the simulator's output, the window's
// figures and the command-line tool's files are those of the "C" locale.
#include <gtest/gtest.h>

#include <locale.h>

#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QTemporaryDir>
#include <sstream>
#include <string>

#include "app/MainWindowFixture.h"
#include "app/SimulationLink.h"
#include "app/SimulationWindow.h"
#include "cli/RunCli.h"
#include "sim/Netlist.h"
#include "sim/SimFixture.h"
#include "sim/Simulation.h"
#include "sim/native/Drive.h"

namespace t555::test {
namespace {

constexpr int kRealRunWaitMs = 30000;

bool DecimalComma() {
  return std::string(localeconv()->decimal_point) == "," &&
         QLocale().decimalPoint() == QStringLiteral(",");
}

constexpr const char* kNoLocale =
    "the process does not write decimal commas: run these tests through ctest, which makes the "
    "de_DE.UTF-8 locale with localedef first";

// Runs `work` on this thread under C.UTF-8, the locale the results are compared with.
template <typename Work>
auto UnderCLocale(Work work) {
  const locale_t c = newlocale(LC_ALL_MASK, "C.UTF-8", locale_t{});
  EXPECT_NE(c, locale_t{});
  const locale_t previous = uselocale(c);
  auto result = work();
  uselocale(previous);
  freelocale(c);
  return result;
}

// The first line in which two texts differ, both ways, or empty when they are the same.
std::string FirstDifference(const std::string& got, const std::string& expected) {
  std::istringstream a(got), b(expected);
  std::string line_a, line_b;
  for (int number = 1;; ++number) {
    const bool more_a = static_cast<bool>(std::getline(a, line_a));
    const bool more_b = static_cast<bool>(std::getline(b, line_b));
    if (!more_a && !more_b) return {};
    if (more_a != more_b || line_a != line_b) {
      return "line " + std::to_string(number) + ": \"" + line_a + "\" instead of \"" + line_b +
             "\"";
    }
  }
}

void ExpectSameFigures(const sim::TimingFigures& got, const sim::TimingFigures& expected) {
  EXPECT_EQ(got.frequency, expected.frequency);
  EXPECT_EQ(got.duty_cycle, expected.duty_cycle);
  EXPECT_EQ(got.high_time, expected.high_time);
  EXPECT_EQ(got.low_time, expected.low_time);
  EXPECT_EQ(got.pulse_length, expected.pulse_length);
}

TEST(DecimalCommaTest, EveryDeckIsTheOneOfTheCLocale) {
  ASSERT_TRUE(DecimalComma()) << kNoLocale;
  struct Design {
    int mode;
    double input, duty;
  };
  for (const Design d : {Design{1, 1000.0, 0.75}, Design{2, 1000.0, 0.5}, Design{3, 1000.0, 0.25},
                         Design{4, 1e-3, 0.0}}) {
    for (const sim::TimerModel model : sim::kAllModels) {
      const sim::SimRequest request = sim::Designed(d.mode, d.input, d.duty, model);
      const std::string deck = sim::BuildNetlist(request);
      EXPECT_EQ(FirstDifference(deck, UnderCLocale([&] { return sim::BuildNetlist(request); })), "")
          << "mode " << d.mode << ", " << sim::ModelName(model);
    }
  }
  const sim::SimRequest typical = sim::Designed(1, 1000.0, 0.75, sim::TimerModel::Bipolar);
  const std::string deck = sim::BuildNetlist(typical);
  EXPECT_NE(deck.find("R1 vcc dis 7213.4752"), std::string::npos) << deck;
  EXPECT_NE(deck.find(".tran 1e-05 0.0035 "), std::string::npos) << deck;
}

TEST(DecimalCommaTest, ASimulationGivesTheFiguresOfTheCLocale) {
  ASSERT_TRUE(DecimalComma()) << kNoLocale;
  const sim::SimRequest request = sim::Designed(3, 1000.0, 0.25, sim::TimerModel::Bipolar);
  const sim::SimResult result = sim::Simulate(request);
  ASSERT_TRUE(result.ok()) << result.message;
  const sim::SimResult expected = UnderCLocale([&] { return sim::Simulate(request); });
  ASSERT_TRUE(expected.ok()) << expected.message;
  ExpectSameFigures(result.simulated, expected.simulated);
  EXPECT_EQ(result.wave.time, expected.wave.time);
  EXPECT_EQ(result.warnings, expected.warnings);
  // The texts for people keep the decimal point.
  EXPECT_EQ(sim::SupplyError(sim::TimerModel::Bipolar, 3.0),
            "Supply out of range: the bipolar timer works from 4.5 to 18 V.");
  EXPECT_EQ(sim::StatusMessage(sim::RunStatus::TimedOut, std::chrono::milliseconds(2500)),
            "The simulation took longer than 2.5 s and was stopped.");
}

class DecimalCommaWindowTest : public MainWindowTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(DecimalComma()) << kNoLocale;
    MainWindowTest::SetUp();
  }
};

TEST_F(DecimalCommaWindowTest, TheTypicalDesignSimulatesWithTheFiguresOfTheCLocale) {
  OpenDesign(1);
  Type(W().NumEdit1(), "1000");
  Type(W().NumEdit2(), "75");
  ClickCalculate();
  ASSERT_TRUE(errors_.empty());
  QTest::mouseClick(W().Image5(), Qt::LeftButton, {}, QPoint(100, 20));
  SimulationWindow* window = W().Simulation().Window();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([window] { return window->Shown().has_value(); }, kRealRunWaitMs));
  const sim::SimResult& shown = *window->Shown();
  ASSERT_TRUE(shown.ok()) << window->StatusLine()->text().toStdString();

  const sim::SimResult expected = UnderCLocale([&] { return sim::Simulate(shown.request); });
  ASSERT_TRUE(expected.ok()) << expected.message;
  ExpectSameFigures(shown.simulated, expected.simulated);
  EXPECT_EQ(shown.first_high_time, expected.first_high_time);

  // What the window shows people has the program's decimal point.
  EXPECT_EQ(window->SupplyBox()->text().toStdString(), "9.00 V");
  const QString simulated_frequency =
      window->Table()->item(0, SimulationWindow::kSimulatedColumn)->text();
  EXPECT_TRUE(simulated_frequency.contains(QLatin1Char('.'))) << simulated_frequency.toStdString();
  EXPECT_FALSE(simulated_frequency.contains(QLatin1Char(','))) << simulated_frequency.toStdString();
  // A supply typed with a point is read as the user sees it.
  QDoubleSpinBox* supply = window->SupplyBox();
  supply->selectAll();
  QTest::keyClicks(supply, QStringLiteral("12.5"));
  QTest::keyClick(supply, Qt::Key_Return);
  EXPECT_EQ(supply->value(), 12.5);
}

// The tool's report, deck and pictures, written under the given locale.
struct CliFiles {
  cli::test::CliResult run;
  QByteArray deck, svg;
};

CliFiles RunSimulate(const QString& locale, const QTemporaryDir& dir) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LC_ALL"), locale);
  env.insert(QStringLiteral("LANG"), locale);
  const QString stem = dir.filePath(locale);
  CliFiles files;
  files.run = cli::test::RunCli(
      {QStringLiteral("simulate"), QStringLiteral("--mode"), QStringLiteral("1"),
       QStringLiteral("--frequency"), QStringLiteral("1000"), QStringLiteral("--duty"),
       QStringLiteral("75"), QStringLiteral("--compensate"), QStringLiteral("--json"),
       QStringLiteral("--netlist"), stem + QStringLiteral(".cir"), QStringLiteral("--plot"),
       stem + QStringLiteral(".svg")},
      env);
  const auto read = [](const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  files.deck = read(stem + QStringLiteral(".cir"));
  files.svg = read(stem + QStringLiteral(".svg"));
  return files;
}

TEST(DecimalCommaTest, TheToolsDeckJsonAndPictureAreByteIdenticalToTheCLocales) {
  ASSERT_TRUE(DecimalComma()) << kNoLocale;
  QTemporaryDir dir;
  const CliFiles german = RunSimulate(QStringLiteral("de_DE.UTF-8"), dir);
  const CliFiles plain = RunSimulate(QStringLiteral("C.UTF-8"), dir);
  ASSERT_EQ(plain.run.status, 0) << plain.run.err;
  EXPECT_EQ(german.run.status, 0) << german.run.err;
  EXPECT_EQ(german.run.out, plain.run.out);
  EXPECT_EQ(german.run.err, plain.run.err);
  EXPECT_FALSE(plain.deck.isEmpty());
  EXPECT_EQ(german.deck, plain.deck);
  EXPECT_TRUE(plain.svg.startsWith("<?xml"));
  EXPECT_EQ(german.svg, plain.svg);
}

}  // namespace
}  // namespace t555::test
