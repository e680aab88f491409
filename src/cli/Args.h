// The command line of timer555-cli: the command word, the design inputs as the two input fields
// would hold them, and the render target. CLI11 reads the line; each command registers its own
// subcommand and options, and the design-page options shared by every command that designs are
// registered by one function. Parsing only checks the form of each argument; what the design
// makes of the values is the design engine's business.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/HandOffOptions.h"
#include "cli/PartsOptions.h"
#include "report/DesignOptions.h"
#include "sim/Model.h"
#include "window/DesignLink.h"
#include "window/Places.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace t555::cli {

enum class Command { Help, List, Design, Render, Simulate };

using window::PageId;

struct PageName {
  std::string_view name;
  PageId id;
  std::string_view what;  // one line for --help and `list`
};

inline constexpr PageName kPageNames[] = {
    {"title", PageId::Title, "the title page"},
    {"design-menu", PageId::DesignMenu, "the four design modes"},
    {"applications-menu", PageId::ApplicationsMenu, "the fourteen application titles"},
    {"data-menu", PageId::DataMenu, "the two data pages"},
    {"help", PageId::Help, "the help page"},
    {"design", PageId::Design, "a design page (--mode; calculated when inputs are given)"},
    {"application", PageId::Application, "application N (1..14), e.g. `application 7`"},
    {"component-notes", PageId::ComponentNotes, "notes on selecting components"},
    {"specifications", PageId::Specifications, "typical timer specifications"},
};

inline constexpr int kApplicationCount = 14;

struct RenderOptions {
  PageId page = PageId::Title;
  int app_number = 0;  // 1..14 for PageId::Application
  std::string out;
  bool window = false;
  std::optional<int> timer_kind;  // TimerKind: 0, 2 or 3
  std::string text_boxes;         // with --window: FILE.json for the painted texts' boxes
};

// What `simulate` adds to the design options.
struct SimulateArgs {
  sim::TimerModel model = sim::TimerModel::Bipolar;
  bool part_given = false;  // by --part or --model
  // --capacitor (given: the kind named, none for "ideal"); not given: sim::DefaultCapacitor.
  bool capacitor_given = false;
  std::optional<sim::CapacitorKind> capacitor;
  double vcc = sim::kDefaultSupply;  // checked against the model's supply range later
  bool compensate = false;
  std::string plot;     // FILE.png or FILE.svg; empty for none
  std::string netlist;  // empty for none
  PartsArgs parts;      // standard parts, spread and parts list
};

struct CommandLine {
  Command command = Command::Help;
  DesignOptions design;
  RenderOptions render;
  SimulateArgs simulate;
};

// Either a command line or a one-line reason why the arguments cannot be used.
struct ParseOutcome {
  CommandLine line;
  std::string error;
  bool ok() const { return error.empty(); }
};

// `args` without the program name.
ParseOutcome ParseArgs(std::span<const std::string> args);
// What `--help` prints: every command with its options, examples and the exit statuses.
std::string HelpText();

// A value or a combination the command line cannot use: the whole one-line reason. Thrown by the
// options' own checks while CLI11 reads the line.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The options of the design page: --mode, --frequency, --duty, --pulse, --c1 and --set; with
// `timer_kind` also --timer, the timer the page draws. Unless `listed`, --help leaves out all but
// --timer (for a command whose description refers to them).
void AddDesignOptions(CLI::App& command, DesignOptions& design,
                      std::optional<int>* timer_kind = nullptr, bool listed = true);
// An option that takes one text each time it is given (the last counts); `store` checks and keeps
// it, throwing UsageError with the whole reason for a value it cannot use.
CLI::Option* AddTextOption(CLI::App& command, const std::string& name, const std::string& type,
                           const std::string& what, std::function<void(const std::string&)> store);

// The commands, each with its subcommand and options; a parsed command sets `line.command` and
// checks what its options mean together.
void AddDesignCommand(CLI::App& app, CommandLine& line);
void AddRenderCommand(CLI::App& app, CommandLine& line);
void AddListCommand(CLI::App& app, CommandLine& line);
void AddSimulateCommand(CLI::App& app, CommandLine& line);

}  // namespace t555::cli
