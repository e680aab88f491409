// Runs the built timer555-cli with arguments and collects what it writes and its exit status.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <string>

#include <gtest/gtest.h>

namespace t555::cli::test {

struct CliResult {
  int status = -1;
  std::string out;
  std::string err;
};

// `environment` replaces the tool's environment when it is not empty.
inline CliResult RunCli(const QStringList& args,
                        const QProcessEnvironment& environment = QProcessEnvironment()) {
  QProcess process;
  if (!environment.isEmpty()) process.setProcessEnvironment(environment);
  process.start(QStringLiteral(TIMER555_CLI_PATH), args);
  CliResult result;
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
    result.err = "timer555-cli did not finish normally";
    return result;
  }
  result.status = process.exitCode();
  result.out = process.readAllStandardOutput().toStdString();
  result.err = process.readAllStandardError().toStdString();
  return result;
}

// The tool refuses its arguments: status 2, the one line `message` with the pointer to --help,
// nothing on stdout.
inline void ExpectRefused(const QStringList& args, const std::string& message) {
  const CliResult r = RunCli(args);
  const std::string called = args.join(' ').toStdString();
  EXPECT_EQ(r.status, 2) << called;
  EXPECT_EQ(r.err, "timer555-cli: " + message + " (see timer555-cli --help)\n") << called;
  EXPECT_EQ(r.out, "") << called;
}

// The JSON object the tool wrote; an empty object (and a failed check) when it is not one.
inline QJsonObject ParseJsonObject(const std::string& text) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
  return doc.object();
}

}  // namespace t555::cli::test
