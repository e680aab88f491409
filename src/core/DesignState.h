// Everything the window's pages, the design engine and the circuit drawers share: the design
// inputs and results, the page flags and the pointer rectangles. A fresh DesignState{} holds the
// start values of a run. One instance is owned by the main window (or the command-line tool) and
// passed by reference.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Geometry.h"

namespace t555 {

// What a click in the content area means.
enum Page : std::uint8_t {
  PageNone = 0,
  PageDesignMenu = 1,
  PageApplicationsMenu = 2,
  PageDataMenu = 3,
  PageHelp = 4,
};

// The twelve standard capacitor values of one decade (the C1 arrow steps through them).
inline constexpr std::array<const char*, 12> kCapSteps = {"100", "120", "150", "180", "220", "270",
                                                          "330", "390", "470", "560", "680", "820"};

struct DesignState {
  // --- window and page state ---
  std::string VersionText = "Version 1.3";
  // The window's creation step sets these two; they start at their working values so that the
  // engine and the painters work the same without a window (command-line tool, tests).
  std::string UiFontName = "Comic Sans MS";
  double ScaleFactor = 1.2;
  std::string AppDir;  // the program's directory, with a trailing separator
  bool TermsAccepted = false;
  std::uint8_t CurrentPage = PageNone;
  bool DesignShown = false;
  bool DesignCalculated = false;
  Rect NavDesignRect, NavApplicationsRect, NavDataRect, NavQuitRect, NavHelpRect;
  std::int32_t AppNumber = 0;      // 1..14
  std::int32_t HoverResistor = 0;  // 1 = R1, 2 = R2
  bool AdjustC1 = false;

  // --- design inputs and results (SI units; the duty cycle is a fraction) ---
  std::int32_t DesignMode = 0;  // 1..4, 0 until a mode is chosen
  double Frequency = 0.0;
  double DutyCycle = 0.0;
  double PulseLength = 0.0;
  double C1 = 0.0;
  double R1 = 0.0;
  double R2 = 0.0;
  double C2 = 0.0;
  double C3 = 0.0;
  double C4 = 0.0;
  double R3 = 0.0;  // shown on schematics; nothing ever sets it
  double HighTime = 0.0;
  double LowTime = 0.0;
  std::int32_t CapStepIndex = 0;  // line 0..11 of kCapSteps
  std::int32_t CapDecade = 0;     // C1 = step value / 10^CapDecade
  std::uint8_t TimerKind = 0;     // 0 a 555, 2 first half of a 556, 3 second half
  double C1Calc = 0.0;
  double R1Calc = 0.0;
  double R2Calc = 0.0;
  std::int32_t FreqDecimals = 0;
  std::int32_t DutyDecimals = 0;
  Rect DesignRect;
  Rect C1HitRect;
  // Entries 1..4 belong to resistors R1..R4; entry 0 is never used.
  std::array<Rect, 5> ResistorHitRects{};

  // The texts of the two input fields: the first (frequency or pulse length) and the duty cycle.
  // The window copies its edits here before the engine runs and back afterwards.
  std::string InputText1;
  std::string InputText2;

  // The working script: the lines the interpreter draws on the current page.
  std::vector<std::string> SHBuffer;
};

}  // namespace t555
