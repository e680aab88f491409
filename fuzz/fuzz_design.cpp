// Fuzzes the whole design path as the window and the command-line tool drive it: a Workspace on
// checking canvases of the content area's and the Vout panel's sizes, and a session of user
// actions, one per input line:
//   M<d>        the design menu, then design mode d (1..4; any other byte picks one)
//   A<nn>       application page nn, which leaves example values and its script behind
//   N<d>        a menu or text page: 1 design, 2 applications, 3 data menu, 4 help, 5 component
//               notes, 6 specifications
//   1<text>     the first input field holds text (as pasted: any bytes, any length)
//   2<text>     the duty-cycle field holds text
//   C           Calculate
//   U<c|t> D<c|t> G<c|t>  the up arrow, the down arrow, the gap between them, with C1 or Timer
//   R<number>   an arrow click at that fraction of the arrow picture's width
//   J<C|1|2><text>  the component value dialog on C1, R1 or R2: text typed, OK, recomputation
// Design actions count only on a design page, as in the window. After every action: no double
// of the state is infinite or NaN, the capacitor step and the timer kind are in range, every
// text drawn is printable, and every message is one printable line ending in a full stop.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "CheckingCanvas.h"
#include "FuzzCheck.h"
#include "core/DesignState.h"
#include "core/Engineering.h"
#include "draw/Design.h"
#include "draw/DrawState.h"
#include "draw/Pages.h"
#include "draw/Workspace.h"
#include "support/StateDoubles.h"

namespace t555::fuzz {
namespace {

// The content area and the Vout panel of the window.
constexpr int kContentWidth = 650;
constexpr int kContentHeight = 308;
constexpr int kVoutWidth = 203;
constexpr int kVoutHeight = 58;
// Enough actions for any session worth having; more only make one input slow, which would hide
// a slow action among many.
constexpr std::size_t kMaxActions = 64;

void CheckState(const DesignState& s, std::string_view after) {
  for (const auto& [name, value] : test::StateDoubles(s)) {
    Require(std::isfinite(value), std::string(name) + " is not finite", after);
  }
  Require(s.CapStepIndex >= 0 && s.CapStepIndex < static_cast<int>(kCapSteps.size()),
          "CapStepIndex left the list of standard values", after);
  Require(s.TimerKind == 0 || s.TimerKind == 2 || s.TimerKind == 3, "an unknown timer kind", after);
}

struct Session {
  DesignState state;
  DrawState draw;
  CheckingCanvas content{kContentWidth, kContentHeight, true};
  CheckingCanvas vout{kVoutWidth, kVoutHeight, true};
  std::vector<std::string> messages;
  Workspace ws{state, draw, content, vout, [this](const std::string& m) { messages.push_back(m); }};

  void LeaveDesign() {
    state.DesignShown = false;
    state.DesignCalculated = false;
  }

  void OpenDesign(char digit) {
    LeaveDesign();
    ShowDesignMenu(content, state);
    const int mode =
        digit >= '1' && digit <= '4' ? digit - '0' : static_cast<unsigned char>(digit) % 4 + 1;
    state.DesignMode = mode;
    state.InputText1.clear();
    state.InputText2.clear();
    vout.SetBrushColor(kWhite);
    vout.FillRect(vout.ClipRect());
    ShowDesignPage(ws, mode);
    state.DesignShown = true;
  }

  void OpenPage(char digit) {
    LeaveDesign();
    switch (digit) {
      case '1':
        ShowDesignMenu(content, state);
        break;
      case '2':
        ShowApplicationsMenu(content, state);
        break;
      case '3':
        ShowDataMenu(content, state);
        break;
      case '4':
        ShowHelpPage(content, state);
        break;
      case '5':
        ShowComponentNotesPage(content, state);
        break;
      default:
        ShowSpecificationsPage(content, state, draw);
        break;
    }
  }

  void OpenApplication(std::string_view digits) {
    LeaveDesign();
    ShowApplicationsMenu(content, state);
    int number = 0;
    for (const char c : digits.substr(0, 2)) number = number * 10 + static_cast<unsigned char>(c);
    state.AppNumber = number % 14 + 1;
    ShowApplicationPage(ws);
    state.CurrentPage = PageNone;
  }

  void Adjust(char which, std::string_view typed) {
    state.AdjustC1 = which == 'C';
    if (!state.AdjustC1) state.HoverResistor = which == '1' ? 1 : 2;
    const AdjustView view = OpenAdjust(state);
    Require(std::isfinite(view.base), "the value dialog's base is not finite");
    Require(IsPrintable(view.name + view.value_text + view.unit),
            "the value dialog shows characters that cannot be shown");
    ApplyAdjust(view, typed, state, ws.report);
    RecalcFromComponents(ws);
  }

  void Run(std::string_view line) {
    const char op = line.empty() ? ' ' : line[0];
    const std::string_view arg = line.empty() ? line : line.substr(1);
    const char first = arg.empty() ? ' ' : arg[0];
    const std::string_view rest = arg.empty() ? arg : arg.substr(1);
    switch (op) {
      case 'M':
        OpenDesign(first);
        return;
      case 'A':
        OpenApplication(arg);
        return;
      case 'N':
        OpenPage(first);
        return;
      case '1':
        state.InputText1 = std::string(arg);
        return;
      case '2':
        state.InputText2 = std::string(arg);
        return;
      default:
        break;
    }
    if (!state.DesignShown) return;
    switch (op) {
      case 'C':
        Calculate(ws);
        break;
      case 'U':
        ArrowClick(ws, 0.2, first != 't');
        break;
      case 'D':
        ArrowClick(ws, 0.8, first != 't');
        break;
      case 'G':
        ArrowClick(ws, 0.5, first != 't');
        break;
      case 'R':
        ArrowClick(ws, ParseNumber(arg), true);
        break;
      case 'J':
        Adjust(first, rest);
        break;
      default:
        break;
    }
  }
};

}  // namespace
}  // namespace t555::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace t555::fuzz;
  const std::vector<std::string> lines = SplitLines(AsText(data, size));
  Session session;
  std::size_t actions = 0;
  for (const std::string& line : lines) {
    if (++actions > kMaxActions) break;
    session.Run(line);
    const std::string after = "after \"" + line.substr(0, 80) + "\"";
    CheckState(session.state, after);
    for (const std::string& message : session.messages) {
      Require(!message.empty() && IsPrintable(message) && message.back() == '.',
              "a message that is not one printable sentence", after + ": \"" + message + "\"");
    }
    session.messages.clear();
  }
  return 0;
}
