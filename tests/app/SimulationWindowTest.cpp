// The Simulation window on the real widgets: opened from the Vout panel, following the design,
// responsive while the simulator runs, and compensating with the real ngspice.
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <csignal>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include "app/MainWindowFixture.h"
#include "app/PartsPanel.h"
#include "app/SignalClose.h"
#include "app/SimulationLink.h"
#include "app/SimulationWindow.h"
#include "sim/PartsList.h"

namespace t555::test {
namespace {

using std::chrono::milliseconds;

// Long enough for a compensation of ten runs by the real simulator.
constexpr int kRealRunWaitMs = 30000;

class SimulationWindowTest : public MainWindowTest {
 protected:
  // A stand-in simulator that never finishes on its own: the runner must kill it.
  sim::RunOptions SlowSimulator(milliseconds limit) {
    const QString path = dir_.filePath(QStringLiteral("slow-ngspice"));
    QFile script(path);
    if (!script.exists()) {
      EXPECT_TRUE(script.open(QIODevice::WriteOnly));
      script.write("#!/bin/sh\nexec sleep 30\n");
      script.close();
      script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    sim::RunOptions options;
    options.program = path.toStdString();
    options.time_limit = limit;
    return options;
  }
  void CalculateDesign(int mode, const char* first, const char* duty) {
    OpenDesign(mode);
    Type(W().NumEdit1(), first);
    if (duty != nullptr) Type(W().NumEdit2(), duty);
    ClickCalculate();
    ASSERT_TRUE(errors_.empty());
  }
  void ClickVout() { QTest::mouseClick(W().Image5(), Qt::LeftButton, {}, QPoint(100, 20)); }
  SimulationWindow* Sim() { return W().Simulation().Window(); }
  // Opens the Simulation window from the Vout panel and waits for its first result.
  SimulationWindow& OpenAndWait() {
    ClickVout();
    SimulationWindow* window = Sim();
    EXPECT_NE(window, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([window] { return window->Shown().has_value(); }, kRealRunWaitMs));
    return *window;
  }
  static QString Status(const SimulationWindow& window) { return window.StatusLine()->text(); }
  static void ChooseModel(SimulationWindow& window, sim::TimerModel model) {
    QComboBox* box = window.ModelBox();
    box->setCurrentIndex(box->findText(QString::fromStdString(std::string(sim::ModelName(model)))));
  }
  static bool SetSupplyAndWait(SimulationWindow& window, double volts) {
    window.SupplyBox()->setValue(volts);
    return QTest::qWaitFor(
        [&window, volts] { return window.Shown() && window.Shown()->request.vcc == volts; },
        kRealRunWaitMs);
  }
  static void WaitForModel(SimulationWindow& window, sim::TimerModel model) {
    EXPECT_TRUE(QTest::qWaitFor(
        [&window, model] { return window.Shown() && window.Shown()->request.model == model; },
        kRealRunWaitMs));
  }
  static const sim::Compensation& CompensateAndWait(SimulationWindow& window) {
    EXPECT_TRUE(window.CompensateButton()->isEnabled());
    QSignalSpy shown(&window, &SimulationWindow::CompensationShown);
    QTest::mouseClick(window.CompensateButton(), Qt::LeftButton);
    EXPECT_FALSE(window.CompensateButton()->isEnabled()) << "one compensation at a time";
    EXPECT_TRUE(shown.wait(kRealRunWaitMs));
    EXPECT_TRUE(window.Compensated().has_value())
        << window.CompensationText()->text().toStdString();
    static const sim::Compensation kNone;
    return window.Compensated() ? *window.Compensated() : kNone;
  }
};

TEST_F(SimulationWindowTest, TheVoutPanelInvitesASimulationOnlyWhileADesignIsCalculated) {
  ImageControl* vout = W().Image5();
  const auto invites = [vout] {
    return vout->testAttribute(Qt::WA_SetCursor) &&
           vout->cursor().shape() == Qt::PointingHandCursor &&
           vout->toolTip() == QStringLiteral("Click to simulate this design");
  };
  const auto plain = [vout] {
    return !vout->testAttribute(Qt::WA_SetCursor) && vout->toolTip().isEmpty();
  };

  OpenDesign(1);
  EXPECT_TRUE(plain());
  ClickVout();
  EXPECT_EQ(Sim(), nullptr) << "nothing to simulate before Calculate";

  Type(W().NumEdit1(), "1000");
  Type(W().NumEdit2(), "75");
  ClickCalculate();
  EXPECT_TRUE(invites());

  W().NumEdit1()->clear();
  ClickCalculate();
  ASSERT_EQ(errors_, std::vector<std::string>{"Frequency not entered."});
  EXPECT_TRUE(plain()) << "a failed Calculate leaves no design";

  Type(W().NumEdit1(), "1000");
  ClickCalculate();
  EXPECT_TRUE(invites());
  ClickNav(S().NavHelpRect);
  EXPECT_TRUE(plain());
}

TEST_F(SimulationWindowTest, TheWindowKeepsHandlingEventsWhileASimulationRuns) {
  const milliseconds limit{1000};
  W().Simulation().SetRunOptions(SlowSimulator(limit));
  CalculateDesign(1, "1000", "75");
  ClickVout();
  SimulationWindow* window = Sim();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Simulation"));
  EXPECT_TRUE(window->isWindow());
  EXPECT_FALSE(window->isModal());
  EXPECT_NE(window->minimumSize(), window->maximumSize()) << "resizable";
  EXPECT_TRUE(window->Job().SimulationPending());
  EXPECT_EQ(Status(*window), QStringLiteral("Simulating\u2026"));

  // While the simulator runs, a timer fires and a click on the main window is handled.
  bool fired = false;
  QTimer::singleShot(10, window, [&fired] { fired = true; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return fired; }, 500));
  QTest::mouseClick(W().RB2(), Qt::LeftButton, {}, QPoint(5, 10));
  EXPECT_TRUE(W().RB2()->isChecked());
  ASSERT_TRUE(window->Job().SimulationPending()) << "the run is still in flight";

