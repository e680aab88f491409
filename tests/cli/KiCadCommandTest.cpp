// `design --kicad`, `simulate --kicad` and `--bom-format`, run as a user runs them: the files they
// write, and the refusals with status 2 that leave no file behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "cli/RunCli.h"

namespace t555::cli::test {
namespace {

std::string ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

TEST(KiCadCommandTest, BadValuesSayWhatIsWantedAndGiveStatusTwo) {
  struct Case {
    QStringList args;
    const char* message;
  };
  const QStringList design{"design", "--mode", "1", "--frequency", "1000", "--duty", "75"};
  const QStringList simulate{"simulate", "--mode", "1", "--frequency", "1000", "--duty", "75"};
  const Case cases[] = {
      {QStringList(design) << "--kicad"
                           << "out.sch",
       "--kicad needs a file name ending in .kicad_sch, not 'out.sch'"},
      {QStringList(design) << "--kicad"
                           << "a.kicad_sch"
                           << "--footprints"
                           << "smt",
       "--footprints needs tht or smd, not 'smt'"},
      {QStringList(design) << "--footprints"
                           << "smd",
       "--footprints belongs to --kicad FILE"},
      {QStringList(design) << "--timer"
                           << "556a",
       "--timer belongs to --kicad FILE"},
      {QStringList(simulate) << "--timer"
                             << "556b",
       "--timer belongs to --kicad FILE or --bom FILE.csv"},
      {QStringList(design) << "--kicad"
                           << "a.kicad_sch"
                           << "--timer"
                           << "557",
       "unknown timer '557' (555, 556a or 556b)"},
      {QStringList{"design", "--batch", "-", "--kicad", "a.kicad_sch"},
       "--batch writes no schematic; give --kicad, --footprints and --timer without it"},
      {QStringList(simulate) << "--bom"
                             << "b.csv"
                             << "--bom-format"
                             << "excel",
       "--bom-format needs parts, kicad or jlcpcb, not 'excel'"},
      {QStringList(simulate) << "--bom-format"
                             << "kicad",
       "--bom-format belongs to --bom FILE.csv"},
      {QStringList(simulate) << "--bom"
                             << "b.csv"
                             << "--footprints"
                             << "smd",
       "--footprints belongs to --kicad FILE or --bom-format kicad|jlcpcb"},
  };
  for (const Case& c : cases) ExpectRefused(c.args, c.message);
}

// A file that cannot be put in place is not written at all: no half file, no temporary one.
TEST(KiCadCommandTest, AFileThatCannotBeWrittenLeavesNothingBehind) {
  QTemporaryDir dir;
  const QString taken = dir.filePath("taken.kicad_sch");
  ASSERT_TRUE(QDir().mkdir(taken));
  const QString missing = dir.filePath("no/such/folder/x.kicad_sch");
  for (const QString& path : {taken, missing}) {
    const CliResult r = RunCli({"design", "--mode", "2", "--frequency", "500", "--kicad", path});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.err.rfind("timer555-cli: cannot write '" + path.toStdString() + "': ", 0), 0u)
        << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"taken.kicad_sch"});
}

TEST(KiCadCommandTest, DesignWritesTheDesignsValuesWithTheChosenTimerAndFootprints) {
  QTemporaryDir dir;
  const QString path = dir.filePath("astable.kicad_sch");
  const CliResult r = RunCli({"design", "--mode", "1", "--frequency", "1000", "--duty", "75",
                              "--timer", "556b", "--footprints", "smd", "--kicad", path});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string text = ReadAll(path);
  EXPECT_EQ(text.rfind("(kicad_sch (version 20211123) (generator timer555)", 0), 0u);
  // R1 and R2 to four digits, as the parts list writes them; half B of a 556 in SOIC-14.
  EXPECT_NE(text.find("(property \"Value\" \"7.213k\""), std::string::npos);
  EXPECT_NE(text.find("(property \"Value\" \"3.607k\""), std::string::npos);
  EXPECT_NE(text.find("\"Package_SO:SOIC-14_3.9x8.7mm_P1.27mm\""), std::string::npos);
  EXPECT_NE(text.find("(lib_id \"timer555:556\") (at 101.6 88.9 0) (unit 2)"), std::string::npos);
  EXPECT_NE(text.find("(comment 1 \"Frequency = 1000 Hz, Duty Cycle = 75 %\")"), std::string::npos);
}

// simulate: the E24 pair --parts found, in the schematic and in each BOM form.
TEST(KiCadCommandTest, SimulateWritesTheValuesAsBuiltAndEachBomForm) {
  QTemporaryDir dir;
  const QString sch = dir.filePath("below.kicad_sch");
  const QStringList args{"simulate", "--mode", "3",       "--frequency", "1000",
                         "--duty",   "25",     "--parts", "E24",         "--json"};
  std::string r1, r2;
  for (const char* format : {"kicad", "jlcpcb", "parts"}) {
    const QString csv = dir.filePath(QString("bom-%1.csv").arg(format));
    const CliResult r =
        RunCli(QStringList(args) << "--kicad" << sch << "--bom" << csv << "--bom-format" << format);
    ASSERT_EQ(r.status, 0) << r.err;
    const QJsonObject standard =
        ParseJsonObject(r.out)["simulation"].toObject()["standard_parts"].toObject();
    ASSERT_TRUE(standard["found"].toBool());
    // 3600 -> "3.6k", 11000 -> "11k"
    const auto kilo = [](double ohms) {
      return QString::number(ohms / 1000.0, 'g', 4).toStdString() + "k";
    };
    r1 = kilo(standard["r1"].toDouble());
    r2 = kilo(standard["r2"].toDouble());
    const std::string bom = ReadAll(csv);
    if (std::string(format) == "kicad") {
      EXPECT_EQ(bom.rfind("Reference,Value,Footprint,Qty,Description\r\n", 0), 0u) << bom;
      EXPECT_NE(bom.find("\r\nR1," + r1 + ",Resistor_THT:"), std::string::npos) << bom;
      EXPECT_NE(bom.find("\r\n\"D1,D2\",1N4148,Diode_THT:D_DO-35_SOD27_P7.62mm_Horizontal,2,"
                         "small-signal silicon diode\r\n"),
                std::string::npos)
          << bom;
    } else if (std::string(format) == "jlcpcb") {
      EXPECT_EQ(bom.rfind("Comment,Designator,Footprint\r\n", 0), 0u) << bom;
      EXPECT_NE(bom.find("\r\n" + r2 + ",R2,R_Axial_DIN0207_L6.3mm_D2.5mm_P10.16mm_Horizontal\r\n"),
                std::string::npos)
          << bom;
    } else {
      EXPECT_EQ(bom.rfind("Designator,Value,Tolerance,Series,Description,", 0), 0u) << bom;
    }
  }
  const std::string text = ReadAll(sch);
  EXPECT_NE(text.find("(property \"Value\" \"" + r1 + "\""), std::string::npos) << r1;
  EXPECT_NE(text.find("(property \"Value\" \"" + r2 + "\""), std::string::npos) << r2;
  EXPECT_NE(text.find("simulated with the bipolar timer model at 9 V"), std::string::npos);
}

}  // namespace
}  // namespace t555::cli::test
