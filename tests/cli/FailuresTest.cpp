// The tool's failures as a user meets them: outputs that do not fit (a full disk, a file-size
// limit, /dev/full), standard output that cannot be written, outputs that would replace each
// other, values quoted in messages, batch lines without bounds, a misbehaving simulator and a
// killed spread.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <fstream>
#include <string>
#include <vector>

#include "cli/RunCli.h"

extern char** environ;

namespace t555::cli::test {
namespace {

const QStringList kDesign{"--mode", "1", "--frequency", "1000", "--duty", "75"};

QStringList Simulate(const QStringList& more) {
  return QStringList{"simulate"} + kDesign + more;
}

std::string Read(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "(missing)";
  return file.readAll().toStdString();
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList Entries(const QString& dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A small tmpfs where this process may mount one (as root); Fill takes what it has left.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const QString& path) : path_(path.toStdString()) {
    QDir().mkpath(path);
    mounted_ = mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  void Fill() const { std::ofstream(path_ + "/filler") << std::string(256 * 1024, 'x'); }
  void Empty() const {
    QDir dir(QString::fromStdString(path_));
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) dir.remove(name);
  }

 private:
  std::string path_;
  bool mounted_ = false;
};

// Every output of the tool, each with a file that does not fit. `limited`: tried under a file-size
// limit of 1 KB too (a file larger than that written before any simulation, which needs more).
struct OutputCase {
  const char* what;
  QStringList args;  // "OUT" stands for the output file
  const char* name;
  bool limited;
};

QStringList WithOut(QStringList args, const QString& path) {
  args.replaceInStrings(QStringLiteral("OUT"), path);
  return args;
}

const std::vector<OutputCase>& OutputCases() {
  static const std::vector<OutputCase> cases = {
      {"a PNG page", QStringList{"render", "design"} + kDesign + QStringList{"--out", "OUT"},
       "page.png", true},
      {"an SVG page", QStringList{"render", "design"} + kDesign + QStringList{"--out", "OUT"},
       "page.svg", true},
      {"the window", QStringList{"render", "title", "--window", "--out", "OUT"}, "window.png",
       true},
      {"a netlist", Simulate({"--netlist", "OUT"}), "deck.cir", true},
      {"a plot", Simulate({"--plot", "OUT"}), "plot.png", false},
      {"a histogram", Simulate({"--spread", "10", "--plot-spread", "OUT"}), "spread.svg", false},
      {"a parts list", Simulate({"--spread", "10", "--bom", "OUT"}), "parts.csv", false},
  };
  return cases;
}

// The tool under a file-size limit of 1 KB (bash counts it in kilobytes).
CliResult RunLimited(const QStringList& args) {
  QProcess process;
  process.start(QStringLiteral("bash"),
                QStringList{"-c", "ulimit -f 1; exec \"$0\" \"$@\"", TIMER555_CLI_PATH} + args);
  CliResult result;
  if (!process.waitForFinished(60000)) return result;
  result.status = process.exitCode();
  result.err = process.readAllStandardError().toStdString();
  return result;
}

TEST(FailuresTest, AnOutputThatDoesNotFitIsAFailureAndTheOldFileStays) {
  QTemporaryDir dir;
  const QString full_dir = dir.filePath(QStringLiteral("full"));
  const SmallFileSystem full(full_dir);
  for (const OutputCase& c : OutputCases()) {
    // /dev/full behind a link: nothing can be written.
    const QString link = dir.filePath(QStringLiteral("link-") + c.name);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), link));
    CliResult result = RunCli(WithOut(c.args, link));
    EXPECT_EQ(result.status, 2) << c.what;
    EXPECT_NE(
        result.err.find("cannot write '" + link.toStdString() + "': No space left on device\n"),
        std::string::npos)
        << c.what << ": " << result.err;

    // A file-size limit of 1 KB: the old file stays whole and no part of the new one is left.
    if (c.limited) {
      const QString sub = dir.filePath(QStringLiteral("limit-") + c.name);
      QDir().mkpath(sub);
      const QString old = sub + "/" + c.name;
      Write(old, "old\n");
      result = RunLimited(WithOut(c.args, old));
      EXPECT_EQ(result.status, 2) << c.what;
      EXPECT_NE(result.err.find("': File too large\n"), std::string::npos)
          << c.what << ": " << result.err;
      EXPECT_EQ(Read(old), "old\n") << c.what;
      EXPECT_EQ(Entries(sub), QStringList{c.name}) << c.what;
    }

    if (full.mounted()) {
      const QString old = full_dir + "/" + c.name;
      Write(old, "old\n");
      full.Fill();
      result = RunCli(WithOut(c.args, old));
      EXPECT_EQ(result.status, 2) << c.what;
      EXPECT_NE(result.err.find("': No space left on device\n"), std::string::npos)
          << c.what << ": " << result.err;
      EXPECT_EQ(Read(old), "old\n") << c.what;
      QStringList left{"filler", c.name};
      left.sort();
      EXPECT_EQ(Entries(full_dir), left) << c.what;
      full.Empty();
    }
  }
  if (!full.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here; the full disk is untried";
}