  // A second click on the Vout panel raises the same window.
  ClickVout();
  EXPECT_EQ(Sim(), window);

  // Then the limit passes: the child is killed and the user told.
  const QString timed_out =
      QString::fromStdString(sim::StatusMessage(sim::RunStatus::TimedOut, limit));
  EXPECT_TRUE(QTest::qWaitFor([&] { return Status(*window) == timed_out; }, 5000))
      << Status(*window).toStdString();
  EXPECT_FALSE(window->Job().SimulationPending());
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->Job().Workers() == 0; }));
  EXPECT_EQ(window->Table()->rowCount(), 5) << "the ideal column stays readable";
}

TEST_F(SimulationWindowTest, ANewerRequestReplacesTheOlderOne) {
  W().Simulation().SetRunOptions(SlowSimulator(milliseconds{20000}));
  CalculateDesign(1, "1000", "75");
  ClickVout();
  SimulationWindow* window = Sim();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->Job().SimulationPending());
  QSignalSpy shown(window, &SimulationWindow::SimulationShown);

  // The newer request (another model, a short limit) replaces the one that would run 20 s.
  QElapsedTimer clock;
  clock.start();
  const milliseconds short_limit{300};
  window->SetRunOptions(SlowSimulator(short_limit));
  ChooseModel(*window, sim::TimerModel::Ideal);
  ASSERT_TRUE(shown.wait(5000));
  EXPECT_LT(clock.elapsed(), 5000);
  ASSERT_TRUE(window->Shown().has_value());
  EXPECT_EQ(window->Shown()->request.model, sim::TimerModel::Ideal);
  EXPECT_EQ(Status(*window),
            QString::fromStdString(sim::StatusMessage(sim::RunStatus::TimedOut, short_limit)));
  // The older worker was killed and joined; its result never showed.
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->Job().Workers() == 0; }));
  EXPECT_EQ(shown.count(), 1);
}

TEST_F(SimulationWindowTest, ClosingEitherWindowCancelsTheRunAndJoinsItsWorker) {
  W().Simulation().SetRunOptions(SlowSimulator(milliseconds{20000}));
  CalculateDesign(4, "0.001", nullptr);
  ClickVout();
  SimulationWindow* window = Sim();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->Job().SimulationPending());
  QElapsedTimer clock;
  clock.start();
  window->close();
  EXPECT_FALSE(window->Job().SimulationPending());
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->Job().Workers() == 0; }));
  EXPECT_LT(clock.elapsed(), 5000);

  // Opened again, it runs again; closing the main window then ends the run and the window.
  ClickVout();
  ASSERT_EQ(Sim(), window);
  ASSERT_TRUE(window->Job().SimulationPending());
  W().close();
  EXPECT_EQ(Sim(), nullptr);
  EXPECT_LT(clock.elapsed(), 5000);
}

