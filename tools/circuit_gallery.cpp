// Writes the four design circuits and the fourteen application circuits as PNG files into the
// directory named on the command line, drawn on the content area's 650 x 308 pixels with the
// values of a 1 kHz, 75 % astable design printed beside the components.
//
//   circuit-gallery DIR [--bare] [--timer 0|2|3]
//     --bare   without values
//     --timer  the timer drawn: 0 a 555 (the default), 2 or 3 the first or second half of a 556
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "core/DesignState.h"
#include "data/Circuits.h"
#include "draw/Circuit.h"
#include "render/ImageCanvas.h"

namespace {

constexpr int kWidth = 650;
constexpr int kHeight = 308;

struct Job {
  QString file;
  t555::ScriptLines lines;
};

std::vector<Job> AllCircuits() {
  std::vector<Job> jobs;
  for (int mode = 1; mode <= 4; ++mode) {
    jobs.push_back({QString("design%1.png").arg(mode), t555::DesignScript(mode)});
  }
  for (int n = 1; n <= 14; ++n) {
    jobs.push_back(
        {QString("application%1.png").arg(n, 2, 10, QChar('0')), t555::ApplicationScript(n)});
  }
  return jobs;
}

// Draws one circuit; false (with a message) when the drawing stopped or the file was not written.
struct Options {
  QString dir;
  bool show_values = true;
  std::uint8_t timer_kind = 0;
};

std::optional<Options> ReadOptions(const QStringList& args) {
  Options options;
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--bare") {
      options.show_values = false;
    } else if (args[i] == "--timer" && i + 1 < args.size() &&
               (args[i + 1] == "0" || args[i + 1] == "2" || args[i + 1] == "3")) {
      options.timer_kind = static_cast<std::uint8_t>(args[++i].toInt());
    } else if (options.dir.isEmpty() && !args[i].startsWith("--")) {
      options.dir = args[i];
    } else {
      return std::nullopt;
    }
  }
  if (options.dir.isEmpty()) return std::nullopt;
  return options;
}

bool WriteCircuit(const Job& job, const QDir& dir, const Options& options) {
  t555::DesignState state;
  state.TimerKind = options.timer_kind;
  state.CurrentPage = t555::PageDesignMenu;  // the interpreter clears the area itself
  state.R1 = 7213.475;
  state.R2 = 3606.737;
  state.C1 = 1e-7;
  state.C2 = 1e-8;
  t555::DrawState draw;
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  t555::ImageCanvas canvas(image);
  const auto result = t555::DrawCircuit(job.lines, canvas, t555::Rect{0, 0, kWidth, kHeight},
                                        options.show_values, state, draw);
  if (!result.ok()) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(job.file), result.error.c_str());
    return false;
  }
  const QString path = dir.filePath(job.file);
  if (!image.save(path, "PNG")) {
    std::fprintf(stderr, "%s: cannot write the file\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const auto options = ReadOptions(QGuiApplication::arguments());
  if (!options) {
    std::fprintf(stderr, "usage: circuit-gallery DIR [--bare] [--timer 0|2|3]\n");
    return 2;
  }
  QDir dir(options->dir);
  if (!dir.mkpath(".")) {
    std::fprintf(stderr, "%s: cannot create the directory\n", qPrintable(options->dir));
    return 1;
  }
  bool all_written = true;
  for (const Job& job : AllCircuits())
    all_written = WriteCircuit(job, dir, *options) && all_written;
  return all_written ? 0 : 1;
}
