/*
 * Runs the command-line program as a child process with `design --batch` and checks that every
 * request line gets one answer line, in the same order. Requests come from a temporary file or
 * through standard input. Where a request is good, the first test compares its answer with what
 * `design --json` gives for the same options, so the two ways in must agree; refusals are compared
 * with fixed texts. A refused line leaves the exit status at 0, while an unreadable file or a
 * mixed-up command line gives 2.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/RunCli.h"

namespace t555::cli::test {
namespace {

// The batch's answers, one per line, and its exit status; `input` goes to standard input when
// `file` is "-".
struct BatchResult {
  // Stays -1 when the process did not end normally, so that a check against 0 or 2 fails.
  int status = -1;
  std::vector<std::string> lines;
  std::string err;
};

// Starts the program, sends the input, waits for the end and only then splits the output. Problems
// are returned in the result rather than asserted, so the caller decides what counts as a failure.
BatchResult RunBatch(const QString& file, const QByteArray& input = {}, int timeout_ms = 60000) {
  QProcess process;
  process.start(QStringLiteral(TIMER555_CLI_PATH), {"design", "--batch", file});
  process.write(input);
  // Tells the child that its input has ended. Without this, a batch reading "-" would wait for
  // more lines until the timeout.
  process.closeWriteChannel();
  BatchResult result;
  // Also true when the program could not be started. On a timeout the child is still running, and
  // the QProcess destructor kills it on return.
  if (!process.waitForFinished(timeout_ms) || process.exitStatus() != QProcess::NormalExit) {
    result.err = "timer555-cli did not finish normally";
    return result;
  }
  result.status = process.exitCode();
  for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
    result.lines.push_back(line.toStdString());
  }
  // Output ending in a newline splits into one empty piece too many: "a\nb\n" gives a, b and an
  // empty text. Just that one is dropped, so a stray blank answer still counts; empty output ends
  // up as no lines.
  if (!result.lines.empty() && result.lines.back().empty()) result.lines.pop_back();
  result.err = process.readAllStandardError().toStdString();
  return result;
}

// A text that does not parse is recorded as a failure but does not stop the test; the caller then
// gets an empty object.
QJsonObject Object(const std::string& text) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
  return doc.object();
}

// What `design --json` writes for these options.
QJsonObject DesignJson(const QStringList& options) {
  // The result is compared as an object, so spacing and the order of members do not matter in
  // these comparisons.
  const CliResult r = RunCli(QStringList{"design"} + options + QStringList{"--json"});
  EXPECT_EQ(r.status, 0) << r.err;
  return Object(r.out);
}

// A request and its expected answer. A null `error` means that the answer is taken from `options`;
// otherwise `options` is not looked at.
struct LineCase {
  const char* line;
  // The options `design --json` answers alike; empty when the answer is `error`.
  QStringList options;
  const char* error;
};

TEST(DesignBatchTest, AnswersEveryLineInOrderAndGoesOnAfterRefusals) {
  // clang-format off
  const std::vector<LineCase> cases = {
      {R"j({"mode": 1, "frequency": "1000", "duty": "75", "set": {"r1": "6.8"}})j",
       {"--mode", "1", "--frequency", "1000", "--duty", "75", "--set", "r1=6.8"}, nullptr},
      {R"j({"mode": 1, "frequency": "0.009", "duty": "75"})j", {}, "Frequency not realistic."},
      {"not json", {}, "line 3: not a JSON object"},
      {R"j({"mode": "monostable", "pulse": "0.000010924", "tolerance": "R=2%,C=5%"})j",
       {"--mode", "4", "--pulse", "0.000010924", "--tolerance", "R=2%,C=5%"}, nullptr},
      {"", {}, "line 5: not a JSON object"},
      {R"j([{"mode": 1}])j", {}, "line 6: not a JSON object"},
      {R"j({"mode": 2, "frequency": 1000})j", {}, "line 7: \"frequency\" must be a text"},
      {R"j({"mode": 2, "frequency": "1000", "colour": "red"})j", {}, "line 8: unknown name \"colour\""},
      {R"j({"mode": 5})j", {}, "line 9: \"mode\" must be 1..4 or astable-above-50, astable-50, astable-below-50, monostable"},
      {R"j({"frequency": "1000"})j", {}, "line 10: a design needs \"mode\""},
      {R"j({"mode": 4, "pulse": "1", "duty": "50"})j", {}, "line 11: the monostable design takes \"pulse\", not \"frequency\" or \"duty\""},
      {R"j({"mode": 1, "frequency": "1000", "duty": "75", "set": {"r3": "1"}})j", {},
       "line 12: \"set\" must be an object such as {\"r1\": \"6.8\"} naming c1, r1 or r2"},
      {R"j({"mode": 1, "frequency": "1000", "duty": "75", "c1": "4.6u"})j", {},
       "C1 must be a standard value (100, 120, ... 820 per decade)."},
      // The dialogs are answered in the order the members are written.
      {R"j({"mode": 1, "frequency": "1000.5", "duty": "75", "set": {"c1": "120", "r2": "3.3"}, "c1": "100n"})j",
       {"--mode", "1", "--frequency", "1000.5", "--duty", "75", "--set", "c1=120", "--set", "r2=3.3",
        "--c1", "100n"}, nullptr},
      {R"j({"mode": 4, "pulse": "1", "set": {"r2": "9"}})j", {}, "R2 is not on this design's schematic."},
      {R"j({"mode": 3, "frequency": "288.5390081777927", "duty": "25"})j",
       {"--mode", "3", "--frequency", "288.5390081777927", "--duty", "25"}, nullptr},
  };
  // clang-format on
  QTemporaryDir dir;
  QFile file(dir.filePath("requests.jsonl"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  for (const LineCase& c : cases) file.write(QByteArray(c.line) + "\r\n");  // CRLF is read too
  // Closing writes out what is still buffered, so the child process finds the whole file.
  file.close();

  const BatchResult r = RunBatch(file.fileName());
  // Most of the rows are refused, and still the run as a whole succeeds.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");  // warnings stay in the objects
  // Must hold before the loop, which uses one index for both lists.
  ASSERT_EQ(r.lines.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const LineCase& c = cases[i];
    EXPECT_EQ(r.lines[i].find('\n'), std::string::npos);
    const QJsonObject answer = Object(r.lines[i]);
    if (c.error != nullptr) {
      // The whole object is compared, so a refusal may hold nothing besides its error.
      EXPECT_EQ(answer, QJsonObject({{"error", c.error}})) << c.line << "\n" << r.lines[i];
    } else {
      EXPECT_EQ(answer, DesignJson(c.options)) << c.line;
    }
  }
}

TEST(DesignBatchTest, ReadsStandardInputAndRefusesWhatItCannotRead) {
  // The literals join into two lines: a good request and a lone opening brace, which must be
  // refused without losing the first answer.
  const BatchResult r = RunBatch("-", R"j({"mode": 2, "frequency": "2000000"})j"
                                      "\n{\n");
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(Object(r.lines[0]).value("caption").toString(), "Astable, Duty Cycle = 50%");
  // Compared as raw text, which also fixes the spacing of the error object.
  EXPECT_EQ(r.lines[1], R"j({"error": "line 2: not a JSON object"})j");

  // Input that ends at once is a batch of no requests, not an error.
  const BatchResult empty = RunBatch("-");
  EXPECT_EQ(empty.status, 0);
  EXPECT_TRUE(empty.lines.empty());

  const BatchResult missing = RunBatch("/nonexistent/requests.jsonl");
  EXPECT_EQ(missing.status, 2);
  EXPECT_TRUE(missing.lines.empty());
  EXPECT_EQ(missing.err, "timer555-cli: cannot read '/nonexistent/requests.jsonl'\n");

  // RunBatch has a fixed argument list, so the mixed command line goes through RunCli.
  const CliResult mixed = RunCli({"design", "--batch", "-", "--mode", "1"});
  EXPECT_EQ(mixed.status, 2);
  EXPECT_NE(mixed.err.find("--batch reads every request from its lines"), std::string::npos);
}

// 100 000 generated lines (the sanitizer build sets TIMER555_BATCH_TEST_LINES to fewer): valid,
// refused and malformed ones mixed, answered one line each, in order.
TEST(DesignBatchTest, AHundredThousandMixedLinesGiveAsManyAnswers) {
  const char* scaled = std::getenv("TIMER555_BATCH_TEST_LINES");
  const int count = scaled != nullptr ? std::atoi(scaled) : 100000;
  // atoi gives 0 for a text that is not a number; without this check the test would then pass on
  // an empty batch.
  ASSERT_GT(count, 0);
  // The order is tied to the switch further down: request i uses kinds[i % 4], and answer n is
  // checked against case n % 4. A new kind needs a new case and a new divisor in both places.
  const QByteArray kinds[] = {
      R"j({"mode": 1, "frequency": "1000", "duty": "75"})j",
      R"j({"mode": 4, "pulse": "0.000010924", "set": {"r1": "10"}})j",
      R"j({"mode": 1, "frequency": "0.001", "duty": "75"})j",
      R"j({"mode": 1, "frequency": "1000", "duty": )j",
  };
  QTemporaryDir dir;
  QFile in(dir.filePath("many.jsonl"));
  ASSERT_TRUE(in.open(QIODevice::WriteOnly));
  for (int i = 0; i < count; ++i) in.write(kinds[i % 4] + '\n');
  in.close();

  QProcess process;
  // Has to be set before the start. The answers go straight to a file instead of piling up in this
  // process's memory.
  process.setStandardOutputFile(dir.filePath("answers.jsonl"));
  process.start(QStringLiteral(TIMER555_CLI_PATH), {"design", "--batch", in.fileName()});
  ASSERT_TRUE(process.waitForFinished(600000));
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

  QFile out(dir.filePath("answers.jsonl"));
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  int n = 0;
  int wrong = 0;
  while (!out.atEnd()) {
    // Drops the newline that readLine keeps.
    const QByteArray line = out.readLine().chopped(1);
    QByteArray expected;
    switch (n % 4) {
      case 0:
        // Good answers are compared by their beginning alone, up to the frequency, so here the
        // order and spacing of the first members count.
        expected = R"j({"mode": 1, "caption": "Astable, Duty Cycle > 50%", "frequency": 1000,)j";
        break;
      case 1:
        expected = R"j({"mode": 4, "caption": "Monostable  (one-shot)", "frequency": null,)j";
        break;
      case 2:
        expected = R"j({"error": "Frequency not realistic."})j";
        break;
      default:
        expected =
            R"j({"error": "line )j" + QByteArray::number(n + 1) + R"j(: not a JSON object"})j";
    }
    // Every mismatch is counted, but only the first three are printed, so one lost line that
    // shifts all later answers does not flood the log.
    if (!line.startsWith(expected) && ++wrong <= 3) {
      ADD_FAILURE() << "answer " << n + 1 << ": " << line.left(200).toStdString();
    }
    ++n;
  }
  // Catches answers that are missing or left over at the end, which the loop cannot notice.
  EXPECT_EQ(n, count);
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace t555::cli::test
