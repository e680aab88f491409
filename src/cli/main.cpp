// timer555-cli: the window's design engine and page painters from the command line. It calls the
// same code as the window, so it gives the same numbers, texts and pictures.
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/Args.h"
#include "cli/RenderCommand.h"
#include "cli/SimulateCommand.h"
#include "cli/WindowCapture.h"
#include "data/Texts.h"
#include "report/DesignBatch.h"
#include "report/DesignCommand.h"
#include "sim/native/RunDirectory.h"

namespace {

std::string ListText() {
  std::string text = "Pages:\n";
  for (const t555::cli::PageName& page : t555::cli::kPageNames) {
    text += "  " + std::string(page.name) + std::string(20 - page.name.size(), ' ') +
            std::string(page.what) + "\n";
  }
  text += "Applications:\n";
  const t555::TextLines& titles = t555::SHApps();
  for (std::size_t i = 0; i < titles.size(); ++i) {
    text += (i + 1 < 10 ? "   " : "  ") + std::to_string(i + 1) + "  " + titles[i] + "\n";
  }
  return text;
}

// Fonts need a GUI application; the window's widgets need a QApplication. Without a display the
// offscreen platform serves both. Without a runtime directory Qt would make one in the temporary
// directory and leave it there; the session gives it a private one that goes with it.
class GuiSession {
 public:
  GuiSession(int& argc, char** argv, bool widgets) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
      runtime_ = std::make_unique<QTemporaryDir>();
      if (runtime_->isValid()) qputenv("XDG_RUNTIME_DIR", runtime_->path().toLocal8Bit());
    }
    // Qt's own notes (such as a missing runtime directory) are not for the tool's users.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.*=false\ndefault.warning=false"));
    if (widgets) {
      app_ = t555::cli::WidgetsApplication(argc, argv);
    } else {
      app_ = std::make_unique<QGuiApplication>(argc, argv);
    }
  }

 private:
  std::unique_ptr<QTemporaryDir> runtime_;  // outlives the application
  std::unique_ptr<QGuiApplication> app_;
};

// SIGINT, SIGTERM or SIGHUP during a simulation: the flag cancels the run, whose child is killed
// and whose temporary folder is removed; main then ends the process by the same signal.
std::atomic<bool> g_interrupted{false};
volatile std::sig_atomic_t g_signal = 0;
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnInterrupt(int number) {
  g_signal = number;
  g_interrupted.store(true);
}

void CatchInterrupts() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  for (int number : {SIGINT, SIGTERM, SIGHUP}) sigaction(number, &action, nullptr);
}

int Run(int argc, char** argv) {
  using t555::cli::Command;
  const std::vector<std::string> args(argv + 1, argv + argc);
  const t555::cli::ParseOutcome parsed = t555::cli::ParseArgs(args);
  if (!parsed.ok()) {
    std::cerr << "timer555-cli: " << parsed.error << " (see timer555-cli --help)\n";
    return 2;
  }
  const t555::cli::CommandLine& line = parsed.line;
  switch (line.command) {
    case Command::Help:
      std::cout << t555::cli::HelpText();
      return 0;
    case Command::List:
      std::cout << ListText();
      return 0;
    case Command::Design:
      if (line.design.batch)
        return t555::cli::RunDesignBatchFile(*line.design.batch, std::cout, std::cerr);
      return t555::cli::RunDesignCommand(line.design, std::cout, std::cerr);
    case Command::Render: {
      const GuiSession session(argc, argv, line.render.window);
      if (line.render.window) return t555::cli::CaptureWindow(line, std::cerr);
      return t555::cli::RunRenderCommand(line, std::cerr);
    }
    case Command::Simulate: {
      // As the window does at its start: the run folders of tools that were killed go.
      t555::sim::SweepAbandonedRunDirectories();
      // Only a plot needs fonts.
      const bool pictures = !line.simulate.plot.empty() || !line.simulate.parts.plot_spread.empty();
      const auto session = pictures ? std::make_unique<GuiSession>(argc, argv, false) : nullptr;
      t555::cli::SimulateOptions options{line.design, line.simulate, {}};
      options.run.program = t555::cli::NgspiceProgram();
      options.run.cancel = &g_interrupted;
      CatchInterrupts();
      return t555::cli::RunSimulateCommand(options, std::cout, std::cerr);
    }
  }
  return 2;
}

// What was written to standard output must have arrived, as coreutils check it: a full disk or
// a closed pipe is a failure of the command.
int CheckStandardOutput(int status) {
  // A stream that failed earlier stopped writing there; errno still holds why.
  if (std::cout) errno = 0;
  if (std::cout.flush() && std::fflush(stdout) == 0) return status;
  const int error = errno != 0 ? errno : EIO;
  std::cerr << "timer555-cli: write error: " << std::strerror(error) << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The tool writes only through the C++ streams; unsynchronised they buffer, so a batch on
  // standard input reads it in blocks rather than a character at a time.
  std::ios::sync_with_stdio(false);
  // A file-size limit makes the write that passes it fail (and be reported) instead of ending
  // the process.
  std::signal(SIGXFSZ, SIG_IGN);
  int status = 1;
  try {
    status = Run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "timer555-cli: " << e.what() << '\n';
  }
  status = CheckStandardOutput(status);
  if (g_signal != 0) {
    std::cerr.flush();
    std::signal(g_signal, SIG_DFL);
    std::raise(g_signal);
  }
  return status;
}
