// timer555-cli: the window's design engine and page painters from the command line. It calls the
// same code as the window, so it gives the same numbers, texts and pictures.
#include <QApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/Args.h"
#include "cli/DesignCommand.h"
#include "cli/RenderCommand.h"
#include "cli/SimulateCommand.h"
#include "data/Texts.h"

namespace {

constexpr const char* kHelp =
    R"(timer555-cli - design 555 timer circuits and draw the program's pages

Commands:
  timer555-cli design --mode MODE [--frequency TEXT] [--duty TEXT] [--pulse TEXT]
                      [--c1 VALUE] [--set NAME=TEXT]... [--tolerance R=1%,C=10%] [--json]
  timer555-cli render PAGE [design options] --out FILE.png|FILE.svg [--window]
                      [--timer 555|556a|556b]
  timer555-cli simulate [design options] [--model ideal|bipolar|cmos] [--vcc VOLTS]
                      [--compensate] [--plot FILE.png|FILE.svg] [--netlist FILE.cir] [--json]
  timer555-cli list
  timer555-cli --help

Examples:
  timer555-cli design --mode 1 --frequency 1000 --duty 75
  timer555-cli design --mode monostable --pulse 1 --set r1=8.2 --json
  timer555-cli render design --mode 1 --frequency 1000 --duty 75 --out design.svg
  timer555-cli render application 7 --out long-timer.png
  timer555-cli simulate --mode 3 --frequency 1000 --duty 25 --compensate --plot wave.png

design
  Calculates a design exactly as the window does after Calculate and prints the caption, C1,
  R1 and R2 as the schematic shows them, the Vout times, the two input fields, the best
  standard resistors (E12, E24, E96), the worst-case spread over the component tolerances, and
  design-rule warnings (on standard error).

  --mode MODE         1 or astable-above-50, 2 or astable-50, 3 or astable-below-50,
                      4 or monostable
  --frequency TEXT    the frequency field, in Hz (modes 1-3; at most 10 characters)
  --duty TEXT         the duty-cycle field, in percent (modes 1 and 3; mode 2 fixes it at 50)
  --pulse TEXT        the pulse-length field, in seconds (mode 4; at most 10 characters)
                      The texts are read as the window reads its fields: a missing one counts as
                      empty, and the window's checks and messages apply.
  --c1 VALUE          start the capacitor search from VALUE instead of the mode's starting
                      capacitor, as if the C1 arrows had stepped there: 100n, 4.7u, 47p, 1m,
                      1.2e-7, 0.001. It must be one of 100, 120, 150, 180, 220, 270, 330, 390,
                      470, 560, 680, 820 of some decade.
  --set NAME=TEXT     type TEXT into the component value dialog of NAME (c1, r1 or r2), in the
                      unit the dialog shows (R1 = 7.214K: --set r1=6.8 means 6.8K), within
                      +/- 20 % of the calculated value; then frequency and duty cycle (or the
                      pulse length) are recomputed. Repeatable; applied in the order given.
  --tolerance R=P%,C=P%
                      component tolerances for the worst case (default R=1%,C=10%)
  --json              one JSON object instead of the summary: mode, caption, frequency,
                      duty_cycle, pulse_length, c1, cap_step_index, cap_decade, r1, r2,
                      high_time, low_time (mode 4: the pulse the components give), c1_text,
                      r1_text, r2_text, th_text, tl_text, frequency_text, duty_text, standard,
                      tolerance, warnings. Values that do not apply to the mode are null.

render PAGE
  Writes the content area (650 x 308) as the window paints it.

  PAGE                title, design-menu, applications-menu, data-menu, help, design,
                      application N (1..14), component-notes, specifications
                      (see `timer555-cli list`). The design page takes the design options
                      above: bare without inputs, calculated with its values when inputs
                      are given.
  --out FILE          FILE.png (image) or FILE.svg (vector drawing)
  --window            the whole 650 x 350 window, navigation bar and input panel included
                      (PNG only)
  --timer KIND        the timer drawn on the design page: 555, 556a or 556b

simulate
  Calculates the design as `design` does, simulates its circuit (exactly the drawn schematic,
  with the 10 nF capacitor on pin 5, a 10 K load and, in mode 4, a trigger pulse) in ngspice
  (Debian package ngspice) and prints the simulated frequency, duty cycle, high and low time
  (mode 4: the pulse length) beside the ideal ones with their errors, and the first high time
  from an empty C1. Each run has a time limit of 2 s.

  --model MODEL       the timer model: ideal (the formulas' timer), bipolar (the default) or
                      cmos; each has the typical delays, drops and input currents of its family
  --vcc VOLTS         the supply (default 9), within the family's range: bipolar 4.5 to 18 V,
                      CMOS and ideal 2 to 18 V
  --compensate        keep C1 and adjust R1 and R2 by simulations (at most ten) until the
                      simulated circuit meets the inputs within 0.5 %; prints the values and the
                      nearest E12, E24 and E96 resistors, or why no resistance can
  --plot FILE         v(out) and v(C1) over time with the 1/3 and 2/3 Vcc levels, 800 x 450,
                      as FILE.png or FILE.svg
  --netlist FILE      the self-contained netlist, runnable as `ngspice -b FILE`; its .meas lines
                      print the frequency and duty cycle (or the pulse length)
  --json              the design's JSON with a `simulation` object: model, vcc, frequency,
                      duty_cycle, high_time, low_time, pulse_length, ideal, error_percent,
                      first_high_time, time_points, no_oscillation, compensated (values or
                      null), compensation_note, warnings

list
  Prints the pages and the fourteen application circuits with their numbers.

Exit status: 0 on success; 2 for bad arguments, a refused input (its message on standard
error, e.g. "Frequency not realistic."), or a file that cannot be written; 3 when a simulation
cannot run (ngspice missing, failed, or past its time limit); 1 for an unexpected fault.
)";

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
// offscreen platform serves both.
std::unique_ptr<QGuiApplication> MakeApplication(int& argc, char** argv, bool widgets) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // Qt's own notes (such as a missing runtime directory) are not for the tool's users.
  QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.*=false\ndefault.warning=false"));
  if (widgets) return std::make_unique<QApplication>(argc, argv);
  return std::make_unique<QGuiApplication>(argc, argv);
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
      std::cout << kHelp;
      return 0;
    case Command::List:
      std::cout << ListText();
      return 0;
    case Command::Design:
      return t555::cli::RunDesignCommand(line.design, std::cout, std::cerr);
    case Command::Render: {
      const auto app = MakeApplication(argc, argv, line.render.window);
      return t555::cli::RunRenderCommand(line, std::cerr);
    }
    case Command::Simulate: {
      // Only a plot needs fonts.
      const auto app = line.simulate.plot.empty() ? nullptr : MakeApplication(argc, argv, false);
      t555::cli::SimulateOptions options{line.design, line.simulate, {}};
      options.run.program = t555::cli::NgspiceProgram();
      return t555::cli::RunSimulateCommand(options, std::cout, std::cerr);
    }
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "timer555-cli: " << e.what() << '\n';
    return 1;
  }
}