TEST_F(SimulationWindowTest, SigtermClosesTheWindowsAndLeavesNoSimulatorAndNoFolder) {
  // A private temporary directory, set before any worker reads it, and a stand-in simulator
  // that says its process id and runs on.
  const QString tmp = dir_.filePath(QStringLiteral("tmp"));
  ASSERT_TRUE(QDir().mkpath(tmp));
  const QByteArray saved_tmp = qgetenv("TMPDIR");
  qputenv("TMPDIR", tmp.toLocal8Bit());
  const QString pid_file = dir_.filePath(QStringLiteral("simulator.pid"));
  const QString path = dir_.filePath(QStringLiteral("pid-ngspice"));
  QFile script(path);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write(QStringLiteral("#!/bin/sh\necho $$ > '%1'\nexec sleep 30\n").arg(pid_file).toUtf8());
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  sim::RunOptions options;
  options.program = path.toStdString();
  options.time_limit = milliseconds(20000);
  W().Simulation().SetRunOptions(options);
  ASSERT_TRUE(CloseOnTerminationSignals(&W()));

  CalculateDesign(1, "1000", "75");
  ClickVout();
  ASSERT_NE(Sim(), nullptr);
  qint64 simulator = 0;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    QFile file(pid_file);
    simulator = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
    return simulator > 0;
  }));
  ASSERT_EQ(QDir(tmp).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);

  QElapsedTimer clock;
  clock.start();
  kill(getpid(), SIGTERM);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !W().isVisible(); }, 5000));
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_EQ(Sim(), nullptr) << "the Simulation window went with the main window";
  EXPECT_NE(kill(static_cast<pid_t>(simulator), 0), 0) << "the simulator was killed and reaped";
  EXPECT_TRUE(QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
  qputenv("TMPDIR", saved_tmp);
  if (saved_tmp.isEmpty()) qunsetenv("TMPDIR");
}

// From here on the real simulator runs.

TEST_F(SimulationWindowTest, TheWindowFollowsTheDesignAndShowsTheFigures) {
  CalculateDesign(1, "1000", "75");
  SimulationWindow& window = OpenAndWait();
  ASSERT_TRUE(window.Shown()->ok()) << Status(window).toStdString();
  EXPECT_EQ(window.Shown()->request.model, sim::TimerModel::Bipolar);
  EXPECT_EQ(window.Shown()->request.vcc, 9.0);
  EXPECT_EQ(window.Shown()->request.r1, S().R1);
  EXPECT_TRUE(window.CompensationText()->text().contains(QStringLiteral("R1 and R2")));
  ASSERT_EQ(window.Table()->rowCount(), 5);
  EXPECT_EQ(window.Table()->verticalHeaderItem(0)->text(), QStringLiteral("Frequency"));
  EXPECT_EQ(window.Table()->item(0, SimulationWindow::kIdealColumn)->text(),
            QStringLiteral("1 kHz"));
  EXPECT_TRUE(window.Table()->item(0, SimulationWindow::kSimulatedColumn)->text().endsWith("Hz"));
  EXPECT_TRUE(window.Table()->item(4, SimulationWindow::kErrorColumn)->text().endsWith("%"));
  EXPECT_FALSE(window.Plot()->Wave().time.empty());
  const QSize plot_size = window.Plot()->size();
  window.resize(window.width() + 200, window.height() + 100);
  EXPECT_TRUE(QTest::qWaitFor([&] {
    return window.Plot()->width() > plot_size.width() &&
           window.Plot()->height() > plot_size.height();
  }));

  // The C1 arrow re-runs the simulation with the new capacitor.
  const double c1 = S().C1;
  QTest::mouseClick(W().Image4(), Qt::LeftButton, {}, QPoint(10, 11));
  ASSERT_NE(S().C1, c1);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return window.Shown() && window.Shown()->request.c1 == S().C1; }, kRealRunWaitMs));

  // A supply outside the bipolar family's range is refused with the library's sentence.
  window.SupplyBox()->setValue(3.0);
  sim::SimRequest refused = *window.CurrentRequest();
  EXPECT_EQ(Status(window), QString::fromStdString(sim::CheckRequest(refused)));
  EXPECT_FALSE(sim::SupplyError(sim::TimerModel::Bipolar, 3.0).empty());
  EXPECT_FALSE(window.CompensateButton()->isEnabled());
  EXPECT_EQ(window.Table()->rowCount(), 0);
  window.SupplyBox()->setValue(9.0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.Shown().has_value(); }, kRealRunWaitMs));

  // Leaving the design page leaves nothing to simulate; a new Calculate brings it back.
  ClickNav(S().NavDesignRect);
  EXPECT_EQ(Status(window), QString::fromLatin1(SimulationWindow::NoDesignText()));
  EXPECT_FALSE(window.CompensateButton()->isEnabled());
  EXPECT_EQ(window.Table()->rowCount(), 0);
  EXPECT_TRUE(window.Plot()->Wave().time.empty());
  CalculateDesign(4, "0.5", nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.Shown() && window.Shown()->request.mode == 4; },
                              kRealRunWaitMs));
  ASSERT_EQ(window.Table()->rowCount(), 1);
  EXPECT_EQ(window.Table()->verticalHeaderItem(0)->text(), QStringLiteral("Pulse length"));
  EXPECT_EQ(window.Table()->item(0, SimulationWindow::kIdealColumn)->text(),
            QStringLiteral("500 ms"));
  // The one-shot has no R2: what Compensate and Apply say speaks of R1 alone.
  for (const QString& text :
       {window.CompensationText()->text(), window.CompensateButton()->toolTip(),
        window.ApplyButton()->toolTip()}) {
    EXPECT_TRUE(text.contains(QStringLiteral("R1"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("R2"))) << text.toStdString();
  }
}

