/*
 * Keeps the program's fixed texts as flat string tables, where an entry's meaning comes from its
 * position alone. Each function builds its table on the first call and returns the same one by
 * const reference afterwards, so callers share one copy and pay for the construction once. Because
 * readers index by position, inserting, removing or reordering an entry changes what the later
 * ones mean.
 */
#include "data/Texts.h"

#include <string>

#include "data/Settings.h"

namespace t555 {

// Entries come in groups of three, so group g, counted from zero, starts at index 3 * g: group 2
// starts at 6 with "Astable" and ends at 8 with "242424". That pattern is 2 high and 4 low, a duty
// cycle of 2 / 6 or about 33%.
const TextLines& SHDesign() {
  // Title, subtitle and output pulse pattern of each design mode. A pattern's digits are the
  // lengths of the levels, high first.
  // clang-format off
  static const TextLines lines = {
      "Astable",    "(Duty cycle > 50%)", "424242",
      "Astable",    "(Duty cycle = 50%)", "4444",
      "Astable",    "(Duty cycle < 50%)", "242424",
      "Monostable", "(One-shot)",         "88",
  };
  // clang-format on
  return lines;
}

// Application n has its title at index n - 1, the same order as the page table in
// ShowApplicationPage, so both must be reordered together. That page skips the title when the list
// is too short.
const TextLines& SHApps() {
  static const TextLines lines = {
      "Triggering in monostable mode",
      "Missing pulse detector",
      "Driving inductive load",
      "Frequency divider",
      "Tone burst generator",
      "Sequential (cascaded) timer",
      "Long interval timer",
      "Driving a speaker",
      "Voltage-controlled oscillator",
      "Pulse width modulator",
      "Exact square wave astable",
      "Positive to negative DC converter",
      "DC to DC converter",
      "DC voltage doubler",
  };
  return lines;
}

// The address line starts from a std::string because two C string pointers cannot be joined with
// +.
const TextLines& SHHelp() {
  // The blanks at the ends of the indented lines belong to the text.
  static const TextLines lines = {
      "Design Mode",
      "",
      "[1] Enter frequency (or delay) and duty cycle, if applicable.",
      "[2] Click on calculate.",
      "[3] Change capacitor values with up/down arrow keys.",
      "[4] To enter standard or measured component values, place",
      "     cursor over component (R1, R2, or C1). The cursor design   ",
      "     will change. Click on component, and enter new value. Note ",
      "     that now the frequency (or delay) and duty cycle will be ",
      "     recalculated. Values can be adjusted within +/- 20% range.",
      "",
      kContactHeading,
      std::string("     ") + kSupportEmail,
  };
  return lines;
}

// Row r, column c is cell 5 * r + c: the CMOS supply current at 10V is row 2, column 3, cell 13,
// "0.36". Empty strings hold their column's place, and dropping one would shift all later cells.
// An empty parameter name continues the row above.
const TextLines& SHSpecs() {
  // Parameter, condition, bipolar value, CMOS value, unit.
  // clang-format off
  static const TextLines cells = {
      "Vcc",                "",        "4.5 - 18", "2 - 18", "V",
      "Supply current",     "5V",      "3",        "0.17",   "ma",
      "",                   "10V",     "10",       "0.36",   "ma",
      "Output current",     "Isink",   "200",      "100",    "ma",
      "",                   "Isource", "200",      "10",     "ma",
      "Threshhold current", "",        "100",      "0.01",   "na",
      "Trigger current",    "",        "500",      "0.01",   "na",
      "Timing Error",       "",        "1",        "1",      "%",
      "Rise time",          "",        "100",      "20",     "ns",
      "Fall time",          "",        "100",      "75",     "ns",
      "fmax",               "",        "0.5",      "2",      "MHz",
  };
  // clang-format on
  return cells;
}

// Each line needs its own comma, since adjacent literals without one merge silently into a single
// entry.
const TextLines& SHComponent() {
  static const TextLines lines = {
      "Common Timer ICs",
      "Bipolar: LM55x, NE55x      CMOS: 755x, TLC55x",
      "",
      "Resistors",
      "Metal film resistors are recommended. For precision timing a quality trim pot",
      "should be placed in series with the timing resistor R1.",
      "For the bipolar 555, the maximum value of the timing resistors (R1, monostable;",
      "R1+R2, astable) should be less than Vcc/(7.5E-7) ohms.",
      "In general, R1 should be at least 5K ohm.",
      "",
      "Capacitors",
      "Low-K (eg NPO) ceramic, polystryene, polycarbonate, mylar and mica capacitors",
      "are all recommended. The timing capacitor value should greatly exceed circuit",
      "parasitics, which typically are in the 5 - 20 pF range.",
  };
  return lines;
}

const TextLines& SHLegal() {
  // Short lines: the terms dialog draws one per row on a picture about 380 pixels wide.
  static const TextLines lines = {
      "1. Timer555 is distributed under the MIT",
      "   license. You may copy it and pass it on",
      "   under the terms of that license, keeping",
      "   its copyright notice with every copy:",
      "   (c) The Timer555 authors,",
      std::string("   ") + kWebAddress,
      "",
      "2. Timer555 comes without any warranty. The",
      "   authors are not liable for damages from",
      "   its use, nor responsible for the accuracy",
      "   and completeness of what it presents.",
  };
  return lines;
}

}  // namespace t555
