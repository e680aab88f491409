// `timer555-cli simulate` run as a user runs it: refusals, the JSON with its simulation object,
// compensation, the netlist run in ngspice, the plot files, and a machine without ngspice.
#include <gtest/gtest.h>

#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include "cli/RunCli.h"

namespace t555::cli::test {
namespace {

QStringList Args(std::initializer_list<const char*> args) {
  QStringList list{"simulate"};
  for (const char* a : args) list << a;
  return list;
}

QJsonObject Json(const CliResult& r) {
  EXPECT_EQ(r.status, 0) << r.err;
  return ParseJsonObject(r.out);
}

struct RefusalCase {
  QStringList args;
  const char* message;  // the first line on standard error
};

TEST(SimulateCommandTest, RefusalsSayWhyAndGiveStatusTwo) {
  const RefusalCase cases[] = {
      {Args({"--mode", "1", "--frequency", "1000", "--duty", "75", "--vcc", "3"}),
       "Supply out of range: the bipolar timer works from 4.5 to 18 V."},
      {Args({"--mode", "1", "--frequency", "1000", "--duty", "75", "--model", "cmos", "--vcc",
             "19"}),
       "Supply out of range: the CMOS timer works from 2 to 18 V."},
      {Args({"--mode", "1", "--frequency", "3000000", "--duty", "75"}), "Frequency not realistic."},
      {Args({"--mode", "4", "--pulse="}), "Pulse length not entered."},
      {Args({"--mode", "3", "--frequency", "1000", "--duty", ""}), "Duty cycle not entered."},
      {Args({"--mode", "3", "--frequency", "1000", "--duty", "0.005", "--model", "ideal"}),
       "The high time is less than a ten-thousandth of the period: too short to simulate."},
      {Args({"--mode", "4", "--pulse", "1", "--part", "LMC555", "--vcc", "16"}),
       "Supply out of range: the LMC555 works from 1.5 to 15 V."},
      {Args({"--mode", "4", "--pulse", "1", "--part", "ne555", "--vcc", "4"}),
       "Supply out of range: the NE555 works from 4.5 to 18 V."},
  };
  for (const RefusalCase& c : cases) {
    const CliResult r = RunCli(c.args);
    EXPECT_EQ(r.status, 2) << c.args.join(' ').toStdString();
    EXPECT_EQ(r.err, std::string(c.message) + "\n") << c.args.join(' ').toStdString();
    EXPECT_EQ(r.out, "");
  }
  for (const QStringList& bad :
       {Args({"--mode", "1", "--model", "fast"}), Args({"--mode", "1", "--part", "NE556"}),
        Args({"--mode", "1", "--part", ""}),
        Args({"--mode", "1", "--part", "NE555", "--model", "cmos"}),
        Args({"--mode", "1", "--capacitor", "paper"}), Args({"--mode", "1", "--vcc", "nine"}),
        Args({"--mode", "1", "--plot", "wave.jpg"}), Args({"--mode", "1", "--out", "x.png"}),
        QStringList{"design", "--mode", "1", "--compensate"}}) {
    const CliResult r = RunCli(bad);
    EXPECT_EQ(r.status, 2) << bad.join(' ').toStdString();
    EXPECT_NE(r.err.find("timer555-cli:"), std::string::npos) << r.err;
  }
}

TEST(SimulateCommandTest, ThePartIsNamedInTheJsonWhicheverOptionChoseIt) {
  struct Case {
    const char* option;
    const char* value;
    const char* model;
    const char* part;  // null for the ideal timer
    const char* family;
  };
  const Case cases[] = {{"--part", "TLC555", "TLC555", "TLC555", "CMOS timer"},
                        {"--part", "icm7555", "ICM7555", "ICM7555", "CMOS timer"},
                        {"--model", "bipolar", "bipolar", "NE555", "bipolar timer"},
                        {"--model", "LMC555", "LMC555", "LMC555", "CMOS timer"},
                        {"--part", "ideal", "ideal", nullptr, "ideal timer"}};
  for (const Case& c : cases) {
    const QJsonObject sim = Json(RunCli(
        Args({"--mode", "4", "--pulse", "0.001", c.option, c.value, "--json"})))["simulation"]
                                .toObject();
    EXPECT_EQ(sim["model"].toString().toStdString(), c.model);
    if (c.part) {
      EXPECT_EQ(sim["part"].toString().toStdString(), c.part);
    } else {
      EXPECT_TRUE(sim["part"].isNull());
    }
    EXPECT_EQ(sim["family"].toString().toStdString(), c.family);
  }
}

// The 100 s one-shot on an electrolytic: the leakage sentence on standard error and in the JSON,
// with the capacitor's kind and rating; without --capacitor C1 is ideal.
TEST(SimulateCommandTest, AnElectrolyticOneShotWarnsOfItsLeakage) {
  // The design's 1000 uF is an electrolytic unless the user names another kind.
  const CliResult r = RunCli(Args({"--mode", "4", "--pulse", "100", "--json"}));
  ASSERT_EQ(r.status, 0) << r.err;
  const QJsonObject sim = Json(r)["simulation"].toObject();
  EXPECT_EQ(sim["capacitor"].toString(), "electrolytic");
  EXPECT_EQ(sim["capacitor_rated_voltage"].toDouble(), 16.0);
  EXPECT_GT(sim["error_percent"].toObject()["pulse_length"].toDouble(), 5.0);
  ASSERT_FALSE(sim["warnings"].toArray().isEmpty());
  EXPECT_TRUE(sim["warnings"].toArray()[0].toString().startsWith("C1's leakage as an aluminium"));
  EXPECT_NE(r.err.find("C1's leakage as an aluminium electrolytic"), std::string::npos);
  const QJsonObject film = sim["film_alternative"].toObject();
  EXPECT_EQ(film["c1"].toDouble(), 10e-6);
  EXPECT_TRUE(film["met"].toBool());
  EXPECT_TRUE(film["recommendation"].toString().startsWith("Recommended: a 10 uF film capacitor"));
  EXPECT_EQ(
      RunCli(Args({"--mode", "4", "--pulse", "100", "--capacitor", "electrolytic", "--json"})).out,
      r.out);
  const QJsonObject ideal = Json(RunCli(
      Args({"--mode", "4", "--pulse", "100", "--capacitor", "ideal", "--json"})))["simulation"]
                                .toObject();
  EXPECT_TRUE(ideal["capacitor"].isNull());
  EXPECT_LT(ideal["error_percent"].toObject()["pulse_length"].toDouble(),
            sim["error_percent"].toObject()["pulse_length"].toDouble() - 4.0);
}

TEST(SimulateCommandTest, TheJsonAddsTheSimulationToTheDesign) {
  const QJsonObject doc = Json(RunCli(
      Args({"--mode", "3", "--frequency", "1000", "--duty", "25", "--compensate", "--json"})));
  EXPECT_EQ(doc["mode"].toInt(), 3);
  EXPECT_NEAR(doc["r1"].toDouble(), 3606.7, 0.1);
  const QJsonObject sim = doc["simulation"].toObject();
  EXPECT_EQ(sim["model"].toString(), "bipolar");
  EXPECT_EQ(sim["vcc"].toDouble(), 9.0);
  EXPECT_FALSE(sim["no_oscillation"].toBool());
  EXPECT_GT(sim["time_points"].toInt(), 100);
  // The two diodes' drops lengthen both times: the frequency falls, the duty cycle stays.
  EXPECT_LT(sim["error_percent"].toObject()["frequency"].toDouble(), -10.0);
  EXPECT_NEAR(sim["duty_cycle"].toDouble(), 0.25, 0.01);
  EXPECT_NEAR(sim["ideal"].toObject()["frequency"].toDouble(), 1000.0, 0.01);
  EXPECT_TRUE(sim["pulse_length"].isNull());
  EXPECT_GT(sim["first_high_time"].toDouble(), sim["high_time"].toDouble());
  const QJsonObject comp = sim["compensated"].toObject();
  EXPECT_NEAR(comp["frequency"].toDouble(), 1000.0, 5.0);
  EXPECT_NEAR(comp["duty_cycle"].toDouble(), 0.25, 0.00125);
  EXPECT_EQ(comp["c1"].toDouble(), doc["c1"].toDouble());
  EXPECT_EQ(comp["standard"].toArray().size(), 3);
  EXPECT_TRUE(comp["met"].toBool());
  EXPECT_TRUE(sim["compensation_note"].isNull());
  EXPECT_TRUE(sim["warnings"].toArray().isEmpty());
}

TEST(SimulateCommandTest, FastDesignsWarnOfTheDelays) {
  const CliResult r =
      RunCli(Args({"--mode", "1", "--frequency", "500000", "--duty", "75", "--json"}));
  const QJsonObject sim = Json(r)["simulation"].toObject();
  EXPECT_LT(sim["error_percent"].toObject()["frequency"].toDouble(), -5.0);
  const QJsonArray warnings = sim["warnings"].toArray();
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_TRUE(warnings[0].toString().contains("delays of the bipolar timer"));
  EXPECT_NE(r.err.find("delays of the bipolar timer"), std::string::npos);
}

TEST(SimulateCommandTest, UnmetCompensationsShowTheClosestValuesAndSayWhy) {
  // The request needs more than 20 Mohm; the search stops at the bound after a step or two
  // (it used to run ten simulations up to 702 Mohm).
  const CliResult text = RunCli(Args({"--mode", "1", "--frequency", "0.05547", "--duty", "67.8",
                                      "--model", "bipolar", "--vcc", "15", "--compensate"}));
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("largest the bipolar timer can use at 15 V (20M ohms); the closest "
                          "values within it are shown.\n  closest with C1 = 1uF kept: R1 = "),
            std::string::npos)
      << text.out;
  const QJsonObject sim =
      Json(RunCli(Args({"--mode", "1", "--frequency", "0.05547", "--duty", "67.8", "--model",
                        "bipolar", "--vcc", "15", "--compensate", "--json"})))["simulation"]
          .toObject();
  const QJsonObject closest = sim["compensated"].toObject();
  EXPECT_FALSE(closest["met"].toBool(true));
  EXPECT_LE(closest["simulations"].toInt(), 3);
  EXPECT_LE(closest["r1"].toDouble() + closest["r2"].toDouble(), 20e6 * (1.0 + 1e-9));
  EXPECT_GT(closest["frequency"].toDouble(), 0.0);
  EXPECT_TRUE(closest["standard"].toArray().isEmpty());
  EXPECT_TRUE(sim["compensation_note"].toString().contains("closest values"));
}

TEST(SimulateCommandTest, TheSummaryShowsIdealSimulatedAndError) {
  const CliResult r = RunCli(
      Args({"--mode", "4", "--pulse", "0.001", "--model", "cmos", "--vcc", "5", "--compensate"}));
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* part :
       {"Monostable", "Simulation: cmos timer model, 5 V", "ideal", "simulated", "error",
        "pulse length", "Compensated with C1 = ", "nearest E96: R1 = "}) {
    EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
  }
}

