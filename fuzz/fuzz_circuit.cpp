// Fuzzes the circuit interpreter and every symbol drawer: the input, cut into lines, is a script
// of any length and any bytes. It is drawn onto a canvas that only checks its arguments and onto
// the image canvas the window paints with, with the timer kind, the values flag, the page and
// the component values chosen from a hash of the input, and then drawn a second time so the
// drawing state carried over from the first drawing is exercised as the program does.
#include <QGuiApplication>
#include <QImage>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "CheckingCanvas.h"
#include "FuzzCheck.h"
#include "core/DesignState.h"
#include "draw/Canvas.h"
#include "draw/Circuit.h"
#include "draw/DrawState.h"
#include "render/ImageCanvas.h"

namespace t555::fuzz {
namespace {

std::uint64_t Hash(std::string_view bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

// Component values as the design leaves them, and some it never should.
constexpr std::array<double, 10> kValues = {0.0,   1e-7, 7213.475,  3606.738, 1e-12,
                                            4.7e9, -5.0, 1.2346e12, 999.99,   1e300};
constexpr std::array<std::uint8_t, 5> kTimerKinds = {0, 2, 3, 1, 255};
// The content area and other rectangles a caller could pass: empty, shifted, smaller.
constexpr std::array<Rect, 4> kRects = {{
    {0, 0, 650, 308},
    {0, 0, 650, 306},
    {0, 0, 0, 0},
    {40, 30, 300, 200},
}};

// Takes one choice among `count` off the hash.
struct Chooser {
  std::uint64_t h;
  std::size_t Next(std::size_t count) {
    const std::size_t pick = static_cast<std::size_t>(h % count);
    h /= count;
    return pick;
  }
};

void Draw(const ScriptLines& lines, Canvas& canvas, const Rect& rect, bool show_values,
          DesignState& state, DrawState& draw) {
  for (int pass = 0; pass < 2; ++pass) {
    const DrawResult result = DrawCircuit(lines, canvas, rect, show_values, state, draw);
    Require(result.ok() || !result.error.empty(), "a failed drawing gave no message");
    // The pointer test reads the hit rectangles. The far edge of a horizontal resistor's
    // rectangle is 27 x (GridX div 6), so only a grid of six pixels or more (the content area
    // has nine) gives a rectangle the pointer can be in.
    if (draw.GridX < 6 || draw.GridY < 6) continue;
    for (const Rect& hit : state.ResistorHitRects) {
      Require(hit.Left <= hit.Right && hit.Top <= hit.Bottom, "an inverted resistor hit area");
    }
  }
}

}  // namespace
}  // namespace t555::fuzz

// Fontconfig keeps the patterns Qt's font database resolved until the process ends; they are
// not the program's leaks.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The image canvas measures and draws text through Qt's font machinery, which needs an
  // application object; the offscreen platform needs no display.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication* app = new QGuiApplication(*argc, *argv);
  (void)app;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace t555;
  using namespace t555::fuzz;
  const std::string_view text = AsText(data, size);
  const ScriptLines lines = SplitLines(text);

  Chooser choose{Hash(text)};
  DesignState state;
  state.TimerKind = kTimerKinds[choose.Next(kTimerKinds.size())];
  state.CurrentPage = static_cast<std::uint8_t>(choose.Next(6));
  const bool show_values = choose.Next(2) == 1;
  state.C1 = kValues[choose.Next(kValues.size())];
  state.R1 = kValues[choose.Next(kValues.size())];
  state.R2 = kValues[choose.Next(kValues.size())];
  state.R3 = kValues[choose.Next(kValues.size())];
  state.C2 = kValues[choose.Next(kValues.size())];
  const Rect rect = kRects[choose.Next(kRects.size())];

  {
    CheckingCanvas canvas(650, 308, false);
    DrawState draw;
    Draw(lines, canvas, rect, show_values, state, draw);
  }
  {
    static QImage image(650, 308, QImage::Format_RGB32);
    image.fill(Qt::white);
    ImageCanvas canvas(image);
    DrawState draw;
    Draw(lines, canvas, rect, show_values, state, draw);
  }
  return 0;
}
