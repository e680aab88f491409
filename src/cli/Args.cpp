#include "cli/Args.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <memory>

#include "cli/OutputPaths.h"
#include "core/ShownText.h"
#include "report/ArgValues.h"

namespace t555::cli {
namespace {

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && Lower(text.substr(text.size() - tail.size())) == tail;
}

// The page words of `render`: the page, and the number of an application.
std::string ReadPage(CommandLine& line, const std::vector<std::string>& positionals) {
  if (positionals.empty()) return "render needs a page; see `timer555-cli list`";
  const auto page = std::find_if(std::begin(kPageNames), std::end(kPageNames),
                                 [&](const PageName& p) { return p.name == positionals[0]; });
  if (page == std::end(kPageNames)) return "unknown page '" + positionals[0] + "'";
  line.render.page = page->id;
  std::size_t used = 1;
  if (page->id == PageId::Application) {
    if (positionals.size() < 2) return "application needs its number (1..14)";
    int number = 0;
    const std::string& text = positionals[1];
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec != std::errc() || ptr != text.data() + text.size() || number < 1 ||
        number > kApplicationCount) {
      return "application number must be 1..14, not '" + text + "'";
    }
    line.render.app_number = number;
    used = 2;
  }
  if (positionals.size() > used) return "unexpected argument '" + positionals[used] + "'";
  return {};
}

// Checks that depend on the mode and the page: which fields exist, what a page needs.
std::string CheckCombination(const CommandLine& line) {
  const DesignOptions& d = line.design;
  const bool design_page = line.command == Command::Design || line.command == Command::Simulate ||
                           line.render.page == PageId::Design;
  if (line.command == Command::Render) {
    if (line.render.out.empty()) return "render needs --out FILE.png or --out FILE.svg";
    if (line.render.window && !EndsWith(line.render.out, ".png")) {
      return "--window writes PNG only";
    }
    if (!line.render.text_boxes.empty() && !line.render.window) {
      return "--text-boxes belongs to --window";
    }
    if (!design_page && (d.mode != 0 || d.HasInputs() || d.c1 || line.render.timer_kind)) {
      return "--mode, the design inputs and --timer apply to the design page only";
    }
  }
  if (!design_page) return {};
  if (d.mode == 0) return "a design needs --mode (1..4 or a mode name)";
  if (d.mode == 4 && (d.frequency || d.duty)) {
    return "the monostable design takes --pulse, not --frequency or --duty";
  }
  if (d.mode != 4 && d.pulse) return "--pulse belongs to the monostable design (mode 4)";
  return {};
}

constexpr const char* kAbout =
    R"(timer555-cli - design 555 timer circuits and draw the program's pages

Commands:
  timer555-cli design --mode MODE [--frequency TEXT] [--duty TEXT] [--pulse TEXT]
                      [--c1 VALUE] [--set NAME=TEXT]... [--tolerance R=1%,C=10%] [--json]
                      [--kicad FILE.kicad_sch] [--footprints tht|smd] [--timer 555|556a|556b]
  timer555-cli design --batch FILE|-
  timer555-cli design --link URL [--tolerance R=1%,C=10%] [--json]
  timer555-cli render PAGE [design options] --out FILE.png|FILE.svg [--window]
                      [--text-boxes FILE.json] [--timer 555|556a|556b]
  timer555-cli simulate [design options] [--part PART] [--capacitor KIND] [--vcc VOLTS]
                      [--compensate] [--plot FILE.png|FILE.svg] [--netlist FILE.cir] [--json]
                      [--parts E12|E24|E96] [--spread N] [--tolerance R=5%,C=10%]
                      [--distribution uniform|normal] [--seed N] [--accept PERCENT]
                      [--vcc-range PERCENT] [--temperature MIN..MAX]
                      [--plot-spread FILE.png|FILE.svg] [--bom FILE.csv]
                      [--bom-format parts|kicad|jlcpcb] [--kicad FILE.kicad_sch]
                      [--footprints tht|smd] [--timer 555|556a|556b]
  timer555-cli simulate --link URL [the simulation options]
  timer555-cli list
  timer555-cli --help

