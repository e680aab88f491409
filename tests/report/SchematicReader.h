// Reads a .kicad_sch file back as KiCad does: an S-expression reader of the tests' own, and the
// schematic's symbols, pins, wires, junctions, no-connect flags and labels in sheet coordinates
// (micrometres, y downwards).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace t555::report::test {

struct SExpr {
  std::string atom;  // empty for a list
  bool quoted = false;
  std::vector<SExpr> items;

  bool IsList() const { return atom.empty() && !quoted; }
  // The head word of a list: "symbol", "wire", ...
  const std::string& Head() const;
  // The first sublist with this head, or null.
  const SExpr* Find(const std::string& head) const;
  std::vector<const SExpr*> FindAll(const std::string& head) const;
  // Whether an atom (such as "hide") appears directly in the list.
  bool HasAtom(const std::string& word) const;
};

// Empty on a syntax error (with `error` set).
std::optional<SExpr> ParseSExpr(const std::string& text, std::string& error);

struct P {
  long x = 0;
  long y = 0;
  bool operator<(const P& o) const { return x != o.x ? x < o.x : y < o.y; }
  bool operator==(const P& o) const { return x == o.x && y == o.y; }
};

struct Box {
  long x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // x1 <= x2, y1 <= y2
};

struct LibPinInfo {
  std::string number;
  std::string name;
  std::string type;
  long x = 0, y = 0;  // the connection point, in the symbol's own coordinates (y upwards)
  int unit = 0;       // 0: every unit
  bool hidden = false;
};

struct LibSymbolInfo {
  bool power = false;
  std::vector<LibPinInfo> pins;
  std::map<int, Box> bodies;  // by unit (0: every unit): the graphics' bounding box
  std::map<int, bool> has_body;
};

struct Text {
  std::string text;
  Box box;
  std::string owner;  // a reference, or "label"
};

struct Instance {
  std::string lib_id;
  P at;
  int rotation = 0;
  bool mirrored = false;
  int unit = 1;
  std::map<std::string, std::string> properties;
  std::vector<Text> texts;  // the visible fields
};

struct PlacedPin {
  const Instance* instance = nullptr;
  const LibPinInfo* pin = nullptr;
  P at;
};

struct Label {
  std::string text;
  P at;
};

struct Schematic {
  std::string version;
  std::string generator;
  std::string paper;
  std::map<std::string, std::string> title_block;  // title, date, rev, comment 1, ...
  std::map<std::string, LibSymbolInfo> lib_symbols;
  std::vector<Instance> instances;
  std::vector<std::pair<P, P>> wires;
  std::vector<P> junctions;
  std::vector<P> no_connects;
  std::vector<Label> labels;
  std::vector<Text> label_texts;
  std::map<std::string, std::string> instance_references;  // symbol_instances: uuid path -> ref

  // Every pin of every placed unit where it lands on the sheet.
  std::vector<PlacedPin> Pins() const;
  // A placed unit's body on the sheet, if it draws one.
  std::optional<Box> Body(const Instance& instance) const;
};

// Empty when the file cannot be read as a schematic (with `error` set).
std::optional<Schematic> ReadSchematic(const std::string& text, std::string& error);

// The point of a symbol's own coordinates on the sheet.
P ToSheet(const Instance& instance, long x, long y);

}  // namespace t555::report::test
