#include "cli/Args.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace t555::cli {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && Lower(text.substr(text.size() - tail.size())) == tail;
}

// A whole text as a number in the usual decimal notation; a leading part that is a number is
// returned with the rest in `rest`.
std::optional<double> LeadingNumber(std::string_view text, std::string_view& rest) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  rest = std::string_view(ptr, static_cast<std::size_t>(end - ptr));
  return value;
}

struct NamedValue {
  std::string_view name;
  int value;
};

// clang-format off
constexpr NamedValue kModes[] = {
    {"1", 1}, {"astable-above-50", 1},
    {"2", 2}, {"astable-50", 2},
    {"3", 3}, {"astable-below-50", 3},
    {"4", 4}, {"monostable", 4},
};
constexpr NamedValue kTimers[] = {{"555", 0}, {"556a", 2}, {"556b", 3}};
// clang-format on

template <std::size_t N>
std::optional<int> Lookup(const NamedValue (&table)[N], std::string_view text) {
  const std::string key = Lower(text);
  for (const NamedValue& entry : table) {
    if (entry.name == key) return entry.value;
  }
  return std::nullopt;
}

enum CommandMask : unsigned {
  kForDesign = 1,
  kForRender = 2,
  kForSimulate = 4,
  kForBoth = kForDesign | kForRender,
  kForDesigns = kForDesign | kForSimulate,  // the options that calculate and report a design
  kForAll = kForBoth | kForSimulate,
};

// Stores an option's value; returns why it cannot be used, or an empty text.
using ApplyFn = std::string (*)(CommandLine&, std::string_view value);

struct OptionSpec {
  std::string_view name;
  bool takes_value;
  unsigned commands;
  ApplyFn apply;
};

std::string ApplyMode(CommandLine& line, std::string_view value) {
  const auto mode = ParseMode(value);
  if (!mode)
    return "unknown mode '" + std::string(value) + "' (1..4 or " +
           "astable-above-50, astable-50, astable-below-50, monostable)";
  line.design.mode = *mode;
  return {};
}

std::string ApplyC1(CommandLine& line, std::string_view value) {
  const auto farads = ParseCapacitance(value);
  if (!farads)
    return "--c1 needs a capacitance such as 100n, 4.7u or 1.2e-7, not '" + std::string(value) +
           "'";
  line.design.c1 = farads;
  return {};
}

std::string ApplySet(CommandLine& line, std::string_view value) {
  const auto eq = value.find('=');
  const std::string name = Lower(value.substr(0, eq));
  if (eq == std::string_view::npos || (name != "c1" && name != "r1" && name != "r2")) {
    return "--set needs c1=TEXT, r1=TEXT or r2=TEXT, not '" + std::string(value) + "'";
  }
  line.design.settings.push_back({name, std::string(value.substr(eq + 1))});
  return {};
}

std::string ApplyTolerance(CommandLine& line, std::string_view value) {
  const auto tolerances = ParseTolerances(value);
  if (!tolerances)
    return "--tolerance needs R=1%,C=5% (percentages from 0 to below 100), not '" +
           std::string(value) + "'";
  line.design.tolerances = *tolerances;
  return {};
}

// A picture file: PNG or SVG by its extension.
std::string StorePictureFile(std::string_view option, std::string_view value, std::string& file) {
  if (!EndsWith(value, ".png") && !EndsWith(value, ".svg")) {
    return std::string(option) + " needs a file name ending in .png or .svg, not '" +
           std::string(value) + "'";
  }
  file = std::string(value);
  return {};
}

std::string ApplyOut(CommandLine& line, std::string_view value) {
  return StorePictureFile("--out", value, line.render.out);
}

std::string ApplyTimer(CommandLine& line, std::string_view value) {
  const auto kind = ParseTimer(value);
  if (!kind) return "unknown timer '" + std::string(value) + "' (555, 556a or 556b)";
  line.render.timer_kind = kind;
  return {};
}

std::string ApplyModel(CommandLine& line, std::string_view value) {
  const auto model = sim::ParseModel(Lower(value));
  if (!model) return "unknown model '" + std::string(value) + "' (ideal, bipolar or cmos)";
  line.simulate.model = *model;
  return {};
}

std::string ApplyVcc(CommandLine& line, std::string_view value) {
  std::string_view rest;
  const auto volts = LeadingNumber(value, rest);
  if (!volts || !(rest.empty() || rest == "V" || rest == "v")) {
    return "--vcc needs the supply in volts, such as 9 or 4.5, not '" + std::string(value) + "'";
  }
  line.simulate.vcc = *volts;
  return {};
}

std::string ApplyPlot(CommandLine& line, std::string_view value) {
  return StorePictureFile("--plot", value, line.simulate.plot);
}