Examples:
  timer555-cli design --mode 1 --frequency 1000 --duty 75
  timer555-cli design --mode monostable --pulse 1 --set r1=8.2 --json
  echo '{"mode": 1, "frequency": "1000", "duty": "75"}' | timer555-cli design --batch -
  timer555-cli render design --mode 1 --frequency 1000 --duty 75 --out design.svg
  timer555-cli render application 7 --out long-timer.png
  timer555-cli simulate --mode 3 --frequency 1000 --duty 25 --compensate --plot wave.png
  timer555-cli simulate --mode 3 --frequency 1000 --duty 25 --compensate --parts E24
                        --spread 200 --plot-spread spread.png --bom parts.csv
)";

constexpr const char* kDesignAbout =
    R"(Calculates a design exactly as the window does after Calculate and prints the caption, C1,
R1 and R2 as the schematic shows them, the Vout times, the two input fields, the best
standard resistors (E12, E24, E96), the worst-case spread over the component tolerances, and
design-rule warnings (on standard error).)";

constexpr const char* kRenderAbout =
    R"(Writes the content area (650 x 308) as the window paints it. The design page takes the
design options of `design` (--mode, --frequency, --duty, --pulse, --c1, --set): bare without
inputs, calculated with its values when inputs are given.)";

constexpr const char* kSimulateAbout =
    R"(Calculates the design as `design` does (it takes the same design options: --mode,
--frequency, --duty, --pulse, --c1, --set), simulates its circuit in ngspice (Debian package
ngspice) and prints the simulated frequency, duty cycle, high and low time (mode 4: the pulse
length) beside the ideal ones with their errors, and the first high time from an empty C1. The
circuit is exactly the drawn schematic, with the 10 nF capacitor on pin 5, a 10 K load and, in
mode 4, a trigger pulse. Each run has a time limit of 2 s.)";

constexpr const char* kListAbout =
    "Prints the pages and the fourteen application circuits with their numbers.";

constexpr const char* kExitStatus =
    R"(Exit status: 0 on success; 2 for bad arguments, a refused input (its message on standard
error, e.g. "Frequency not realistic."), or a file that cannot be written; 3 when a
simulation cannot run (ngspice missing, failed, or past its time limit); 1 when standard
output cannot be written, or for an unexpected fault. A batch ends with 0 once every line was
read and answered, refused, malformed and over-long lines (1 MB, or nested deeper than 16)
included; 2 when its file cannot be read.)";

// `text` broken into lines of at most 64 characters at blanks, each of its lines on its own, so
// that the help of an option stays within 92 columns.
std::string Wrapped(std::string_view text) {
  constexpr std::size_t kWidth = 64;
  std::string out;
  std::size_t column = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(" \n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    if (column > 0 && column + 1 + word.size() > kWidth) {
      out += '\n';
      column = 0;
    } else if (column > 0) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    if (end < text.size() && text[end] == '\n') {
      out += '\n';
      column = 0;
    }
    start = end + 1;
  }
  return out;
}

// Help wins over everything else on the line, so it ends the reading the moment it is seen,
// before any value is checked.
void AddHelpFlag(CLI::App& command, const std::string& group) {
  command.set_help_flag();
  command
      .add_flag_callback(
          "-h,--help", [] { throw CLI::CallForHelp(); }, "print this help")
      ->group(group)
      ->trigger_on_parse();
}

// An option that takes one text each time it is given; the last one given counts unless `store`
// keeps them all. An option name in the value's place means the value was left out.
CLI::Option* AddValue(CLI::App& command, const std::string& name, const std::string& type,
                      const std::string& what, std::function<void(const std::string&)> store) {
  const std::string description = Wrapped(what);
  return command.add_option(name, description)
      ->type_name(type)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->each([name, store = std::move(store)](const std::string& value) {
        if (value.rfind("--", 0) == 0) throw UsageError(name + " needs a value");
        store(value);
      });
}

