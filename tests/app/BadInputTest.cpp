// Texts a user might paste into the input fields and into the component value dialog, on the real
// window: each gives its message or a correct design, and never leaves an infinite or NaN value
// in the state, a field the program did not write, or a Vout panel that does not show the state.
#include <QApplication>
#include <QClipboard>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/AdjustDialog.h"
#include "app/MainWindowFixture.h"
#include "core/Engineering.h"
#include "draw/Design.h"
#include "render/ImageCanvas.h"
#include "support/RecordingCanvas.h"
#include "support/StateDoubles.h"

namespace t555::test {
namespace {

constexpr const char* kFrequencyUnrealistic = "Frequency not realistic.";
constexpr const char* kPulseInvalid = "Invalid pulse length.";
constexpr const char* kDutyUnrealistic = "Duty cycle not realistic for this mode.";
constexpr const char* kDutyInvalid = "Duty cycle invalid.";
constexpr const char* kAdjustRefused = "Maximum adjustment is +/- 20%.";

// A pasted text and what it gives in each kind of field: the message, or nullptr for a design.
struct BadText {
  const char* name;
  std::string text;
  const char* frequency;   // first field, modes 1 to 3
  const char* pulse;       // first field, mode 4
  const char* duty_above;  // duty field, mode 1
  const char* duty_below;  // duty field, mode 3
};

// The first field keeps 10 characters of a paste: eleven nines and ten thousand fives become
// frequencies far too high, but pulse lengths of hours that have a design.
// clang-format off
const BadText kBadTexts[] = {
    {"Minus5",      "-5",          kFrequencyUnrealistic, kPulseInvalid, kDutyUnrealistic, kDutyInvalid},
    {"Overflow",    "1e400",       kFrequencyUnrealistic, kPulseInvalid, kDutyUnrealistic, kDutyInvalid},
    {"Underflow",   "1e-400",      kFrequencyUnrealistic, kPulseInvalid, kDutyUnrealistic, kDutyInvalid},
    {"Inf",         "inf",         kFrequencyUnrealistic, kPulseInvalid, kDutyUnrealistic, kDutyInvalid},
    {"NaN",         "nan",         kFrequencyUnrealistic, kPulseInvalid, kDutyUnrealistic, kDutyInvalid},
    {"Hexadecimal", "0x10",        kFrequencyUnrealistic, kPulseInvalid, kDutyUnrealistic, kDutyInvalid},
    {"TwoPoints",   "1.2.3",       kFrequencyUnrealistic, kPulseInvalid, kDutyUnrealistic, kDutyInvalid},
    {"Point",       ".",           kFrequencyUnrealistic, kPulseInvalid, kDutyUnrealistic, kDutyInvalid},
    {"ElevenNines", "99999999999", kFrequencyUnrealistic, nullptr,       kDutyInvalid,     kDutyInvalid},
    {"TenThousand", std::string(10000, '5'),
                                   kFrequencyUnrealistic, nullptr,       kDutyUnrealistic, kDutyInvalid},
    {"Empty",       "",            "Frequency not entered.", "Pulse length not entered.",
                                   "Duty cycle not entered.", "Duty cycle not entered."},
};
// clang-format on

// A field of a design mode, the valid text in the other field, and which outcome applies.
struct Slot {
  const char* name;
  int mode;
  bool duty_field;
  const char* other;  // nullptr: the other field is disabled
  const char* BadText::*outcome;
};

// clang-format off
const Slot kSlots[] = {
    {"Mode1Frequency", 1, false, "75",    &BadText::frequency},
    {"Mode2Frequency", 2, false, nullptr, &BadText::frequency},
    {"Mode3Frequency", 3, false, "25",    &BadText::frequency},
    {"Mode4Pulse",     4, false, nullptr, &BadText::pulse},
    {"Mode1Duty",      1, true,  "1000",  &BadText::duty_above},
    {"Mode3Duty",      3, true,  "1000",  &BadText::duty_below},
};
// clang-format on

// Runs `action` on the modal dialog as soon as the event loop shows it.
void WhenModal(std::function<void(QWidget*)> action) {
  QTimer::singleShot(0, [action = std::move(action)] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    action(modal);
  });
}

// What the context menu's Paste does: the clipboard's text replaces the edit's.
void Paste(QLineEdit* edit, const std::string& text) {
  edit->clear();
  QApplication::clipboard()->setText(QString::fromStdString(text));
  edit->paste();
}

bool IsNumberText(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos &&
         std::count(text.begin(), text.end(), '.') <= 1;
}

class BadInputTest : public MainWindowTest {
 protected:
  struct Snapshot {
    QImage vout;
    QString field1, field2;
    int cap_step_index;
    int timer_kind;
    double c1, r1, r2;
  };
  Snapshot Take() {
    return {W().Image5()->Image(),
            W().NumEdit1()->text(),
            W().NumEdit2()->text(),
            S().CapStepIndex,
            S().TimerKind,
            S().C1,
            S().R1,
            S().R2};
  }

