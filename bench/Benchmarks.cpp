// What a click costs: every calculation mode at typical and extreme inputs through the whole
// Calculate path (search, schematic with values, Vout panel), every stored circuit drawn with and
// without values, and the paint of every page, all on image canvases of the window's sizes.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "core/DesignState.h"
#include "core/Timing.h"
#include "data/Circuits.h"
#include "draw/Circuit.h"
#include "draw/Design.h"
#include "draw/DrawState.h"
#include "draw/Pages.h"
#include "draw/Workspace.h"
#include "render/ImageCanvas.h"
#include "sim/Compensation.h"
#include "sim/Simulation.h"
#include "sim/Spread.h"
#include "sim/StandardParts.h"
#include "sim/native/Drive.h"

namespace t555::bench {
namespace {

// The window's images: the content area, the Vout panel and the navigation bar.
constexpr int kContentWidth = 650;
constexpr int kContentHeight = 308;
constexpr int kVoutWidth = 203;
constexpr int kVoutHeight = 58;
constexpr int kBarHeight = 42;

QImage WhiteImage(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// The images and the state of one window, as the engine sees them.
struct Window {
  QImage content_image = WhiteImage(kContentWidth, kContentHeight);
  QImage vout_image = WhiteImage(kVoutWidth, kVoutHeight);
  QImage bar_image = WhiteImage(kContentWidth, kBarHeight);
  ImageCanvas content{content_image};
  ImageCanvas vout{vout_image};
  ImageCanvas bar{bar_image};
  DesignState state;
  DrawState draw;
  std::vector<std::string> messages;
  Workspace ws{state, draw, content, vout, [this](const std::string& m) { messages.push_back(m); }};

  Window() {
    for (Canvas* canvas : {static_cast<Canvas*>(&content), static_cast<Canvas*>(&vout),
                           static_cast<Canvas*>(&bar)}) {
      canvas->SetFontName(state.UiFontName);
    }
  }
};

void ReportMessages(benchmark::State& st, const Window& w) {
  if (!w.messages.empty()) st.SkipWithError(w.messages.front().c_str());
}

struct CalculateCase {
  const char* name;
  int mode;
  const char* first_field;
  const char* duty_field;  // modes 1 and 3
};

// clang-format off
const CalculateCase kCalculateCases[] = {
    {"AboveHalf/1kHz_75%",       1, "1000",       "75"},
    {"AboveHalf/0.01Hz_50.1%",   1, "0.01",       "50.1"},
    {"AboveHalf/2MHz_99.9%",     1, "2000000",    "99.9"},
    {"Half/1kHz",                2, "1000",       nullptr},
    {"Half/0.01Hz",              2, "0.01",       nullptr},
    {"Half/2MHz",                2, "2000000",    nullptr},
    {"BelowHalf/1kHz_25%",       3, "1000",       "25"},
    {"BelowHalf/0.01Hz_0.1%",    3, "0.01",       "0.1"},
    {"BelowHalf/2MHz_99.9%",     3, "2000000",    "99.9"},
    {"Monostable/1s",            4, "1",          nullptr},
    {"Monostable/1us",           4, "0.000001",   nullptr},
    {"Monostable/9999999999s",   4, "9999999999", nullptr},
};
// clang-format on

void Calculate(benchmark::State& st, const CalculateCase& c) {
  Window w;
  w.state.CurrentPage = PageDesignMenu;
  w.state.DesignMode = c.mode;
  ShowDesignPage(w.ws, c.mode);
  w.state.InputText1 = c.first_field;
  if (c.duty_field != nullptr) w.state.InputText2 = c.duty_field;
  const DesignState page = w.state;
  t555::Calculate(w.ws);
  for (auto _ : st) {
    // Back to the page's starting capacitor, so every run searches as the first Calculate does.
    w.state = page;
    benchmark::DoNotOptimize(t555::Calculate(w.ws));
  }
  ReportMessages(st, w);
}

// The circuit values of the typical design, for the drawings with values.
void FillTypicalValues(DesignState& state) {
  state.C1 = 1e-7;
  state.R1 = 7213.475;
  state.R2 = 3606.738;
  state.C2 = 1e-8;
  state.C3 = 4.7e-9;
  state.C4 = 2.2e-6;
}

void DrawStoredCircuit(benchmark::State& st, int block, bool values) {
  Window w;
  w.state.CurrentPage = PageDesignMenu;  // the interpreter clears the area, as on a design page
  FillTypicalValues(w.state);
  const ScriptLines lines = block <= 4 ? DesignScript(block) : ApplicationScript(block - 4);
  const Rect rect{0, 0, kContentWidth, kContentHeight};
  DrawCircuit(lines, w.content, rect, values, w.state, w.draw);
  for (auto _ : st) {
    const DrawResult result = DrawCircuit(lines, w.content, rect, values, w.state, w.draw);
    if (!result.ok()) st.SkipWithError(result.error.c_str());
  }
}

struct PageCase {
  std::string name;
  std::function<void(Window&)> paint;
};

std::vector<PageCase> PageCases() {
  std::vector<PageCase> cases = {
      {"Title", [](Window& w) { DrawTitlePage(w.content, w.state); }},
      {"NavigationBar", [](Window& w) { DrawNavigationBar(w.bar, w.state); }},
      {"DesignMenu", [](Window& w) { ShowDesignMenu(w.content, w.state); }},
      {"ApplicationsMenu", [](Window& w) { ShowApplicationsMenu(w.content, w.state); }},
      {"DataMenu", [](Window& w) { ShowDataMenu(w.content, w.state); }},
      {"Help", [](Window& w) { ShowHelpPage(w.content, w.state); }},
      {"ComponentNotes", [](Window& w) { ShowComponentNotesPage(w.content, w.state); }},
      {"Specifications", [](Window& w) { ShowSpecificationsPage(w.content, w.state, w.draw); }},
  };
  for (int mode = 1; mode <= 4; ++mode) {
    cases.push_back({"DesignMode" + std::to_string(mode), [mode](Window& w) {
                       w.state.CurrentPage = PageDesignMenu;
                       w.state.DesignMode = mode;
                       ShowDesignPage(w.ws, mode);
                     }});
  }
  for (int n = 1; n <= 14; ++n) {
    cases.push_back(
        {std::string(n < 10 ? "Application0" : "Application") + std::to_string(n), [n](Window& w) {
           w.state.AppNumber = n;
           ShowApplicationPage(w.ws);
         }});
  }
  return cases;
}

void PaintPage(benchmark::State& st, const PageCase& page) {
  Window w;
  page.paint(w);  // the first paint of a process loads the fonts: start-up, timed by the probes
  for (auto _ : st) page.paint(w);
  ReportMessages(st, w);
}

// One simulation of the design the window finds for these inputs, ngspice's process start
// included: the time a user waits for the figures.
struct SimulateCase {
  const char* name;
  int mode;
  double first_input;
  double duty;
};
constexpr SimulateCase kSimulateCases[] = {
    {"mode1_1kHz_75", 1, 1000.0, 0.75},
    {"mode2_1kHz", 2, 1000.0, 0.5},
    {"mode3_1kHz_25", 3, 1000.0, 0.25},
    {"mode4_1ms", 4, 1e-3, 0.0},
};

sim::SimRequest DesignedRequest(const SimulateCase& c) {
  DesignState state;
  state.DesignMode = c.mode;
  state.C1 = c.mode == 2 ? 1e-8 : c.mode == 4 ? 1e-3 : 1e-6;
  state.CapDecade = c.mode == 2 ? 10 : c.mode == 4 ? 5 : 8;
  state.Frequency = c.first_input;
  state.PulseLength = c.first_input;
  state.DutyCycle = c.duty;
  CalcForMode(state);
  return sim::RequestFromDesign(state, sim::TimerModel::Bipolar, sim::kDefaultSupply);
}

void Simulate(benchmark::State& st, const SimulateCase& c) {
  const sim::SimRequest request = DesignedRequest(c);
  for (auto _ : st) {
    const sim::SimResult result = sim::Simulate(request);
    if (!result.ok()) st.SkipWithError(result.message.c_str());
  }
}

void Compensate(benchmark::State& st, const SimulateCase& c) {
  const sim::SimRequest request = DesignedRequest(c);
  for (auto _ : st) {
    const sim::Compensation comp = sim::Compensate(request);
    if (!comp.met) st.SkipWithError("not compensated");
    st.counters["simulations"] = comp.runs;
  }
}

// The spread of the below-50 % example (R 5 %, C 10 %) and its E24 search, on every core, each
// simulator process's start included.
void Spread(benchmark::State& st, std::size_t samples) {
  const sim::SimRequest request = DesignedRequest(kSimulateCases[2]);
  sim::SpreadSettings settings;
  settings.samples = samples;
  for (auto _ : st) {
    const sim::SpreadResult spread = sim::RunSpread(request, settings);
    if (!spread.ok()) st.SkipWithError(spread.message.c_str());
  }
}

void StandardParts(benchmark::State& st) {
  sim::SimRequest request = DesignedRequest(kSimulateCases[2]);
  // Started from the compensated values, as after --compensate.
  const sim::Compensation comp = sim::Compensate(request);
  request.r1 = comp.r1;
  request.r2 = comp.r2;
  for (auto _ : st) {
    const sim::StandardParts parts = sim::FindStandardParts(request, Series::E24);
    if (!parts.found) st.SkipWithError(parts.message.c_str());
    st.counters["simulations"] = static_cast<double>(parts.simulations);
  }
}

void RegisterAll() {
  for (const std::size_t samples : {200u, 1000u}) {
    benchmark::RegisterBenchmark(("Spread/mode3_1kHz_25/" + std::to_string(samples)).c_str(),
                                 Spread, samples)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("StandardParts/mode3_1kHz_25/E24", StandardParts)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  for (const SimulateCase& c : kSimulateCases) {
    benchmark::RegisterBenchmark((std::string("Simulate/") + c.name).c_str(), Simulate, c)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("Compensate/mode3_1kHz_25", Compensate, kSimulateCases[2])
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  for (const CalculateCase& c : kCalculateCases) {
    benchmark::RegisterBenchmark((std::string("Calculate/") + c.name).c_str(), Calculate, c);
  }
  for (int block = 1; block <= 18; ++block) {
    const std::string name =
        block <= 4 ? "Design" + std::to_string(block) : "Application" + std::to_string(block - 4);
    for (const bool values : {false, true}) {
      benchmark::RegisterBenchmark(("DrawCircuit/" + name + (values ? "/values" : "/bare")).c_str(),
                                   DrawStoredCircuit, block, values);
    }
  }
  for (const PageCase& page : PageCases()) {
    benchmark::RegisterBenchmark(("Page/" + page.name).c_str(), PaintPage, page);
  }
}

}  // namespace
}  // namespace t555::bench

int main(int argc, char** argv) {
  // Text is measured and drawn through Qt's fonts, which need an application object; the
  // offscreen platform needs no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  t555::bench::RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