// A flag: `--json=yes` is refused rather than read as a yes.
CLI::Option* AddFlag(CLI::App& command, const std::string& name, bool& flag,
                     const std::string& what) {
  return command.add_flag(name, flag, Wrapped(what))->disable_flag_override();
}

// What is left over after CLI11 read the line: an option the command does not have, a word it
// does not take, or a command that does not exist.
std::string LeftOver(const CLI::App& app) {
  for (const CLI::App* command : app.get_subcommands()) {
    const std::vector<std::string> rest = command->remaining();
    if (rest.empty()) continue;
    const std::string& first = rest.front();
    if (first.rfind("--", 0) == 0) {
      return "unknown option '" + first.substr(0, first.find('=')) + "' for " + command->get_name();
    }
    return "unexpected argument '" + first + "'";
  }
  const std::vector<std::string> rest = app.remaining();
  return "unknown command '" + (rest.empty() ? std::string() : rest.front()) +
         "' (design, render, simulate, list or --help)";
}

// CLI11 names the option first in these messages: "--duty: 1 required TEXT missing" when the
// line ends where the value should be, "json was given a disallowed flag override" for a flag
// given a value. An option left out of --help has no name there, so a missing value is named
// after the line's last word, the option that ran out of words.
std::string ValueMismatch(const CLI::ArgumentMismatch& error, std::span<const std::string> args) {
  const std::string what = error.what();
  std::string name = what.substr(0, what.find_first_of(": "));
  if (name.rfind("--", 0) != 0) name = "--" + name;
  if (what.find("flag override") != std::string::npos) return name + " takes no value";
  if (what.find("missing") != std::string::npos && !args.empty()) {
    return args.back().substr(0, args.back().find('=')) + " needs a value";
  }
  return what;
}

// The options of the input fields. CLI11 reads `--frequency=` as the option without its value
// and takes the next word for it; given '=' and nothing after it, a field's option is an empty
// field, which the design reads as the window reads an empty field ("Frequency not entered.").
constexpr std::string_view kFieldOptions[] = {"--frequency", "--duty", "--pulse"};

std::vector<std::string> WithEmptyFieldsSpelledOut(std::span<const std::string> args) {
  std::vector<std::string> out;
  for (const std::string& arg : args) {
    const std::string_view name = std::string_view(arg).substr(0, arg.size() - 1);
    if (arg.ends_with('=') && std::ranges::find(kFieldOptions, name) != std::end(kFieldOptions)) {
      out.emplace_back(name);
      out.emplace_back();
    } else {
      out.push_back(arg);
    }
  }
  return out;
}

void Check(const std::string& why) {
  if (!why.empty()) throw UsageError(why);
}

// --- design links: --link URL of `design` and `simulate` ---

void AddLinkOption(CLI::App& command, DesignOptions& design) {
  AddValue(command, "--link", "URL",
           "the design of a link from the page (its address, or the part after '#'), set up as "
           "the page sets it up; takes no other design option",
           [&design](const std::string& value) {
             window::DecodedLink decoded = window::DecodeDesignLink(value);
             if (!decoded.ok()) throw UsageError(decoded.error);
             if (decoded.link.mode == 0) throw UsageError("This link holds no design.");
             design.link = std::move(decoded.link);
           });
}

bool Given(const CLI::App& command, const std::string& name) {
  const CLI::Option* option = command.get_option_no_throw(name);
  return option != nullptr && option->count() > 0;
}

// A link is the whole design, and the Simulation view's choices when it holds them: options that
// say the same again are refused rather than one of the two silently winning.
void CheckLinkAlone(const CLI::App& command, CommandLine& line) {
  for (const char* name :
       {"--mode", "--frequency", "--duty", "--pulse", "--c1", "--set", "--batch"}) {
    if (Given(command, name)) throw UsageError(std::string("--link takes no ") + name);
  }
  const auto& simulation = line.design.link->simulation;
  if (!simulation) return;
  for (const char* name : {"--model", "--vcc"}) {
    if (Given(command, name)) {
      throw UsageError(std::string("--link holds the model and supply; it takes no ") + name);
    }
  }
  line.simulate.model = simulation->model;
  line.simulate.vcc = simulation->vcc;
}

