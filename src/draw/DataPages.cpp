// The two reference pages of the data menu: notes on selecting components and the table of
// typical timer specifications.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Scale.h"
#include "data/Texts.h"
#include "draw/PagePainting.h"
#include "draw/Pages.h"

namespace t555 {
namespace {

constexpr int kSpecRows = 11;
constexpr int kSpecColumns = 5;
// The table is laid out in 66 column units across the grid-aligned width.
constexpr int kColumnUnits = 66;

enum class CellAlign : std::uint8_t {
  kLeft,
  kCentre,
  kRight,
  kRightInset,  // ends a fifth of the column's width short of its right edge
};

// Where a cell's text goes between two edges given in column units.
struct Column {
  CellAlign align;
  int left_units;
  int right_units;
};

// Parameter, condition, bipolar value, CMOS value, unit.
// clang-format off
constexpr std::array<Column, kSpecColumns> kColumns = {{
    {CellAlign::kLeft,        4,  4},
    {CellAlign::kRightInset, 20, 28},
    {CellAlign::kCentre,     28, 43},
    {CellAlign::kCentre,     43, 58},
    {CellAlign::kRight,      62, 62},
}};
// clang-format on

constexpr std::array<int, 3> kThroughRulesUnits = {28, 43, 58};
constexpr int kConditionRuleUnits = 20;
constexpr int kRulesLeftUnits = 4;
constexpr int kRulesRightUnits = 62;

struct HeaderCell {
  const char* text;
  int column;
};
constexpr std::array<HeaderCell, 2> kHeader = {{{"Bipolar 555", 2}, {"CMOS 555", 3}}};

// The left edge of a text `width` pixels wide in `column`, with `u` pixels per column unit.
int CellX(const Column& column, int u, int width) {
  const int left = column.left_units * u;
  const int right = column.right_units * u;
  switch (column.align) {
    case CellAlign::kLeft:
      return left;
    case CellAlign::kCentre:
      return CentredIn(left, right, width);
    case CellAlign::kRight:
      return right - width;
    case CellAlign::kRightInset:
      return right - (right - left) / 5 - width;
  }
  return left;
}

}  // namespace

void ShowComponentNotesPage(Canvas& content, DesignState& state) {
  const int w = content.Width();
  const int h = content.Height();
  // The face stays as the content area has it; only the size changes.
  content.SetFontSize(10);
  content.SetFontSize(ScaleTrunc(10, state.ScaleFactor));
  FillWhite(content);
  const TextLines& lines = SHComponent();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The three headings: common timer ICs, resistors, capacitors.
    const bool heading = i == 0 || i == 3 || i == 10;
    content.SetFontStyle(heading ? kStyleUnderline : kStyleNone);
    content.TextOut(w / 20, (h / 14) * static_cast<int>(i), lines[i]);
  }
}

void ShowSpecificationsPage(Canvas& content, DesignState& state, DrawState& draw) {
  const int w = content.Width();
  const int h = content.Height();
  content.SetFontName(state.UiFontName);
  draw.GridY = h / 33;
  draw.GridX = w / 70;
  content.SetFontSize(10);
  FillWhite(content);
  const int th = content.TextHeight("Ably");

  // A page too narrow for one grid column has no grid to align to: use its whole width.
  const int aligned_w = draw.GridX > 0 ? draw.GridX * (w / draw.GridX) : w;
  const int u = aligned_w / kColumnUnits;
  const int d = h / 7;
  const int c = (h - d) / kSpecRows;

  for (int k = 0; k < kSpecRows; ++k) {
    DottedRow(content, d + k * c, kRulesLeftUnits * u, kRulesRightUnits * u, kBlue);
  }
  DottedColumn(content, kConditionRuleUnits * u, d, h, kBlue);
  for (const int units : kThroughRulesUnits) DottedColumn(content, units * u, 1, h, kBlue);

  content.SetFontStyle(kStyleNone);
  for (const HeaderCell& cell : kHeader) {
    const Column& column = kColumns[static_cast<std::size_t>(cell.column)];
    content.TextOut(CellX(column, u, content.TextWidth(cell.text)), (d - th) / 2, cell.text);
  }

  const TextLines& cells = SHSpecs();
  for (int i = 0; i < kSpecRows; ++i) {
    const int y = d + i * c + (c - th) / 2;
    for (int j = 0; j < kSpecColumns; ++j) {
      const auto index = static_cast<std::size_t>(i * kSpecColumns + j);
      if (index >= cells.size()) return;
      const std::string& text = cells[index];
      content.SetFontName(state.UiFontName);
      content.TextOut(CellX(kColumns[static_cast<std::size_t>(j)], u, content.TextWidth(text)), y,
                      text);
    }
  }
}

}  // namespace t555