TEST(FailuresTest, StandardOutputThatCannotBeWrittenIsAFailure) {
  const QStringList commands[] = {
      QStringList{"design"} + kDesign,
      {"list"},
      {"--help"},
      Simulate({}),
  };
  for (const QStringList& args : commands) {
    QProcess process;
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(QStringLiteral(TIMER555_CLI_PATH), args);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1) << args.join(' ').toStdString();
    EXPECT_EQ(process.readAllStandardError().toStdString(),
              "timer555-cli: write error: No space left on device\n")
        << args.join(' ').toStdString();
  }
}

TEST(FailuresTest, OutputsOnOneFileAndAnEmptyFileNameAreRefusedBeforeAnythingRuns) {
  QTemporaryDir dir;
  const QString x = dir.filePath(QStringLiteral("x.svg"));
  Write(x, "old\n");
  const QString link = dir.filePath(QStringLiteral("link.svg"));
  ASSERT_TRUE(QFile::link(x, link));
  const QString csv = dir.filePath(QStringLiteral("a.csv"));
  const QString dotted = dir.path() + "/./x.svg";
  struct Case {
    QStringList args;
    std::string message;
  };
  const Case cases[] = {
      {Simulate({"--netlist", ""}), "--netlist needs a file name"},
      {Simulate({"--spread", "10", "--netlist", csv, "--bom", csv}),
       "--netlist and --bom name the same file '" + csv.toStdString() + "'"},
      {Simulate({"--spread", "10", "--plot", x, "--plot-spread", dotted}),
       "--plot and --plot-spread name the same file '" + dotted.toStdString() + "'"},
      {Simulate({"--spread", "10", "--plot", x, "--plot-spread", link}),
       "--plot and --plot-spread name the same file '" + link.toStdString() + "'"},
  };
  for (const Case& c : cases) {
    const CliResult result = RunCli(c.args);
    EXPECT_EQ(result.status, 2) << c.message;
    EXPECT_EQ(result.err, "timer555-cli: " + c.message + " (see timer555-cli --help)\n");
  }
  EXPECT_EQ(Read(x), "old\n");
  EXPECT_FALSE(QFile::exists(csv));
}

TEST(FailuresTest, AMessageQuotesAShortCleanedPieceOfTheValue) {
  const CliResult escape = RunCli({"design", "--mode", "\x1b]0;x\a"});
  EXPECT_EQ(escape.status, 2);
  EXPECT_NE(escape.err.find("unknown mode '\\e]0;x\\x07'"), std::string::npos) << escape.err;
  const CliResult long_value = RunCli({"design", "--mode", QString(100000, QLatin1Char('m'))});
  EXPECT_EQ(long_value.status, 2);
  EXPECT_LT(long_value.err.size(), 300u) << long_value.err.substr(0, 300);
  for (const CliResult* result : {&escape, &long_value}) {
    for (const char c : result->err.substr(0, result->err.size() - 1)) {
      EXPECT_GE(static_cast<unsigned char>(c), 0x20) << "a control character reached the terminal";
    }
  }
}

// The tool run on its own with standard output on a file, and the most memory it held: the peak
// of its resident memory, read while it runs (a child's resource usage would count this process's
// memory from before the exec too). A run still going after `limit` is killed.
struct Measured {
  int status = -1;  // -1 when it was killed
  long peak_kilobytes = 0;
};

long PeakKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

Measured RunMeasured(const std::vector<std::string>& args, const std::string& out_path,
                     int limit_ms) {
  std::string program = TIMER555_CLI_PATH;
  std::vector<std::string> copies = args;
  std::vector<char*> argv{program.data()};
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  Measured measured;
  if (spawned != 0) return measured;
  QElapsedTimer timer;
  timer.start();
  int status = 0;
  // The peak is read while the process runs: a zombie has no memory figures left.
  for (;;) {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
        info.si_pid == pid) {
      break;
    }
    measured.peak_kilobytes = std::max(measured.peak_kilobytes, PeakKilobytes(pid));
    if (timer.elapsed() > limit_ms) {
      kill(pid, SIGKILL);
      break;
    }
    QThread::msleep(5);
  }
  waitpid(pid, &status, 0);
  measured.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return measured;
}

constexpr long kMemoryBudgetKilobytes = 100 * 1024;