void MakeApp(CLI::App& app, CommandLine& line) {
  app.name("timer555-cli");
  app.description(kAbout);
  app.footer(kExitStatus);
  app.get_formatter()->column_width(24);
  // One command per line; a second command word is a page or a stray argument.
  app.require_subcommand(0, 1);
  AddHelpFlag(app, "Options");
  AddDesignCommand(app, line);
  AddRenderCommand(app, line);
  AddSimulateCommand(app, line);
  AddListCommand(app, line);
  // `timer555-cli help` asks for the help as --help does.
  CLI::App* help = app.add_subcommand("help", "the same as --help")->group("");
  help->allow_extras();
  help->callback([&line] { line.command = Command::Help; });
}

}  // namespace

CLI::Option* AddTextOption(CLI::App& command, const std::string& name, const std::string& type,
                           const std::string& what, std::function<void(const std::string&)> store) {
  return AddValue(command, name, type, what, std::move(store));
}

void AddDesignOptions(CLI::App& command, DesignOptions& design, std::optional<int>* timer_kind,
                      bool listed) {
  const std::string group = listed ? "Options" : "";
  AddValue(command, "--mode", "MODE",
           "1 or astable-above-50, 2 or astable-50, 3 or astable-below-50,\n4 or monostable",
           [&design](const std::string& value) {
             const auto mode = ParseMode(value);
             if (!mode) {
               throw UsageError("unknown mode '" + value + "' (1..4 or " +
                                "astable-above-50, astable-50, astable-below-50, monostable)");
             }
             design.mode = *mode;
           })
      ->group(group);
  AddValue(command, "--frequency", "TEXT", "the frequency field, in Hz (modes 1-3; any length)",
           [&design](const std::string& value) { design.frequency = value; })
      ->group(group);
  AddValue(command, "--duty", "TEXT",
           "the duty-cycle field, in percent (modes 1 and 3; mode 2 fixes it at 50)",
           [&design](const std::string& value) { design.duty = value; })
      ->group(group);
  AddValue(command, "--pulse", "TEXT",
           "the pulse-length field, in seconds (mode 4; any length)\n"
           "The texts are read as the window reads its fields: a missing one counts as "
           "empty, and the window's checks and messages apply; unlike the window's "
           "fields they are not cut at 10 characters.",
           [&design](const std::string& value) { design.pulse = value; })
      ->group(group);
  AddValue(command, "--c1", "VALUE",
           "start the capacitor search from VALUE instead of the mode's starting "
           "capacitor, as if the C1 arrows had stepped there: 100n, 4.7u, 47p, 1m, "
           "1.2e-7, 0.001. It must be one of 100, 120, 150, 180, 220, 270, 330, 390, "
           "470, 560, 680, 820 of some decade.",
           [&design](const std::string& value) {
             design.c1 = ParseCapacitance(value);
             if (!design.c1) {
               throw UsageError("--c1 needs a capacitance such as 100n, 4.7u or 1.2e-7, not '" +
                                value + "'");
             }
           })
      ->group(group);
  AddValue(command, "--set", "NAME=TEXT",
           "type TEXT into the component value dialog of NAME (c1, r1 or r2), in the "
           "unit the dialog shows (R1 = 7.214K: --set r1=6.8 means 6.8K), within "
           "+/- 20 % of the calculated value; then frequency and duty cycle (or the "
           "pulse length) are recomputed. Repeatable; applied in the order given.",
           [&design](const std::string& value) {
             const auto eq = value.find('=');
             const std::string name = Lower(std::string_view(value).substr(0, eq));
             if (eq == std::string::npos || (name != "c1" && name != "r1" && name != "r2")) {
               throw UsageError("--set needs c1=TEXT, r1=TEXT or r2=TEXT, not '" + value + "'");
             }
             design.settings.push_back({name, value.substr(eq + 1)});
           })
      ->group(group);
  if (timer_kind == nullptr) return;
  AddValue(command, "--timer", "KIND", "the timer drawn on the design page: 555, 556a or 556b",
           [timer_kind](const std::string& value) {
             *timer_kind = ParseTimer(value);
             if (!*timer_kind) {
               throw UsageError("unknown timer '" + value + "' (555, 556a or 556b)");
             }
           });
}