// The .meas lines ngspice prints for a deck, by name.
std::map<std::string, double> Measures(const QString& deck) {
  QProcess ngspice;
  ngspice.start("ngspice", {"-b", deck});
  ngspice.waitForFinished(20000);
  std::istringstream lines(ngspice.readAllStandardOutput().toStdString());
  std::map<std::string, double> values;
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string name, equals;
    double value = 0.0;
    if (fields >> name >> equals >> value && equals == "=") values[name] = value;
  }
  return values;
}

TEST(SimulateCommandTest, TheNetlistRunsInNgspiceAndAgreesWithTheTool) {
  QTemporaryDir dir;
  struct Case {
    std::initializer_list<const char*> design;
    std::initializer_list<const char*> keys;
  };
  const Case cases[] = {
      {{"--mode", "1", "--frequency", "1000", "--duty", "75"}, {"frequency", "duty_cycle"}},
      {{"--mode", "2", "--frequency", "20000"}, {"frequency", "duty_cycle"}},
      {{"--mode", "4", "--pulse", "0.5"}, {"pulse_length"}},
  };
  for (const Case& c : cases) {
    const QString deck = dir.filePath("design.cir");
    QStringList args{"simulate"};
    for (const char* a : c.design) args << a;
    args << "--model"
         << "cmos"
         << "--netlist" << deck << "--json";
    const QJsonObject sim = Json(RunCli(args))["simulation"].toObject();
    const auto meas = Measures(deck);
    for (const char* key : c.keys) {
      ASSERT_TRUE(meas.count(key)) << key;
      EXPECT_NEAR(meas.at(key) / sim[key].toDouble(), 1.0, 0.001) << key;
    }
  }
}