TEST_F(SimulationWindowTest, ACompensatedDesignIsAppliedAndMeetsTheRequest) {
  CalculateDesign(3, "1000", "25");
  SimulationWindow& window = OpenAndWait();
  ChooseModel(window, sim::TimerModel::Cmos);
  WaitForModel(window, sim::TimerModel::Cmos);
  ASSERT_TRUE(window.Shown()->ok()) << Status(window).toStdString();
  EXPECT_FALSE(window.ApplyButton()->isEnabled());

  const sim::Compensation compensation = CompensateAndWait(window);
  ASSERT_TRUE(compensation.met);
  EXPECT_TRUE(window.CompensationText()->text().contains(QStringLiteral("R1 = ")));
  EXPECT_TRUE(window.CompensationText()->text().contains(QStringLiteral("E96")));
  EXPECT_EQ(compensation.c1, S().C1);
  ASSERT_TRUE(window.ApplyButton()->isEnabled());

  const QImage vout_before = W().Image5()->Image().copy();
  QTest::mouseClick(window.ApplyButton(), Qt::LeftButton);
  EXPECT_TRUE(errors_.empty());
  EXPECT_NEAR(S().R1, compensation.r1, compensation.r1 * 1e-12);
  EXPECT_NEAR(S().R2, compensation.r2, compensation.r2 * 1e-12);
  EXPECT_NE(W().NumEdit1()->text(), QStringLiteral("1000")) << "the formulas' frequency now";
  EXPECT_NE(W().Image5()->Image(), vout_before) << "the Vout texts follow";
  EXPECT_FALSE(window.Compensated().has_value()) << "applied: the window simulates anew";

  // The simulated circuit with the applied values meets the request.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return window.Shown() && window.Shown()->request.r1 == S().R1; }, kRealRunWaitMs));
  const sim::SimResult& result = *window.Shown();
  ASSERT_TRUE(result.ok() && result.simulated.frequency && result.simulated.duty_cycle);
  EXPECT_NEAR(*result.simulated.frequency, 1000.0, 1000.0 * 0.005);
  EXPECT_NEAR(*result.simulated.duty_cycle, 0.25, 0.25 * 0.005);
}