TEST(FailuresTest, ABatchLineTooLongOrTooDeepIsAnsweredAndTheBatchGoesOnInFlatMemory) {
  QTemporaryDir dir;
  const std::string in = dir.filePath(QStringLiteral("in.jsonl")).toStdString();
  const std::string out = dir.filePath(QStringLiteral("out.jsonl")).toStdString();
  const std::string good = R"({"mode": 1, "frequency": "1000", "duty": "75"})";
  {
    std::ofstream file(in);
    file << good << '\n'
         << std::string(8 << 20, '[') << '\n'
         << std::string(100, '[') << std::string(100, ']') << '\n'
         << "{\"mode\": \"" << std::string(2 << 20, ' ') << "\"}\n"
         << good << '\n';
  }
  const Measured run = RunMeasured({"design", "--batch", in}, out, 60000);
  EXPECT_EQ(run.status, 0);
  EXPECT_LT(run.peak_kilobytes, kMemoryBudgetKilobytes);
  std::ifstream answers(out);
  std::vector<std::string> lines;
  for (std::string line; std::getline(answers, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_NE(lines[0].find("\"caption\""), std::string::npos);
  EXPECT_EQ(lines[1], R"({"error": "line 2: longer than 1048576 bytes"})");
  EXPECT_EQ(lines[2], R"({"error": "line 3: nested deeper than 16 levels"})");
  EXPECT_EQ(lines[3], R"({"error": "line 4: longer than 1048576 bytes"})");
  EXPECT_EQ(lines[4], lines[0]);

  // A line without end: the tool reads on in the same memory until it is stopped.
  const Measured endless = RunMeasured({"design", "--batch", "/dev/zero"}, out, 1500);
  EXPECT_EQ(endless.status, -1) << "it ended on its own";
  EXPECT_GT(endless.peak_kilobytes, 0);
  EXPECT_LT(endless.peak_kilobytes, kMemoryBudgetKilobytes);
}

// A stand-in simulator, and a private temporary folder for the runs.
class StandIn {
 public:
  explicit StandIn(const std::string& body) {
    path_ = dir_.filePath(QStringLiteral("ngspice"));
    Write(path_, QByteArray::fromStdString("#!/bin/sh\n" + body + "\n"));
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(Tmp());
  }
  QString Tmp() const { return dir_.filePath(QStringLiteral("tmp")); }
  QProcessEnvironment Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TIMER555_NGSPICE"), path_);
    env.insert(QStringLiteral("TMPDIR"), Tmp());
    return env;
  }

 private:
  QTemporaryDir dir_;
  QString path_;
};

// A stand-in that runs ngspice for the single simulations (`-b -r RAW DECK`), so the spread's
// batches on the worker threads meet what follows.
const std::string kRealTransientRuns = "if [ \"$2\" = -r ]; then exec ngspice \"$@\"; fi\n";

TEST(FailuresTest, AFloodingSimulatorEndsASpreadWithItsSentenceAndLeavesNothing) {
  const StandIn flood(kRealTransientRuns + "exec yes");
  QElapsedTimer timer;
  timer.start();
  const CliResult result = RunCli(Simulate({"--spread", "20"}), flood.Environment());
  EXPECT_LT(timer.elapsed(), 10000);
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(result.err, "The simulation failed: ngspice printed more than the deck asks for.\n");
  EXPECT_EQ(Entries(flood.Tmp()), QStringList());
}

TEST(FailuresTest, AKilledSpreadsFoldersAreGoneAfterTheNextCommand) {
  const StandIn hang(kRealTransientRuns + "exec sleep 30");
  QProcess spread;
  spread.setProcessEnvironment(hang.Environment());
  spread.start(QStringLiteral(TIMER555_CLI_PATH),
               QStringList{"simulate", "--mode", "3", "--frequency", "1000", "--duty", "25",
                           "--spread", "200"});
  ASSERT_TRUE(spread.waitForStarted());
  QElapsedTimer timer;
  timer.start();
  while (Entries(hang.Tmp()).isEmpty() && timer.elapsed() < 10000) QThread::msleep(10);
  QThread::msleep(100);  // the other workers' runs
  ASSERT_FALSE(Entries(hang.Tmp()).isEmpty()) << "the spread's runs never started";
  spread.kill();  // SIGKILL: no chance to clean up
  ASSERT_TRUE(spread.waitForFinished());
  EXPECT_FALSE(Entries(hang.Tmp()).isEmpty());

  // The next command, with a simulator that ends at once, sweeps the killed one's folders.
  const StandIn quick("exit 0");
  QProcessEnvironment env = quick.Environment();
  env.insert(QStringLiteral("TMPDIR"), hang.Tmp());
  const CliResult next = RunCli(Simulate({}), env);
  EXPECT_EQ(next.status, 3);
  EXPECT_EQ(next.err, "The simulation failed: ngspice wrote no waveform.\n");
  EXPECT_EQ(Entries(hang.Tmp()), QStringList());
}

}  // namespace
}  // namespace t555::cli::test