TEST(SimulateCommandTest, PlotsAreWrittenAsPngAndSvg) {
  QTemporaryDir dir;
  const QString png = dir.filePath("plot.png");
  const QString svg = dir.filePath("plot.svg");
  // Without a runtime directory, nothing is left behind in the temporary directory.
  QTemporaryDir tmp;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("XDG_RUNTIME_DIR");
  env.insert("TMPDIR", tmp.path());
  for (const QString& file : {png, svg}) {
    const CliResult r = RunCli(QStringList{"simulate", "--mode", "1", "--frequency", "1000",
                                           "--duty", "75", "--plot", file},
                               env);
    ASSERT_EQ(r.status, 0) << r.err;
  }
  EXPECT_TRUE(QDir(tmp.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
  const QImage image(png);
  ASSERT_EQ(image.size(), QSize(800, 450));
  int blue = 0, red = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      blue += c.blue() > 150 && c.red() < 80 && c.green() < 80;
      red += c.red() > 150 && c.blue() < 80 && c.green() < 80;
    }
  }
  EXPECT_GT(blue, 500);
  EXPECT_GT(red, 500);
  QFile file(svg);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.startsWith("<?xml") || text.startsWith("<svg"));
  EXPECT_TRUE(text.contains("v(C1)"));
  EXPECT_TRUE(text.contains("2/3 Vcc"));
}