TEST_F(SimulationWindowTest, AnUnmetCompensationShowsTheClosestValuesAndCannotBeApplied) {
  // The bipolar part's input currents halve this duty cycle; meeting it needs more than the
  // 20 Mohm the part can use at 15 V.
  CalculateDesign(1, "0.05547", "67.8");
  SimulationWindow& window = OpenAndWait();
  ASSERT_TRUE(SetSupplyAndWait(window, 15.0));
  QSignalSpy shown(&window, &SimulationWindow::CompensationShown);
  QTest::mouseClick(window.CompensateButton(), Qt::LeftButton);
  ASSERT_TRUE(shown.wait(kRealRunWaitMs));
  const QString text = window.CompensationText()->text();
  EXPECT_TRUE(text.contains(QStringLiteral("can use at 15 V"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("\nClosest: R1 = "))) << text.toStdString();
  EXPECT_FALSE(window.Compensated().has_value());
  EXPECT_FALSE(window.ApplyButton()->isEnabled());
}

TEST_F(SimulationWindowTest, ACompensationBeyondTwentyPercentIsAppliedAsTheToolsOwnValues) {
  // At 4.5 V the steering diode's drop lengthens the high time by far more than 20 %.
  CalculateDesign(3, "1000", "25");
  SimulationWindow& window = OpenAndWait();
  ASSERT_TRUE(SetSupplyAndWait(window, 4.5));
  const sim::Compensation compensation = CompensateAndWait(window);
  ASSERT_LT(compensation.r1, S().R1Calc / 1.2) << "the case needs a change beyond 20 %";

  const QImage vout_before = W().Image5()->Image().copy();
  QTest::mouseClick(window.ApplyButton(), Qt::LeftButton);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  EXPECT_NEAR(S().R1, compensation.r1, compensation.r1 * 1e-12);
  EXPECT_NEAR(S().R2, compensation.r2, compensation.r2 * 1e-12);
  EXPECT_NE(W().Image5()->Image(), vout_before) << "the Vout texts follow";
}

// The child processes of this test (every thread's), as the kernel lists them.
int ChildProcesses() {
  int count = 0;
  for (const QString& task :
       QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile children(QStringLiteral("/proc/self/task/%1/children").arg(task));
    if (!children.open(QIODevice::ReadOnly)) continue;
    count += static_cast<int>(
        QString::fromLatin1(children.readAll()).split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
  }
  return count;
}

// The below-50 % design with the bipolar timer: compensated and applied, the request stays in
// sight beside the formulas of the new values; then the E24 pair is found and offered.
TEST_F(SimulationWindowTest, TheRequestStaysInSightAndTheStandardPairIsFound) {
  CalculateDesign(3, "1000", "25");
  SimulationWindow& window = OpenAndWait();
  EXPECT_EQ(window.RequestLine()->text().left(41),
            QStringLiteral("Request: 1 kHz, duty cycle 25.00 %; simul"));
  const sim::Compensation compensation = CompensateAndWait(window);
  QTest::mouseClick(window.ApplyButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return window.Shown() && window.Shown()->request.r1 == S().R1; }, kRealRunWaitMs));
  EXPECT_NEAR(S().R1, compensation.r1, 1e-6);
  // The table now compares with the formulas of the compensated values, which the diodes miss by
  // far; the line below it with the request, which the compensation meets within 0.5 %.
  const QString line = window.RequestLine()->text();
  const QRegularExpressionMatch match =
      QRegularExpression(QStringLiteral("^Request: 1 kHz, duty cycle 25.00 %; simulated "
                                        "([-+][0-9.]+) %, ([-+][0-9.]+) %$"))
          .match(line);
  ASSERT_TRUE(match.hasMatch()) << line.toStdString();
  EXPECT_LT(std::abs(match.captured(1).toDouble()), 0.5);
  EXPECT_LT(std::abs(match.captured(2).toDouble()), 0.5);
  EXPECT_GT(std::abs(*window.Shown()->error_percent.frequency), 10.0);

  // The search aims at the request: it compensates the applied design first (nothing was
  // compensated since the Apply) and finds 3 K and 9.1 K.
  PartsPanel& parts = *window.Parts();
  EXPECT_FALSE(parts.ApplyButton()->isEnabled());
  QSignalSpy found(&parts, &PartsPanel::StandardPartsShown);
  QTest::mouseClick(parts.StandardButton(), Qt::LeftButton);
  EXPECT_FALSE(parts.StandardButton()->isEnabled()) << "one search at a time";
  ASSERT_TRUE(found.wait(kRealRunWaitMs));
  ASSERT_TRUE(parts.Standard() && parts.Standard()->found)
      << parts.ResultText()->text().toStdString();
  const sim::StandardParts pair = *parts.Standard();
  EXPECT_TRUE(parts.ResultText()->text().startsWith(QStringLiteral("E24: R1 = 3 K, R2 = 9.1 K")))
      << parts.ResultText()->text().toStdString();
  EXPECT_LE(pair.error, 3.5);
  EXPECT_EQ(parts.BuiltText()->text(), QStringLiteral("Spread of R1 = 3 K, R2 = 9.1 K, C1 = ") +
                                           QString::fromStdString(sim::CapacitanceText(S().C1)));
  // Apply stores the pair, though 3 K lies below 3.607 K / 1.2: the tool's own values are not held
  // to the value dialog's +/- 20 %.
  ASSERT_TRUE(parts.ApplyButton()->isEnabled());
  QTest::mouseClick(parts.ApplyButton(), Qt::LeftButton);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  EXPECT_EQ(S().R1, pair.r1);
  EXPECT_EQ(S().R2, *pair.r2);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return window.Shown() && window.Shown()->request.r1 == pair.r1; }, kRealRunWaitMs));
}