  void ExpectStateFinite(const std::string& after) {
    for (const auto& [name, value] : StateDoubles(S())) {
      EXPECT_TRUE(std::isfinite(value)) << name << " is " << value << " after " << after;
    }
  }

  // The panel equals the engine's drawing of the present state, whose times are numbers.
  void ExpectVoutShowsTheState(const std::string& after) {
    const QImage& shown = W().Image5()->Image();
    QImage expected(shown.size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    ImageCanvas image(expected);
    RecordingCanvas recorded(shown.width(), shown.height());
    RecordingCanvas content;
    for (Canvas* vout : {static_cast<Canvas*>(&image), static_cast<Canvas*>(&recorded)}) {
      vout->SetFontName(S().UiFontName);
      DesignState copy = S();
      DrawState draw = W().Draw();
      Workspace ws{copy, draw, content, *vout, {}};
      DrawOutputWaveform(ws, S().DesignMode == 4 ? 1 : 0);
    }
    EXPECT_EQ(shown, expected) << "the Vout panel after " << after;
    const std::vector<std::string> texts = recorded.TextStrings();
    ASSERT_FALSE(texts.empty()) << after;
    for (std::string text : texts) {
      ASSERT_TRUE(text.starts_with("tH = ") || text.starts_with("tL = ")) << text;
      text.erase(0, 5);
      for (const char* unit : {" sec", "us", "ms"}) {
        if (text.ends_with(unit)) text.resize(text.size() - std::string(unit).size());
      }
      EXPECT_TRUE(IsNumberText(TrimLeadingBlanks(text))) << "\"" << text << "\" after " << after;
    }
  }

  void ClickArrow(bool up) {
    QTest::mouseClick(W().Image4(), Qt::LeftButton, {}, QPoint(up ? 10 : 50, 11));
  }
};

class BadFieldTest : public BadInputTest,
                     public ::testing::WithParamInterface<std::tuple<std::size_t, std::size_t>> {};

TEST_P(BadFieldTest, CalculateAndTheArrowsGiveTheMessageOrACorrectDesign) {
  const Slot& slot = kSlots[std::get<0>(GetParam())];
  const BadText& bad = kBadTexts[std::get<1>(GetParam())];
  const char* message = bad.*slot.outcome;

  OpenDesign(slot.mode);
  TNumEdit* pasted = slot.duty_field ? W().NumEdit2() : W().NumEdit1();
  if (slot.other != nullptr) Type(slot.duty_field ? W().NumEdit1() : W().NumEdit2(), slot.other);
  Paste(pasted, bad.text);

  enum class Step { kNone, kCapacitor, kTimer };
  struct Action {
    const char* name;
    std::function<void()> run;
    Step steps;
  };
  const Action actions[] = {
      {"Calculate", [this] { ClickCalculate(); }, Step::kNone},
      {"C1 up", [this] { ClickArrow(true); }, Step::kCapacitor},
      {"C1 down", [this] { ClickArrow(false); }, Step::kCapacitor},
      {"Timer up",
       [this] {
         W().RB2()->setChecked(true);
         ClickArrow(true);
       },
       Step::kTimer},
      {"Timer down", [this] { ClickArrow(false); }, Step::kTimer},
  };
  for (const Action& action : actions) {
    errors_.clear();
    const Snapshot before = Take();
    action.run();
    const std::string after = std::string(action.name) + " with \"" + bad.text.substr(0, 20) + "\"";

    ExpectStateFinite(after);
    // The fields keep what the user left in them.
    EXPECT_EQ(W().NumEdit1()->text(), before.field1) << after;
    EXPECT_EQ(W().NumEdit2()->text(), before.field2) << after;
    if (message != nullptr) {
      EXPECT_EQ(errors_, std::vector<std::string>{message}) << after;
      EXPECT_EQ(S().CapStepIndex, before.cap_step_index) << after;
      EXPECT_EQ(S().TimerKind, before.timer_kind) << after;
      EXPECT_EQ(S().C1, before.c1) << after;
      EXPECT_EQ(W().Image5()->Image(), before.vout) << "the Vout panel after " << after;
      continue;
    }
    // The long pulse's design: the timing resistor reaches 5000 ohms and gives the pulse.
    EXPECT_TRUE(errors_.empty()) << after << ": " << errors_.front();
    EXPECT_TRUE(S().DesignCalculated) << after;
    EXPECT_GE(S().R1, 5000.0) << after;
    EXPECT_NEAR(std::log(3.0) * S().R1 * S().C1 / S().PulseLength, 1.0, 1e-12) << after;
    EXPECT_EQ(S().CapStepIndex != before.cap_step_index, action.steps == Step::kCapacitor) << after;
    EXPECT_EQ(S().TimerKind != before.timer_kind, action.steps == Step::kTimer) << after;
    if (action.steps == Step::kTimer) {
      EXPECT_EQ(W().Image5()->Image(), before.vout) << "the Vout panel after " << after;
    } else {
      ExpectVoutShowsTheState(after);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryFieldEveryText, BadFieldTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, std::size(kSlots)),
                                            ::testing::Range<std::size_t>(0, std::size(kBadTexts))),
                         [](const ::testing::TestParamInfo<BadFieldTest::ParamType>& info) {
                           return std::string(kSlots[std::get<0>(info.param)].name) + "_" +
                                  kBadTexts[std::get<1>(info.param)].name;
                         });

// The component value dialog refuses every bad text; the window's recomputation that follows
// writes numbers into the fields and a panel that shows the unchanged design.
class BadValueDialogTest : public BadInputTest, public ::testing::WithParamInterface<int> {
 protected:
  void Design(int mode) {
    OpenDesign(mode);
    Type(W().NumEdit1(), mode == 4 ? "1" : "1000");
    if (mode == 1 || mode == 3) Type(W().NumEdit2(), mode == 1 ? "75" : "25");
    ClickCalculate();
    ASSERT_TRUE(errors_.empty()) << errors_.front();
  }
  // Points at the component, clicks it, pastes `text` into the dialog and presses OK.
  void Adjust(window::Part part, const std::string& text) {
    const QPoint p = PartPoint(part);
    MoveOverContent(p.x(), p.y());
    bool opened = false;
    WhenModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<TfmAdjust*>(modal);
      ASSERT_NE(dialog, nullptr);
      opened = true;
      Paste(dialog->NumEdit1(), text);
      dialog->BitBtn1Click();
    });
    ClickContent(p.x(), p.y());
    ASSERT_TRUE(opened) << "no dialog opened";
  }
};