void AddDesignCommand(CLI::App& app, CommandLine& line) {
  CLI::App* design = app.add_subcommand("design", kDesignAbout);
  AddHelpFlag(*design, "");
  AddDesignOptions(*design, line.design, &line.design.hand_off.timer_kind);
  AddHandOffOptions(*design, line.design.hand_off);
  AddValue(
      *design, "--tolerance", "R=P%,C=P%",
      "component tolerances for the worst case (default R=1%,C=10%)",
      [&line](const std::string& value) {
        const auto tolerances = ParseTolerances(value);
        if (!tolerances) {
          throw UsageError("--tolerance needs R=1%,C=5% (percentages from 0 to below 100), not '" +
                           value + "'");
        }
        line.design.tolerances = *tolerances;
      });
  AddFlag(*design, "--json", line.design.json,
          "one JSON object instead of the summary: mode, caption, frequency, "
          "duty_cycle, pulse_length, c1, cap_step_index, cap_decade, r1, r2, "
          "high_time, low_time (mode 4: the pulse the components give), c1_text, "
          "r1_text, r2_text, th_text, tl_text, frequency_text, duty_text, standard, "
          "tolerance, warnings. Values that do not apply to the mode are null.");
  AddValue(*design, "--batch", "FILE",
           "read one request per line from FILE (- for standard input), each a JSON "
           "object with the names of the options: {\"mode\": 1, \"frequency\": \"1000\", "
           "\"duty\": \"75\", \"c1\": \"100n\", \"set\": {\"r1\": \"6.8\"}, \"tolerance\": "
           "\"R=1%,C=10%\"}; write one line per request, in order: the object --json "
           "writes, {\"error\": \"Frequency not realistic.\"} for a refused request, or "
           "{\"error\": \"line N: ...\"} for a line that is not such an object. Warnings "
           "stay in the objects. Takes no other design option.",
           [&line](const std::string& value) { line.design.batch = value; });
  AddLinkOption(*design, line.design);
  design->callback([&line, design] {
    line.command = Command::Design;
    if (line.design.link) return CheckLinkAlone(*design, line);
    const DesignOptions& d = line.design;
    if (d.batch && (d.mode != 0 || d.HasInputs() || d.c1 || design->count("--tolerance") > 0)) {
      throw UsageError("--batch reads every request from its lines; give no other design option");
    }
    if (!line.design.batch) Check(CheckCombination(line));
    Check(CheckHandOffOptions(line.design, nullptr));
  });
}