TEST_F(SimulationWindowTest, ASpreadShowsProgressThenItsHistogramUntilTheWaveformIsAskedFor) {
  CalculateDesign(1, "1000", "75");
  SimulationWindow& window = OpenAndWait();
  PartsPanel& parts = *window.Parts();
  EXPECT_FALSE(parts.CancelButton()->isEnabled());
  QSignalSpy progress(&window.Job(), &SimulationJob::SpreadProgress);
  QSignalSpy shown(&parts, &PartsPanel::SpreadShown);
  QTest::mouseClick(parts.SpreadButton(), Qt::LeftButton);
  EXPECT_FALSE(parts.SpreadButton()->isEnabled());
  EXPECT_TRUE(parts.CancelButton()->isEnabled());
  EXPECT_TRUE(parts.Progress()->isVisible());
  EXPECT_EQ(parts.Progress()->maximum(), 200);
  ASSERT_TRUE(shown.wait(kRealRunWaitMs));
  EXPECT_GE(progress.count(), 2);
  ASSERT_TRUE(parts.Spread() && parts.Spread()->ok()) << parts.ResultText()->text().toStdString();
  EXPECT_EQ(parts.Progress()->value(), 200);
  EXPECT_EQ(window.View()->currentWidget(), window.Spread());
  EXPECT_EQ(window.Spread()->Summary().samples, 200u);
  EXPECT_TRUE(parts.ResultText()->text().startsWith(QStringLiteral("Spread of 200: 5 % ")));
  EXPECT_FALSE(parts.CancelButton()->isEnabled());
  ASSERT_TRUE(window.WaveformButton()->isVisible());
  QTest::mouseClick(window.WaveformButton(), Qt::LeftButton);
  EXPECT_EQ(window.View()->currentWidget(), window.Plot());
  EXPECT_FALSE(window.WaveformButton()->isVisible());
}

