#include "window/PageText.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "core/Engineering.h"
#include "core/Timing.h"
#include "data/Texts.h"
#include "draw/Pages.h"
#include "window/Places.h"

namespace t555::window {
namespace {

constexpr std::size_t kTitleWordCount = 3;

std::string Joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

// A menu's entries, named, where a click opens each (see Places).
Choice EntryChoice(std::string name, const Route& route, int w, int h) {
  const MenuEntry entry = *MenuEntryOf(route, w, h);
  return {std::move(name), entry.area, entry.middle};
}

// The design menu's quadrants, named by their title and subtitle.
std::vector<Choice> DesignMenuChoices(int w, int h) {
  std::vector<Choice> choices;
  const TextLines& lines = SHDesign();
  for (int mode = 1; mode <= 4 && 3 * mode <= static_cast<int>(lines.size()); ++mode) {
    const auto at = static_cast<std::size_t>(3 * (mode - 1));
    choices.push_back(
        EntryChoice(lines[at] + " " + lines[at + 1], Route{PageId::Design, mode, 1}, w, h));
  }
  return choices;
}

// The applications menu: seven rows a column, 1..7 on the left and 8..14 on the right.
std::vector<Choice> ApplicationChoices(int w, int h) {
  std::vector<Choice> choices;
  const TextLines& titles = SHApps();
  for (std::size_t i = 0; i < titles.size() && i < 14; ++i) {
    choices.push_back(
        EntryChoice(titles[i], Route{PageId::Application, 1, static_cast<int>(i) + 1}, w, h));
  }
  return choices;
}

std::vector<Choice> DataMenuChoices(int w, int h) {
  return {EntryChoice(kDataMenuChoices[0], Route{PageId::ComponentNotes}, w, h),
          EntryChoice(kDataMenuChoices[1], Route{PageId::Specifications}, w, h)};
}

std::string TimerName(std::uint8_t kind) {
  switch (kind) {
    case 2:
      return "556, first half";
    case 3:
      return "556, second half";
    default:
      return "555";
  }
}

std::string Resistance(double ohms) {
  return TrimLeadingBlanks(FormatResistance(ohms));
}

bool HasR2(const DesignState& state) {
  return state.DesignMode != ModeMonostable;
}

// The schematic's parts with the values it prints.
std::string PartsText(const DesignState& state) {
  std::vector<std::string> parts = {"Timer " + TimerName(state.TimerKind)};
  if (!state.DesignCalculated) {
    parts.emplace_back(HasR2(state) ? "R1, R2 and C1 (values after Calculate)"
                                    : "R1 and C1 (values after Calculate)");
    return "Schematic: " + Joined(parts, ", ");
  }
  parts.push_back("R1 " + Resistance(state.R1));
  if (HasR2(state)) parts.push_back("R2 " + Resistance(state.R2));
  parts.push_back("C1 " + FormatCapacitance(state.C1));
  return "Schematic: " + Joined(parts, ", ");
}

// The parts that open the value dialog, once the design is calculated, pressed where the
// pointer test gives each its own (Places).
std::vector<Choice> PartChoices(const DesignState& state) {
  std::vector<Choice> choices;
  if (!state.DesignCalculated) return choices;
  const auto add = [&choices, &state](Part part, std::string name) {
    if (const std::optional<Point> press = PointOnPart(state, part)) {
      choices.push_back({std::move(name), HitRect(state, part), *press});
    }
  };
  add(Part::C1, "C1 " + FormatCapacitance(state.C1));
  add(Part::R1, "R1 " + Resistance(state.R1));
  if (HasR2(state)) add(Part::R2, "R2 " + Resistance(state.R2));
  return choices;
}

std::vector<std::vector<std::string>> SpecificationsTable(const std::vector<std::string>& texts) {
  std::vector<std::vector<std::string>> table;
  // The page prints only the two timers' heads; the other columns are named here.
  const std::string bipolar = texts.size() > 0 ? texts[0] : "";
  const std::string cmos = texts.size() > 1 ? texts[1] : "";
  table.push_back({"Parameter", "Condition", bipolar, cmos, "Unit"});
  const TextLines& cells = SHSpecs();
  for (std::size_t i = 0; i + 5 <= cells.size(); i += 5) {
    table.emplace_back(cells.begin() + static_cast<std::ptrdiff_t>(i),
                       cells.begin() + static_cast<std::ptrdiff_t>(i + 5));
  }
  return table;
}

// The menus and help are headed by the bar's word that opens them.
std::string BarWord(const DesignState& state, std::size_t index) {
  const std::vector<NavigationEntry> entries = NavigationEntries(state);
  return index < entries.size() ? entries[index].word : "";
}

bool IsLower(char c) {
  return c >= 'a' && c <= 'z';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsAlphanumeric(char c) {
  return IsLower(c) || (c >= 'A' && c <= 'Z') || IsDigit(c);
}

// The page's lines as paragraphs: a sentence the page wraps over several printed lines read as
// one. A line goes on the sentence before it (a paragraph that does not start in lower case) when
// it starts in lower case, or with a number after a word, or the line before breaks off after a
// comma or a semicolon; never after a heading's colon or an empty line, which only parts
// paragraphs. Short labels in lower case (a circuit's "clock input") stay lines of their own, and
// marks with no letter or digit ("+" beside a capacitor) say nothing as text.
std::vector<std::string> Paragraphs(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  bool open = false;
  for (const std::string& line : lines) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) {
      open = false;
      continue;
    }
    std::string_view text = std::string_view(line).substr(first);
    text = text.substr(0, text.find_last_not_of(' ') + 1);
    if (std::none_of(text.begin(), text.end(), IsAlphanumeric)) continue;
    const char before = open ? out.back().back() : ':';
    const bool sentence = open && !IsLower(out.back().front());
    const bool goes_on = IsLower(text.front()) || before == ',' || before == ';' ||
                         (IsDigit(text.front()) && IsAlphanumeric(before) && !IsDigit(before));
    if (sentence && before != ':' && goes_on) {
      out.back() += ' ';
      out.back() += text;
    } else {
      out.emplace_back(text);
    }
    open = true;
  }
  return out;
}

}  // namespace