void AddRenderCommand(CLI::App& app, CommandLine& line) {
  CLI::App* render = app.add_subcommand("render", kRenderAbout);
  AddHelpFlag(*render, "");
  // The page words are read once the whole line is: the number belongs to `application`.
  auto words = std::make_shared<std::vector<std::string>>();
  render
      ->add_option("PAGE", *words,
                   Wrapped("title, design-menu, applications-menu, data-menu, help, design, "
                           "application N (1..14), component-notes, specifications "
                           "(see `timer555-cli list`)"))
      ->type_name("[N]");
  // Listed once, under `design`; the description of `render` names them.
  AddDesignOptions(*render, line.design, &line.render.timer_kind, false);
  AddValue(
      *render, "--out", "FILE", "FILE.png (image) or FILE.svg (vector drawing)",
      [&line](const std::string& value) {
        if (!EndsWith(value, ".png") && !EndsWith(value, ".svg")) {
          throw UsageError("--out needs a file name ending in .png or .svg, not '" + value + "'");
        }
        line.render.out = value;
      });
  AddFlag(*render, "--window", line.render.window,
          "the whole 650 x 350 window, navigation bar and input panel included (PNG only)");
  AddValue(
      *render, "--text-boxes", "FILE",
      "with --window: FILE.json, where the bar, the content area and the Vout panel lie in "
      "the window and the boxes of the texts painted on each",
      [&line](const std::string& value) {
        if (!EndsWith(value, ".json")) {
          throw UsageError("--text-boxes needs a file name ending in .json, not '" + value + "'");
        }
        line.render.text_boxes = value;
      });
  render->callback([&line, words] {
    line.command = Command::Render;
    Check(ReadPage(line, *words));
    Check(CheckCombination(line));
    Check(SameOutputError({{"--out", line.render.out}, {"--text-boxes", line.render.text_boxes}}));
  });
}

void AddSimulateCommand(CLI::App& app, CommandLine& line) {
  CLI::App* simulate = app.add_subcommand("simulate", kSimulateAbout);
  AddHelpFlag(*simulate, "");
  // Listed once, under `design`; the description of `simulate` names them.
  AddDesignOptions(*simulate, line.design, &line.design.hand_off.timer_kind, false);
  AddHandOffOptions(*simulate, line.design.hand_off);
  SimulateArgs& args = line.simulate;
  const auto set_part = [&args](const std::string& value) {
    const auto model = sim::ParseModel(value);
    if (!model) {
      throw UsageError("unknown part '" + value +
                       "' (NE555, TLC555, LMC555, ICM7555, bipolar, cmos or ideal)");
    }
    if (args.part_given && sim::PartNumber(*model) != sim::PartNumber(args.model)) {
      throw UsageError("--part and --model name different parts ('" +
                       std::string(sim::ModelName(args.model)) + "' and '" + value + "')");
    }
    args.model = *model;
    args.part_given = true;
  };
  AddValue(*simulate, "--part", "PART",
           "the timer: NE555 (bipolar; also each half of a 556), TLC555, LMC555 or ICM7555 "
           "(CMOS), each with its data sheet's levels, delays, drops and input currents; bipolar "
           "(the default) is the NE555, cmos the TLC555, ideal the formulas' timer",
           set_part);
  AddValue(*simulate, "--model", "PART", "the same as --part", set_part);
  AddValue(*simulate, "--capacitor", "KIND",
           "C1's technology: c0g, film, x7r, x5r, electrolytic or tantalum, with its leakage "
           "(electrolytic, tantalum), its loss under DC bias (x7r, x5r), its usual tolerance "
           "(unless --tolerance gives C) and a rated voltage a quarter above the supply; ideal "
           "for the formulas' capacitor; without it C1 is the kind its value is bought as (C0G "
           "below 1 nF, film up to 10 uF, electrolytic above), ideal with the ideal part",
           [&args](const std::string& value) {
             const auto kind = sim::ParseCapacitor(value);
             if (!kind && Lower(value) != "ideal") {
               throw UsageError("unknown capacitor '" + value +
                                "' (c0g, film, x7r, x5r, electrolytic, tantalum or ideal)");
             }
             args.capacitor = kind;
             args.capacitor_given = true;
           });
  AddValue(*simulate, "--vcc", "VOLTS",
           "the supply (default 9), within the part's range: NE555 4.5 to 18 V, LMC555 1.5 "
           "to 15 V, the other parts and ideal 2 to 18 V",
           [&args](const std::string& value) {
             std::string_view rest;
             const auto volts = LeadingNumber(value, rest);
             if (!volts || !(rest.empty() || rest == "V" || rest == "v")) {
               throw UsageError("--vcc needs the supply in volts, such as 9 or 4.5, not '" + value +
                                "'");
             }
             args.vcc = *volts;
           });
  AddFlag(*simulate, "--compensate", args.compensate,
          "keep C1 and adjust R1 and R2 by simulations (at most ten) until the simulated "
          "circuit meets the inputs within 0.5 %; print the values and the nearest E12, E24 "
          "and E96 resistors, or why no resistance can");
  AddValue(
      *simulate, "--plot", "FILE",
      "v(out) and v(C1) over time with the 1/3 and 2/3 Vcc levels, 800 x 450, as "
      "FILE.png or FILE.svg",
      [&args](const std::string& value) {
        if (!EndsWith(value, ".png") && !EndsWith(value, ".svg")) {
          throw UsageError("--plot needs a file name ending in .png or .svg, not '" + value + "'");
        }
        args.plot = value;
      });
  AddValue(*simulate, "--netlist", "FILE",
           "write the self-contained netlist, runnable as `ngspice -b FILE`; its .meas lines "
           "print the frequency and duty cycle (or the pulse length)",
           [&args](const std::string& value) {
             if (value.empty()) throw UsageError("--netlist needs a file name");
             args.netlist = value;
           });
  AddFlag(*simulate, "--json", line.design.json,
          "the JSON of `design --json` with a simulation object: model, vcc, frequency, "
          "duty_cycle, high_time, low_time, pulse_length, ideal, error_percent, "
          "first_high_time, time_points, no_oscillation, compensated (values or null), "
          "compensation_note, warnings, standard_parts and spread (objects with --parts and "
          "--spread, else null)");
  AddPartsOptions(*simulate, args.parts);
  AddLinkOption(*simulate, line.design);
  simulate->callback([&line, simulate] {
    line.command = Command::Simulate;
    if (line.design.link) {
      CheckLinkAlone(*simulate, line);
    } else {
      Check(CheckCombination(line));
    }
    Check(CheckPartsOptions(line.simulate.parts));
    // A chosen capacitor comes with its kind's usual tolerance unless --tolerance names one.
    if (line.simulate.capacitor && !line.simulate.parts.c_tolerance_given) {
      line.simulate.parts.c_tolerance_percent =
          sim::DefaultTolerancePercent(*line.simulate.capacitor);
    }
    const SimulateArgs& a = line.simulate;
    Check(SameOutputError({{"--netlist", a.netlist},
                           {"--plot", a.plot},
                           {"--plot-spread", a.parts.plot_spread},
                           {"--bom", a.parts.bom},
                           {"--kicad", line.design.hand_off.schematic}}));
    Check(CheckHandOffOptions(line.design, &line.simulate.parts));
  });
}