// The spread's choices are the session's, with the command line's defaults, and the spread takes
// them.
TEST_F(SimulationWindowTest, TheSpreadTakesTheWindowsSampleCountDistributionSeedAndBand) {
  CalculateDesign(1, "1000", "75");
  SimulationWindow& window = OpenAndWait();
  PartsPanel& parts = *window.Parts();
  const sim::SpreadSettings defaults;
  EXPECT_EQ(parts.SamplesBox()->value(), static_cast<double>(defaults.samples));
  EXPECT_EQ(parts.DistributionBox()->currentText(), QStringLiteral("uniform"));
  EXPECT_EQ(parts.SeedEdit()->text(), QString::number(defaults.seed));
  EXPECT_EQ(parts.AcceptBox()->value(), defaults.accept_percent);
  EXPECT_EQ(parts.RToleranceBox()->value(), defaults.r_tolerance_percent);
  EXPECT_EQ(parts.CToleranceBox()->value(), defaults.c_tolerance_percent);
  EXPECT_EQ(parts.RToleranceBox()->singleStep(), parts.CToleranceBox()->singleStep());

  parts.SamplesBox()->setValue(20);
  parts.DistributionBox()->setCurrentText(QStringLiteral("normal"));
  parts.SeedEdit()->setText(QStringLiteral("42"));
  parts.AcceptBox()->setValue(2.5);
  QSignalSpy shown(&parts, &PartsPanel::SpreadShown);
  QTest::mouseClick(parts.SpreadButton(), Qt::LeftButton);
  ASSERT_TRUE(shown.wait(kRealRunWaitMs));
  ASSERT_TRUE(parts.Spread() && parts.Spread()->ok()) << parts.ResultText()->text().toStdString();
  const sim::SpreadSettings& used = parts.Spread()->summary.settings;
  EXPECT_EQ(parts.Spread()->summary.samples, 20u);
  EXPECT_EQ(used.distribution, sim::Distribution::Normal);
  EXPECT_EQ(used.seed, 42u);
  EXPECT_EQ(used.accept_percent, 2.5);

  // A seed that is not a whole number is refused with one line, and nothing runs.
  parts.SeedEdit()->setText(QStringLiteral("4.2"));
  QTest::mouseClick(parts.SpreadButton(), Qt::LeftButton);
  EXPECT_FALSE(window.Job().SpreadPending());
  EXPECT_EQ(parts.ResultText()->text(),
            QStringLiteral("The seed must be a whole number from 0 to 18446744073709551615."));
}

// Cancel, closing the Simulation window and closing the main window each end a running spread
// and leave no simulator behind.
TEST_F(SimulationWindowTest, CancellingOrClosingDuringASpreadLeavesNoSimulatorRunning) {
  for (int how = 0; how < 3; ++how) {
    CalculateDesign(1, "1000", "75");
    SimulationWindow& window = OpenAndWait();
    PartsPanel& parts = *window.Parts();
    QSignalSpy progress(&window.Job(), &SimulationJob::SpreadProgress);
    QTest::mouseClick(parts.SpreadButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ChildProcesses() > 0; }, kRealRunWaitMs));
    if (how == 0) {
      QTest::mouseClick(parts.CancelButton(), Qt::LeftButton);
      EXPECT_FALSE(window.Job().SpreadPending());
      EXPECT_TRUE(parts.SpreadButton()->isEnabled());
      EXPECT_EQ(parts.ResultText()->text(), QStringLiteral("The spread was cancelled."));
    } else if (how == 1) {
      window.close();
    } else {
      W().close();
    }
    EXPECT_TRUE(QTest::qWaitFor([] { return ChildProcesses() == 0; }, 2000)) << "case " << how;
    const int count = progress.count();
    QTest::qWait(100);
    EXPECT_EQ(progress.count(), count) << "no progress after the end, case " << how;
    if (how == 2) break;
  }
}

TEST_F(SimulationWindowTest, ThePartsListIsSavedWhereTheUserSays) {
  CalculateDesign(3, "1000", "25");
  SimulationWindow& window = OpenAndWait();
  PartsPanel& parts = *window.Parts();
  const QString path = dir_.filePath(QStringLiteral("parts.csv"));
  parts.SetPathAsker([path](auto&&...) { return path; });
  QTest::mouseClick(parts.SaveButton(), Qt::LeftButton);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  EXPECT_EQ(
      lines[0],
      QStringLiteral("Designator,Value,Tolerance,Series,Description,Worst-case power (W),Note"));
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("R1,3.607 K,5 %,none,")))
      << lines[2].toStdString();
  EXPECT_TRUE(lines[6].startsWith(QStringLiteral("D1,"))) << lines[6].toStdString();
  parts.SetPathAsker([](auto&&...) { return QString(); });  // the user cancels the dialog
  QTest::mouseClick(parts.SaveButton(), Qt::LeftButton);
  EXPECT_TRUE(errors_.empty());
  parts.SetPathAsker(
      [this](auto&&...) { return dir_.filePath(QStringLiteral("missing/parts.csv")); });
  QTest::mouseClick(parts.SaveButton(), Qt::LeftButton);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].rfind("The parts list could not be written to ", 0), 0u);
}