TEST_P(BadValueDialogTest, EveryBadTextIsRefusedAndTheRecomputationStaysFinite) {
  const int mode = GetParam();
  Design(mode);
  struct Component {
    const char* name;
    window::Part part;
  };
  std::vector<Component> components = {{"C1", window::Part::C1}, {"R1", window::Part::R1}};
  // The monostable circuit has no R2.
  if (mode != 4) components.push_back({"R2", window::Part::R2});

  for (const Component& component : components) {
    for (const BadText& bad : kBadTexts) {
      errors_.clear();
      const Snapshot before = Take();
      Adjust(component.part, bad.text);
      const std::string after = std::string(component.name) + " := \"" + bad.text.substr(0, 20) +
                                "\" in mode " + std::to_string(mode);
      EXPECT_EQ(errors_, std::vector<std::string>{kAdjustRefused}) << after;
      EXPECT_EQ(S().C1, before.c1) << after;
      EXPECT_EQ(S().R1, before.r1) << after;
      EXPECT_EQ(S().R2, before.r2) << after;
      ExpectStateFinite(after);
      EXPECT_TRUE(IsNumberText(W().NumEdit1()->text().toStdString())) << after;
      if (mode != 4) {
        EXPECT_TRUE(IsNumberText(W().NumEdit2()->text().toStdString())) << after;
      }
      ExpectVoutShowsTheState(after);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EachMode, BadValueDialogTest, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "mode" + std::to_string(info.param); });

}  // namespace
}  // namespace t555::test