void AddListCommand(CLI::App& app, CommandLine& line) {
  CLI::App* list = app.add_subcommand("list", kListAbout);
  AddHelpFlag(*list, "");
  list->callback([&line] { line.command = Command::List; });
}

ParseOutcome ParseArgs(std::span<const std::string> args) {
  ParseOutcome outcome;
  CLI::App app;
  MakeApp(app, outcome.line);
  // CLI11 takes the arguments last first.
  const std::vector<std::string> spelled_out = WithEmptyFieldsSpelledOut(args);
  std::vector<std::string> reversed(spelled_out.rbegin(), spelled_out.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    outcome.line = CommandLine{};
  } catch (const UsageError& e) {
    outcome.error = e.what();
  } catch (const CLI::ExtrasError&) {
    outcome.error = LeftOver(app);
  } catch (const CLI::ArgumentMismatch& e) {
    outcome.error = ValueMismatch(e, spelled_out);
  } catch (const CLI::ParseError& e) {
    outcome.error = e.what();
  }
  // Messages quote what was typed: never whole when long, never with a terminal's controls.
  outcome.error = CleanQuotedMessage(outcome.error);
  return outcome;
}

std::string HelpText() {
  CommandLine line;
  CLI::App app;
  MakeApp(app, line);
  return app.help("", CLI::AppFormatMode::All);
}

}  // namespace t555::cli