// The standard pair found, the schematic of the circuit as built goes where the user says, with
// the footprints chosen; a file that cannot be written is reported.
TEST_F(SimulationWindowTest, TheKiCadSchematicOfTheStandardPairIsSavedWhereTheUserSays) {
  CalculateDesign(3, "1000", "25");
  SimulationWindow& window = OpenAndWait();
  PartsPanel& parts = *window.Parts();
  EXPECT_TRUE(parts.SchematicButton()->isEnabled());
  QSignalSpy found(&parts, &PartsPanel::StandardPartsShown);
  QTest::mouseClick(parts.StandardButton(), Qt::LeftButton);
  ASSERT_TRUE(found.wait(kRealRunWaitMs));
  ASSERT_TRUE(parts.Standard() && parts.Standard()->found)
      << parts.ResultText()->text().toStdString();
  parts.FootprintsBox()->setCurrentText(QStringLiteral("Surface mount"));
  EXPECT_TRUE(parts.SchematicButton()->toolTip().contains(QStringLiteral("surface-mount")))
      << parts.SchematicButton()->toolTip().toStdString();

  // Saves with `button` to `name` in the test's folder; the file's text, and the name the dialog
  // suggested.
  QString suggested;
  const auto save = [&](QPushButton* button, const QString& name) {
    const QString path = dir_.filePath(name);
    parts.SetPathAsker([&suggested, path](const QString&, const QString& offered, const QString&) {
      suggested = offered;
      return path;
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  };
  const QString text = save(parts.SchematicButton(), QStringLiteral("timer.kicad_sch"));
  EXPECT_EQ(suggested, QStringLiteral("timer555-mode3.kicad_sch"));
  EXPECT_TRUE(text.startsWith(QStringLiteral("(kicad_sch ")));
  for (const char* value :
       {"(property \"Value\" \"3k\"", "(property \"Value\" \"9.1k\"", "Package_SO:SOIC-8"}) {
    EXPECT_TRUE(text.contains(QLatin1String(value))) << value;
  }
  EXPECT_EQ(parts.ResultText()->text(), QStringLiteral("KiCad schematic saved to ") +
                                            dir_.filePath(QStringLiteral("timer.kicad_sch")) + ".");
  EXPECT_TRUE(errors_.empty());

  // The parts list's place writes KiCad's BOM of the same circuit when that is chosen.
  parts.BomFormatBox()->setCurrentText(QStringLiteral("KiCad BOM"));
  const QString rows = save(parts.SaveButton(), QStringLiteral("bom.csv"));
  EXPECT_EQ(suggested, QStringLiteral("bom-kicad.csv"));
  EXPECT_TRUE(rows.startsWith(QStringLiteral("Reference,Value,Footprint,Qty,Description\r\n")))
      << rows.toStdString();
  EXPECT_TRUE(rows.contains(QStringLiteral("\r\nR2,9.1k,Resistor_SMD:"))) << rows.toStdString();

  parts.SetPathAsker([](auto&&...) { return QStringLiteral("/dev/full"); });
  QTest::mouseClick(parts.SchematicButton(), Qt::LeftButton);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0],
            "The KiCad schematic could not be written to /dev/full: No space left on device.");
  EXPECT_EQ(parts.ResultText()->text().toStdString(), errors_[0]);
}

// A full disk is a failure, and the file that was there stays as it was.
TEST_F(SimulationWindowTest, APartsListThatDoesNotFitIsReportedAndTheOldFileKept) {
  CalculateDesign(3, "1000", "25");
  SimulationWindow& window = OpenAndWait();
  PartsPanel& parts = *window.Parts();
  parts.SetPathAsker([](auto&&...) { return QStringLiteral("/dev/full"); });
  QTest::mouseClick(parts.SaveButton(), Qt::LeftButton);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0],
            "The parts list could not be written to /dev/full: No space left on device.");

  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("out")));
  const QString path = dir_.filePath(QStringLiteral("out/old.csv"));
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old list\n");
  }
  parts.SetPathAsker([path](auto&&...) { return path; });
  // A file-size limit stands in for a nearly full disk: a write past it fails.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 100;
  setrlimit(RLIMIT_FSIZE, &small);
  QTest::mouseClick(parts.SaveButton(), Qt::LeftButton);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  ASSERT_EQ(errors_.size(), 2u);
  EXPECT_EQ(errors_[1],
            "The parts list could not be written to " + path.toStdString() + ": File too large.");
  QFile kept(path);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("old list\n"));
  EXPECT_EQ(QDir(dir_.filePath(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("old.csv")});
}

}  // namespace
}  // namespace t555::test