TEST(SimulateCommandTest, AStoppedToolEndsItsSimulatorAndRemovesItsFolder) {
  // A simulator that notes its process number and waits: the tool is stopped while it runs.
  QTemporaryDir dir;
  const QString program = dir.filePath("ngspice");
  const QString pid_file = dir.filePath("pid");
  {
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(("#!/bin/sh\necho $$ > '" + pid_file + "'\nexec sleep 30\n").toUtf8());
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  for (const int number : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(number);
    QFile::remove(pid_file);
    QTemporaryDir tmp;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TMPDIR", tmp.path());
    env.insert("TIMER555_NGSPICE", program);
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(TIMER555_CLI_PATH),
               Args({"--mode", "1", "--frequency", "1000", "--duty", "75"}));
    ASSERT_TRUE(tool.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    QFile pid_text(pid_file);
    // Waits for the simulator to have written its number (the whole line).
    while (!(pid_text.exists() && pid_text.size() > 1) && clock.elapsed() < 10000) {
      tool.waitForFinished(5);
    }
    ASSERT_TRUE(pid_text.open(QIODevice::ReadOnly));
    const pid_t child = pid_text.readAll().trimmed().toInt();
    ASSERT_GT(child, 0);
    kill(static_cast<pid_t>(tool.processId()), number);
    ASSERT_TRUE(tool.waitForFinished(10000));
    // Ended by the signal, not by the time limit (which would exit normally with status 3).
    EXPECT_EQ(tool.exitStatus(), QProcess::CrashExit) << tool.readAllStandardError().toStdString();
    EXPECT_NE(kill(child, 0), 0);
    EXPECT_TRUE(QDir(tmp.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
  }
}

TEST(SimulateCommandTest, WithoutNgspiceTheToolSaysWhatToInstall) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  QTemporaryDir empty;
  env.insert("PATH", empty.path());
  env.insert("QT_QPA_PLATFORM", "offscreen");
  const CliResult r = RunCli(Args({"--mode", "1", "--frequency", "1000", "--duty", "75"}), env);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "Simulation needs ngspice (Debian package ngspice).\n");
  // Everything else keeps working.
  EXPECT_EQ(RunCli({"design", "--mode", "1", "--frequency", "1000", "--duty", "75"}, env).status,
            0);
}

}  // namespace
}  // namespace t555::cli::test