// clang-format off
constexpr OptionSpec kOptions[] = {
    {"--mode",      true,  kForAll,      ApplyMode},
    {"--frequency", true,  kForAll,      [](CommandLine& l, std::string_view v) {
                                         l.design.frequency = std::string(v); return std::string(); }},
    {"--duty",      true,  kForAll,      [](CommandLine& l, std::string_view v) {
                                         l.design.duty = std::string(v); return std::string(); }},
    {"--pulse",     true,  kForAll,      [](CommandLine& l, std::string_view v) {
                                         l.design.pulse = std::string(v); return std::string(); }},
    {"--c1",        true,  kForAll,      ApplyC1},
    {"--set",       true,  kForAll,      ApplySet},
    {"--tolerance", true,  kForDesigns,  ApplyTolerance},
    {"--json",      false, kForDesigns,  [](CommandLine& l, std::string_view) {
                                         l.design.json = true; return std::string(); }},
    {"--out",       true,  kForRender,   ApplyOut},
    {"--window",    false, kForRender,   [](CommandLine& l, std::string_view) {
                                         l.render.window = true; return std::string(); }},
    {"--timer",     true,  kForRender,   ApplyTimer},
    {"--model",     true,  kForSimulate, ApplyModel},
    {"--vcc",       true,  kForSimulate, ApplyVcc},
    {"--compensate", false, kForSimulate, [](CommandLine& l, std::string_view) {
                                         l.simulate.compensate = true; return std::string(); }},
    {"--plot",      true,  kForSimulate, ApplyPlot},
    {"--netlist",   true,  kForSimulate, [](CommandLine& l, std::string_view v) {
                                         l.simulate.netlist = std::string(v); return std::string(); }},
};
// clang-format on

const OptionSpec* FindOption(std::string_view name) {
  for (const OptionSpec& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

std::string ApplyPositional(CommandLine& line, std::vector<std::string>& positionals) {
  if (line.command != Command::Render) {
    return positionals.empty() ? std::string() : "unexpected argument '" + positionals[0] + "'";
  }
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
  const std::optional<std::string>& first = d.mode == 4 ? d.pulse : d.frequency;
  if (first && first->size() > kFirstFieldMaxLength) {
    return std::string(d.mode == 4 ? "--pulse" : "--frequency") +
           " is longer than the field's 10 characters";
  }
  return {};
}

}  // namespace

std::optional<int> ParseMode(std::string_view text) {
  return Lookup(kModes, text);
}

std::optional<int> ParseTimer(std::string_view text) {
  return Lookup(kTimers, text);
}

std::optional<Tolerances> ParseTolerances(std::string_view text) {
  Tolerances result;
  while (!text.empty()) {
    const auto comma = text.find(',');
    std::string_view part = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    if (part.size() < 3 || part[1] != '=') return std::nullopt;
    const char which = static_cast<char>(std::toupper(static_cast<unsigned char>(part[0])));
    std::string_view rest;
    const auto value = LeadingNumber(part.substr(2), rest);
    if (!value || !(rest.empty() || rest == "%") || *value < 0.0 || *value >= 100.0) {
      return std::nullopt;
    }
    if (which == 'R') {
      result.r_percent = *value;
    } else if (which == 'C') {
      result.c_percent = *value;
    } else {
      return std::nullopt;
    }
    if (comma != std::string_view::npos && text.empty()) return std::nullopt;  // trailing comma
  }
  return result;
}

std::optional<double> ParseCapacitance(std::string_view text) {
  struct Prefix {
    char letter;
    double factor;
  };
  static constexpr Prefix kPrefixes[] = {{'p', 1e-12}, {'n', 1e-9}, {'u', 1e-6}, {'m', 1e-3}};
  std::string_view rest;
  const auto number = LeadingNumber(text, rest);
  if (!number) return std::nullopt;
  double factor = 1.0;
  if (!rest.empty()) {
    const auto prefix = std::find_if(std::begin(kPrefixes), std::end(kPrefixes),
                                     [&](const Prefix& p) { return p.letter == rest[0]; });
    if (prefix != std::end(kPrefixes)) {
      factor = prefix->factor;
      rest.remove_prefix(1);
    }
  }
  if (!(rest.empty() || rest == "F" || rest == "f")) return std::nullopt;
  return *number * factor;
}

ParseOutcome ParseArgs(std::span<const std::string> args) {
  ParseOutcome outcome;
  CommandLine& line = outcome.line;
  // Asking for help wins over everything else on the line.
  const auto asks_help = [](const std::string& a) { return a == "--help" || a == "-h"; };
  if (args.empty() || args[0] == "help" || std::any_of(args.begin(), args.end(), asks_help)) {
    return outcome;
  }
  const std::string& word = args[0];
  if (word == "list") {
    line.command = Command::List;
  } else if (word == "design") {
    line.command = Command::Design;
  } else if (word == "render") {
    line.command = Command::Render;
  } else if (word == "simulate") {
    line.command = Command::Simulate;
  } else {
    outcome.error = "unknown command '" + word + "' (design, render, simulate, list or --help)";
    return outcome;
  }
  const unsigned mask = line.command == Command::Design     ? kForDesign
                        : line.command == Command::Render   ? kForRender
                        : line.command == Command::Simulate ? kForSimulate
                                                            : 0u;
  std::vector<std::string> positionals;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.rfind("--", 0) != 0) {
      positionals.push_back(arg);
      continue;
    }
    const auto eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    const OptionSpec* option = FindOption(name);
    if (option == nullptr || (option->commands & mask) == 0) {
      outcome.error = "unknown option '" + name + "' for " + word;
      return outcome;
    }
    std::string value;
    if (eq != std::string::npos) {
      if (!option->takes_value) {
        outcome.error = name + " takes no value";
        return outcome;
      }
      value = arg.substr(eq + 1);
    } else if (option->takes_value) {
      // An option name in the value's place means the value was left out.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        outcome.error = name + " needs a value";
        return outcome;
      }
      value = args[++i];
    }
    outcome.error = option->apply(line, value);
    if (!outcome.ok()) return outcome;
  }
  outcome.error = ApplyPositional(line, positionals);
  if (outcome.ok()) outcome.error = CheckCombination(line);
  return outcome;
}

}  // namespace t555::cli
