// The fourteen application pages: the circuit with its title, notes, numbered circles, polarity
// marks and, for two circuits, example values printed on the schematic.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/Circuits.h"
#include "data/Texts.h"
#include "draw/Circuit.h"
#include "draw/PagePainting.h"
#include "draw/Pages.h"

namespace t555 {
namespace {

constexpr int kApplicationCount = 14;
constexpr const char* kNotesFace = "Comic Sans MS";
constexpr int kNotesSize = 10;
// The title is written this much larger than the notes.
constexpr double kTitleGrowth = 1.3;

enum class ExtraKind : std::uint8_t {
  kText,          // top-left at the place
  kTextEndingAt,  // right end at the place
  kCircle,        // a numbered circle centred on the place
  kFontColor,
  kDoubleHeight,
  kHalveHeight,
};

// One thing drawn before the circuit. The place is the grid point (a, b), moved down by `slot`
// note lines and, where `half_row` is set, by half a grid row.
struct Extra {
  ExtraKind kind = ExtraKind::kText;
  int a = 0;
  int b = 0;
  int slot = 0;
  bool half_row = false;
  const char* text = "";
  Color color = kBlack;
};

constexpr Extra Note(int a, int b, int slot, const char* text) {
  return {ExtraKind::kText, a, b, slot, false, text};
}
constexpr Extra Text(int a, int b, const char* text) {
  return Note(a, b, 0, text);
}
constexpr Extra MidRowText(int a, int b, const char* text) {
  return {ExtraKind::kText, a, b, 0, true, text};
}
constexpr Extra LabelEndingAt(int a, int b, const char* text) {
  return {ExtraKind::kTextEndingAt, a, b, 0, true, text};
}
constexpr Extra Circle(int a, int b, const char* digit) {
  return {ExtraKind::kCircle, a, b, 0, false, digit};
}
constexpr Extra FontColor(Color color) {
  return {.kind = ExtraKind::kFontColor, .color = color};
}
constexpr Extra DoubleHeight() {
  return {.kind = ExtraKind::kDoubleHeight};
}
constexpr Extra HalveHeight() {
  return {.kind = ExtraKind::kHalveHeight};
}

// An example component value written into the state so that the symbol prints it.
struct ExampleValue {
  double DesignState::*component;
  double value;
};

struct Application {
  std::vector<ExampleValue> values;  // none: the circuit is drawn without values
  std::vector<Extra> extras;         // in drawing order
};

const std::array<Application, kApplicationCount>& Applications() {
  // clang-format off
  static const std::array<Application, kApplicationCount> kApplications = {{
      // 1: triggering in monostable mode
      {{{&DesignState::R1, 10000.0}, {&DesignState::R2, 10000.0}, {&DesignState::C1, 1e-9}},
       {Circle(10, 6, "1"), Circle(35, 6, "2"), Circle(60, 6, "3"),
        Note(5, 29, 0, "1.  Trigger pulse must be shorter than output pulse."),
        Note(5, 29, 1, "2,3. AC coupling removes this restriction.")}},
      // 2: missing pulse detector
      {{},
       {Note(49, 6, 0, "Set monostable pulse length"),
        Note(49, 6, 1, "to be slightly longer than"),
        Note(49, 6, 2, "period of input pulse train."),
        Note(49, 6, 8, "T1: 2N3906")}},
      // 3: driving inductive load
      {{},
       {Note(54, 6, 0, "Diode D1 prevents 0.6V"),
        Note(54, 6, 1, "negative pulse from"),
        Note(54, 6, 2, "reaching timer output"),
        Note(54, 6, 3, "pin 3.")}},
      // 4: frequency divider
      {{},
       {Note(39, 8, 0, "Input pulse cannot retrigger"),
        Note(39, 8, 1, "timer until output pulse has"),
        Note(39, 8, 2, "returned to low state."),
        Note(39, 8, 3, "Setting the monostable delay"),
        Note(39, 8, 4, "to >n input pulse periods"),
        Note(39, 8, 5, "will yield a divide by n+1"),
        Note(39, 8, 6, "output pulse frequency.")}},
      // 5: tone burst generator
      {{},
       {Note(59, 6, 0, "Astable sets"),
        Note(59, 6, 1, "tone frequency."),
        Note(59, 6, 3, "Monostable sets"),
        Note(59, 6, 4, "length of tone"),
        Note(59, 6, 5, "burst.")}},
      // 6: sequential (cascaded) timer
      {{},
       {Note(58, 6, 0, "First one-shot"),
        Note(58, 6, 1, "times out,"),
        Note(58, 6, 2, "triggering"),
        Note(58, 6, 3, "second one-shot.")}},
      // 7: long interval timer
      {{},
       {Text(2, 32, "Can cascade counter/dividers; 4020 can be configuered to divide by 4 to 14.")}},
      // 8: driving a speaker
      {{},
       {Circle(10, 8, "1"), Circle(45, 8, "2"),
        Text(13, 7, "Audio transformer"),
        Note(48, 7, 0, "R1: 1k - 100k"),
        Note(48, 7, 1, "C1: 0.1uF - 4.7uF")}},
      // 9: voltage-controlled oscillator
      {{},
       {Note(50, 6, 0, "Control voltage (pin 5)"),
        Note(50, 6, 1, "can be varied from about"),
        Note(50, 6, 2, "1.5V to 90% of Vcc, with"),
        Note(50, 6, 3, "about a doubling of the"),
        Note(50, 6, 4, "astable output frequency.")}},
      // 10: pulse width modulator
      {{},
       {LabelEndingAt(18, 20, "clock input"),
        LabelEndingAt(18, 24, "modulation input"),
        Note(50, 6, 0, "One-shot is triggered"),
        Note(50, 6, 1, "with continuous pulse"),
        Note(50, 6, 2, "train (pin 2). Output"),
        Note(50, 6, 3, "pulse width varies"),
        Note(50, 6, 4, "inversely with modulating"),
        Note(50, 6, 5, "voltage (pin 5).")}},
      // 11: exact square wave astable
      {{},
       {Note(52, 6, 0, "Output frequency is"),
        Note(52, 6, 1, "one-half of astable"),
        Note(52, 6, 2, "frequency."),
        Text(52, 22, "J-K Flip-Flop example:"),
        Note(54, 22, 1, "74LS73A")}},
      // 12: positive to negative DC converter
      {{{&DesignState::C2, 1e-8}, {&DesignState::C3, 1e-4}, {&DesignState::C4, 1e-4},
        {&DesignState::R1, 1000.0}, {&DesignState::R2, 10000.0}, {&DesignState::C1, 1.5e-9}},
       {Text(30, 18, "+"), Text(40, 18, "+"),
        Note(52, 6, 0, "Limit load current"),
        Note(52, 6, 1, "to approximately "),
        Note(52, 6, 2, "20ma."),
        Note(52, 6, 4, "D1,D2: 1N4001")}},
      // 13: DC to DC converter
      {{},
       {FontColor(kGreen), DoubleHeight(),
        Text(32, 28, "*"), Text(35, 31, "*"),
        HalveHeight(),
        MidRowText(37, 31, "for CMOS timer, connect to Vcc."),
        FontColor(kBlack)}},
      // 14: DC voltage doubler
      {{},
       {Text(52, 10, "+"), Text(58, 15, "+"),
        Text(3, 32, "Ex: T1 = 2N2222A; T2 = 2N2907A; R1 = 100; C3,C4 = 10uF; D1,D2 = 1N4001")}},
  }};
  // clang-format on
  return kApplications;
}

// A circle around the digit, its size following the grid width.
void DrawNumberedCircle(Canvas& content, int x, int y, int grid_x, const char* digit) {
  const int r = (14 * grid_x) / 8;
  content.Ellipse(x - r, y - r, x + r, y + r);
  content.TextOut(x - content.TextWidth(digit) / 2, y - content.TextHeight(digit) / 2, digit);
}

void DrawExtra(Canvas& content, const Extra& extra, const DrawState& draw, int line_h) {
  const int x = extra.a * draw.GridX;
  const int y = extra.b * draw.GridY + (extra.half_row ? draw.GridY / 2 : 0) + extra.slot * line_h;
  switch (extra.kind) {
    case ExtraKind::kText:
      content.TextOut(x, y, extra.text);
      break;
    case ExtraKind::kTextEndingAt:
      content.TextOut(x - content.TextWidth(extra.text), y, extra.text);
      break;
    case ExtraKind::kCircle:
      DrawNumberedCircle(content, x, y, draw.GridX, extra.text);
      break;
    case ExtraKind::kFontColor:
      content.SetFontColor(extra.color);
      break;
    case ExtraKind::kDoubleHeight:
      content.SetFontHeight(content.FontHeight() * 2);
      break;
    case ExtraKind::kHalveHeight:
      content.SetFontHeight(content.FontHeight() / 2);
      break;
  }
}

void DrawTitle(Canvas& content, const std::string& title, const DrawState& draw) {
  const int size = content.FontSize();
  content.SetFontStyle(kStyleUnderline);
  content.SetFontSize(static_cast<int>(size * kTitleGrowth));
  content.TextOut(2 * draw.GridX, draw.GridY, title);
  content.SetFontSize(size);
}

void Report(const Workspace& ws, const std::string& message) {
  if (ws.report) ws.report(message);
}

}  // namespace

void ShowApplicationPage(Workspace& ws) {
  DesignState& state = ws.state;
  Canvas& content = ws.content;
  const int w = content.Width();
  const int h = content.Height();
  ws.draw.GridY = h / 33;
  ws.draw.GridX = w / 70;

  content.SetFontName(state.UiFontName);
  content.SetFontSize(kNotesSize);
  content.SetFontStyle(kStyleNone);
  content.SetFontColor(kBlack);
  // The design menu leaves a green two-pixel pen on this canvas; the circles want a thin black one.
  content.SetPenColor(kBlack);
  content.SetPenWidth(1);
  FillWhite(content);
  const int line_h = content.TextHeight("Ably");

  // The shell only ever asks for 1..14; anything else is a fault, reported and not drawn.
  const int number = state.AppNumber;
  if (number < 1 || number > kApplicationCount) {
    Report(ws, "Range check error");
    return;
  }
  const Application& application = Applications()[static_cast<std::size_t>(number - 1)];
  state.SHBuffer = ApplicationScript(number);

  content.SetFontName(kNotesFace);
  for (const ExampleValue& example : application.values) state.*example.component = example.value;
  const bool print_values = !application.values.empty();
  for (const Extra& extra : application.extras) DrawExtra(content, extra, ws.draw, line_h);

  const TextLines& titles = SHApps();
  if (static_cast<std::size_t>(number) <= titles.size()) {
    DrawTitle(content, titles[static_cast<std::size_t>(number - 1)], ws.draw);
  }

  state.DesignRect = Rect{0, 0, w, h};
  const DrawResult result =
      DrawCircuit(state.SHBuffer, content, state.DesignRect, print_values, state, ws.draw);
  if (!result.ok()) Report(ws, result.error);
}

std::vector<std::string> ApplicationNotes(int number) {
  std::vector<std::string> notes;
  if (number < 1 || number > kApplicationCount) return notes;
  for (const Extra& extra : Applications()[static_cast<std::size_t>(number - 1)].extras) {
    if (extra.kind == ExtraKind::kText || extra.kind == ExtraKind::kTextEndingAt) {
      notes.emplace_back(extra.text);
    }
  }
  return notes;
}

}  // namespace t555