PageText DescribePage(const DesignState& state, const PageTextInput& in) {
  PageText text;
  switch (in.shown) {
    case ShownPage::Title: {
      // The title page paints its three title words first, then its two notices.
      const auto words = std::min<std::size_t>(in.content_texts.size(), kTitleWordCount);
      const auto end = in.content_texts.begin() + static_cast<std::ptrdiff_t>(words);
      text.heading = Joined(std::vector<std::string>(in.content_texts.begin(), end), " ");
      text.lines.assign(end, in.content_texts.end());
      break;
    }
    case ShownPage::DesignMenu:
      text.heading = BarWord(state, 0);
      text.choices = DesignMenuChoices(in.width, in.height);
      break;
    case ShownPage::ApplicationsMenu:
      text.heading = BarWord(state, 1);
      text.choices = ApplicationChoices(in.width, in.height);
      break;
    case ShownPage::DataMenu:
      text.heading = BarWord(state, 2);
      text.choices = DataMenuChoices(in.width, in.height);
      break;
    case ShownPage::Help:
      text.heading = BarWord(state, 4);
      text.lines = Paragraphs(in.content_texts);
      break;
    case ShownPage::Design:
      text.heading = in.caption;
      text.lines = {PartsText(state)};
      if (state.DesignCalculated) {
        text.values = PartsText(state) + ". Vout: " + Joined(in.vout_texts, ", ") + ".";
      }
      text.choices = PartChoices(state);
      break;
    case ShownPage::Application: {
      const TextLines& titles = SHApps();
      if (state.AppNumber >= 1 && static_cast<std::size_t>(state.AppNumber) <= titles.size()) {
        text.heading = titles[static_cast<std::size_t>(state.AppNumber - 1)];
      }
      text.lines = Paragraphs(ApplicationNotes(state.AppNumber));
      break;
    }
    case ShownPage::ComponentNotes:
      text.heading = kDataMenuChoices[0];
      text.lines = Paragraphs(SHComponent());
      break;
    case ShownPage::Specifications:
      text.heading = kDataMenuChoices[1];
      text.table = SpecificationsTable(in.content_texts);
      break;
  }
  return text;
}

std::vector<Choice> BarChoices(const DesignState& state, int height) {
  std::vector<Choice> choices;
  for (const NavigationEntry& entry : NavigationEntries(state)) {
    const Rect r{entry.span.Left, 0, entry.span.Right + 1, height};
    choices.push_back({entry.word, r, Point{(entry.span.Left + entry.span.Right) / 2, height / 2}});
  }
  return choices;
}

int ArrowPressX(bool up, int width) {
  // Up at 0.44 of the width and below, down at 0.54 and above: the middle of each button.
  return up ? width / 4 : (3 * width) / 4;
}

std::vector<std::string> TermsLines() {
  return SHLegal();
}

}  // namespace t555::window
