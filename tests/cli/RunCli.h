// Runs the built timer555-cli with arguments and collects what it writes and its exit status.
#pragma once

#include <QProcess>
#include <QStringList>
#include <string>

namespace t555::cli::test {

struct CliResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline CliResult RunCli(const QStringList& args) {
  QProcess process;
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

}  // namespace t555::cli::test
