#include "report/KiCadSchematic.h"

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Timing.h"

namespace t555::report {
namespace {

// Lengths are whole micrometres, so every position on KiCad's 1.27 mm grid is exact. Sheet
// positions grow to the right and downwards; a symbol's own drawing grows upwards, as KiCad's
// libraries have it.
struct Pt {
  int x = 0;
  int y = 0;
};
Pt operator+(Pt a, Pt b) {
  return {a.x + b.x, a.y + b.y};
}
bool operator<(Pt a, Pt b) {
  return a.x != b.x ? a.x < b.x : a.y < b.y;
}

constexpr int kTextSize = 1270;

std::string Mm(int um) {
  const int whole = std::abs(um) / 1000;
  int frac = std::abs(um) % 1000;
  std::string text = (um < 0 ? "-" : "") + std::to_string(whole);
  if (frac == 0) return text;
  std::string digits = std::to_string(frac + 1000).substr(1);
  while (digits.back() == '0') digits.pop_back();
  return text + "." + digits;
}

std::string At(Pt p, int angle) {
  return "(at " + Mm(p.x) + " " + Mm(p.y) + " " + std::to_string(angle) + ")";
}

std::string AtPoint(Pt p) {
  return "(at " + Mm(p.x) + " " + Mm(p.y) + ")";
}

std::string XY(Pt p) {
  return "(xy " + Mm(p.x) + " " + Mm(p.y) + ")";
}

std::string Quoted(std::string_view text) {
  std::string q = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') q += '\\';
    q += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
  }
  return q + "\"";
}

// justify: -1 right, 0 centred, 1 left; a label sits on its wire (bottom).
std::string Effects(bool visible, int justify = 0, bool bottom = false) {
  std::string e = "(effects (font (size 1.27 1.27))";
  if (justify != 0 || bottom) {
    e += " (justify";
    if (justify != 0) e += justify < 0 ? " right" : " left";
    if (bottom) e += " bottom";
    e += ")";
  }
  return e + (visible ? ")" : " hide)");
}

// ---- the symbols ------------------------------------------------------------------------------

struct LibPin {
  std::string number;
  std::string name;
  std::string type;
  Pt at;  // the connection point, in the symbol's own coordinates
  int angle = 0;
  int length = 0;
  int unit = 1;  // 0: in every unit
};

struct LibSymbol {
  std::string name;
  std::string reference;
  bool power = false;
  bool pin_numbers = true;
  bool pin_names = true;
  int units = 1;
  std::string body;
  std::vector<LibPin> pins;
  Pt value_at;  // where a power symbol shows its value, from its origin
};

std::string Stroke(int width) {
  return "(stroke (width " + Mm(width) + ") (type default) (color 0 0 0 0))";
}

std::string Rect(Pt a, Pt b, const char* fill = "none") {
  return "(rectangle (start " + Mm(a.x) + " " + Mm(a.y) + ") (end " + Mm(b.x) + " " + Mm(b.y) +
         ") " + Stroke(254) + " (fill (type " + fill + ")))";
}

std::string Poly(std::initializer_list<Pt> points, int width = 0, const char* fill = "none") {
  std::string s = "(polyline (pts";
  for (Pt p : points) s += " " + XY(p);
  return s + ") " + Stroke(width) + " (fill (type " + fill + ")))";
}

LibSymbol Resistor() {
  LibSymbol s{"R", "R", false, false, false, 1, Rect({-1016, -2540}, {1016, 2540}), {}, {}};
  s.pins = {{"1", "~", "passive", {0, 3810}, 270, 1270},
            {"2", "~", "passive", {0, -3810}, 90, 1270}};
  return s;
}

LibSymbol Capacitor() {
  LibSymbol s{"C",
              "C",
              false,
              false,
              false,
              1,
              Poly({{-2032, 762}, {2032, 762}}, 508) + Poly({{-2032, -762}, {2032, -762}}, 508),
              {},
              {}};
  s.pins = {{"1", "~", "passive", {0, 3810}, 270, 3048},
            {"2", "~", "passive", {0, -3810}, 90, 3048}};
  return s;
}

// Pin 1 is the positive one, as the electrolytics' footprints number it.
LibSymbol PolarizedCapacitor() {
  LibSymbol s{"CP",
              "C",
              false,
              false,
              false,
              1,
              Rect({-2032, 762}, {2032, 1524}) + Poly({{-2032, -762}, {2032, -762}}, 508) +
                  Poly({{-1778, 2286}, {-1016, 2286}}) + Poly({{-1397, 2667}, {-1397, 1905}}),
              {},
              {}};
  s.pins = {{"1", "+", "passive", {0, 3810}, 270, 2286},
            {"2", "-", "passive", {0, -3810}, 90, 3048}};
  return s;
}

// Anode at the top, so the current runs down the page; pin 1 is the cathode, as the footprints
// have it.
LibSymbol Diode() {
  LibSymbol s{"D",
              "D",
              false,
              false,
              false,
              1,
              Poly({{-1270, 1270}, {1270, 1270}, {0, -1270}, {-1270, 1270}}, 254) +
                  Poly({{-1270, -1270}, {1270, -1270}}, 254),
              {},
              {}};
  s.pins = {{"1", "K", "passive", {0, -3810}, 90, 2540},
            {"2", "A", "passive", {0, 3810}, 270, 2540}};
  return s;
}

// The timer's pins where the circuit meets them: discharge, threshold and trigger on the left,
// output and control on the right, supply and reset on top, ground below.
struct TimerPinNumbers {
  const char* dis;
  const char* thr;
  const char* trig;
  const char* out;
  const char* ctrl;
  const char* reset;
};
constexpr Pt kDisAt{-12700, 12700};
constexpr Pt kThrAt{-12700, -7620};
constexpr Pt kTrigAt{-12700, -12700};
constexpr Pt kOutAt{12700, 12700};
constexpr Pt kCtrlAt{12700, -12700};
constexpr Pt kResetAt{2540, 25400};
constexpr Pt kVccAt{-2540, 25400};
constexpr Pt kGndAt{0, -20320};

// The data sheets' pin numbers: the 555 in its 8-pin package, each half of the 556 in its 14-pin
// package (the halves share ground, pin 7, and supply, pin 14).
constexpr TimerPinNumbers k555Pins{"7", "6", "2", "3", "5", "4"};
constexpr TimerPinNumbers k556Pins[] = {{"1", "2", "6", "5", "3", "4"},
                                        {"13", "12", "8", "9", "11", "10"}};

void AddTimerPins(LibSymbol& s, const TimerPinNumbers& n, const std::string& prefix, int unit) {
  const auto pin = [&](const char* number, const char* name, const char* type, Pt at, int angle) {
    const int length = angle == 0 || angle == 180 ? 3810 : 5080;  // the body is 17.78 mm wide
    s.pins.push_back({number, prefix + name, type, at, angle, length, unit});
  };
  pin(n.dis, "DISCH", "open_collector", kDisAt, 0);
  pin(n.thr, "THRES", "input", kThrAt, 0);
  pin(n.trig, "TRIG", "input", kTrigAt, 0);
  pin(n.out, "OUT", "output", kOutAt, 180);
  pin(n.ctrl, "CONT", "input", kCtrlAt, 180);
  pin(n.reset, "RESET", "input", kResetAt, 270);
}

LibSymbol Timer(bool dual) {
  LibSymbol s{dual ? "556" : "555",
              "IC",
              false,
              true,
              true,
              dual ? 2 : 1,
              Rect({-8890, -15240}, {8890, 20320}, "background"),
              {},
              {}};
  const int common = dual ? 0 : 1;
  s.pins.push_back({dual ? "14" : "8", "VCC", "power_in", kVccAt, 270, 5080, common});
  s.pins.push_back({dual ? "7" : "1", "GND", "power_in", kGndAt, 90, 5080, common});
  if (dual) {
    AddTimerPins(s, k556Pins[0], "1", 1);
    AddTimerPins(s, k556Pins[1], "2", 2);
  } else {
    AddTimerPins(s, k555Pins, "", 1);
  }
  return s;
}

constexpr int kConnectorPitch = 2540;

LibSymbol Connector(const std::vector<std::string>& names) {
  const int n = static_cast<int>(names.size());
  LibSymbol s{"Conn_01x0" + std::to_string(n),
              "J",
              false,
              true,
              false,
              1,
              Rect({-1270, 3810}, {1270, 2540 - n * kConnectorPitch - 1270}, "background"),
              {},
              {}};
  for (int i = 0; i < n; ++i) {
    s.pins.push_back({std::to_string(i + 1),
                      names[static_cast<std::size_t>(i)],
                      "passive",
                      {-5080, 2540 - i * kConnectorPitch},
                      0,
                      3810});
  }
  return s;
}

LibSymbol PowerSymbol(const char* name, const char* pin_type, int pin_angle, std::string body,
                      Pt value_at) {
  LibSymbol s{name, "#PWR", true, false, false, 1, std::move(body), {}, value_at};
  s.pins = {{"1", name, pin_type, {0, 0}, pin_angle, 0}};
  return s;
}

LibSymbol Vcc() {
  return PowerSymbol(
      "VCC", "power_in", 90,
      Poly({{0, 0}, {0, 1270}}) + Poly({{-762, 1270}, {0, 2540}, {762, 1270}, {-762, 1270}}),
      {0, 3810});
}

LibSymbol Gnd() {
  return PowerSymbol(
      "GND", "power_in", 270,
      Poly({{0, 0}, {0, -1270}, {1270, -1270}, {0, -2540}, {-1270, -1270}, {0, -1270}}),
      {0, -3810});
}

// Marks the nets the connector feeds as driven, as a supply would drive them.
LibSymbol PowerFlag() {
  LibSymbol s = PowerSymbol(
      "PWR_FLAG", "power_out", 90,
      Poly({{0, 0}, {0, 1270}, {-1016, 1905}, {0, 2540}, {1016, 1905}, {0, 1270}}), {0, 3810});
  s.reference = "#FLG";
  s.pins[0].name = "pwr";
  return s;
}

const LibPin& PinOf(const LibSymbol& s, const std::string& number) {
  for (const LibPin& p : s.pins) {
    if (p.number == number) return p;
  }
  return s.pins.front();
}

// Where a pin of a symbol placed at `origin` lands: turned by 0 or 180 degrees.
Pt PinPoint(const LibSymbol& s, const std::string& number, Pt origin, int rotation) {
  const Pt p = PinOf(s, number).at;
  return rotation == 180 ? Pt{origin.x - p.x, origin.y + p.y} : Pt{origin.x + p.x, origin.y - p.y};
}

std::string LibSymbolText(const LibSymbol& s) {
  const std::string full = std::string(kKiCadLibrary) + ":" + s.name;
  std::string t = "    (symbol " + Quoted(full);
  if (s.power) t += " (power)";
  if (!s.pin_numbers) t += " (pin_numbers hide)";
  t += s.pin_names ? " (pin_names (offset 0.508))" : " (pin_names (offset 0) hide)";
  t += " (in_bom yes) (on_board yes)\n";
  const auto prop = [&](const char* key, const std::string& value, int id, Pt at, bool shown) {
    t += "      (property " + Quoted(key) + " " + Quoted(value) + " (id " + std::to_string(id) +
         ") " + At(at, 0) + " " + Effects(shown) + ")\n";
  };
  prop("Reference", s.reference, 0, {0, 0}, false);
  prop("Value", s.name, 1, s.value_at, s.power);
  prop("Footprint", "", 2, {0, 0}, false);
  prop("Datasheet", "~", 3, {0, 0}, false);
  t += "      (symbol " + Quoted(s.name + "_0_1") + " " + s.body + ")\n";
  for (int unit = 0; unit <= s.units; ++unit) {
    std::string pins;
    for (const LibPin& p : s.pins) {
      if (p.unit != unit) continue;
      pins += "\n        (pin " + p.type + " line " + At(p.at, p.angle) + " (length " +
              Mm(p.length) + ")" + (s.power ? " hide" : "") + " (name " + Quoted(p.name) + " " +
              Effects(true) + ") (number " + Quoted(p.number) + " " + Effects(true) + "))";
    }
    if (pins.empty()) continue;
    t += "      (symbol " + Quoted(s.name + "_" + std::to_string(unit) + "_1") + pins + ")\n";
  }
  return t + "    )\n";
}

// ---- the sheet --------------------------------------------------------------------------------

struct Field {
  std::string name;
  std::string text;
  Pt at;
  bool visible = false;
  int justify = 0;
};

struct Placed {
  const LibSymbol* symbol = nullptr;
  Pt at;
  int rotation = 0;
  int unit = 1;
  std::string uuid;
  std::vector<Field> fields;  // Reference and Value first

  const std::string& Reference() const { return fields[0].text; }
  const std::string& Value() const { return fields[1].text; }
  std::string FootprintText() const {
    for (const Field& f : fields) {
      if (f.name == "Footprint") return f.text;
    }
    return {};
  }
};

struct Label {
  std::string text;
  Pt at;
  bool leftwards = false;
};

// Identifiers that differ from design to design yet are the same each time one design is written.
class Uuids {
 public:
  explicit Uuids(std::uint64_t seed) : state_(seed) {}
  std::string Next() {
    const std::uint64_t a = Mix(), b = Mix();
    char text[37];
    const auto hex = [](std::uint64_t v, int digits, char* out) {
      for (int i = digits - 1; i >= 0; --i, v >>= 4) out[i] = "0123456789abcdef"[v & 15];
    };
    hex(a >> 32, 8, text);
    text[8] = '-';
    hex(a >> 16, 4, text + 9);
    text[13] = '-';
    hex(0x4000 | (a & 0x0fff), 4, text + 14);
    text[18] = '-';
    hex(0x8000 | ((b >> 48) & 0x3fff), 4, text + 19);
    text[23] = '-';
    hex(b, 12, text + 24);
    text[36] = '\0';
    return text;
  }

 private:
  std::uint64_t Mix() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  std::uint64_t state_;
};

std::uint64_t SeedOf(const HandOffInput& in) {
  std::uint64_t h = 1469598103934665603ULL;
  const auto add = [&h](std::string_view text) {
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ULL;
  };
  add(in.caption);
  add(in.request);
  add(KiCadResistance(in.r1) + KiCadResistance(in.r2) + KiCadCapacitance(in.c1));
  add(std::to_string(in.mode * 10 + in.timer_kind) +
      (in.footprints == FootprintStyle::SurfaceMount ? "s" : "t"));
  return h;
}

class Sheet {
 public:
  explicit Sheet(std::uint64_t seed) : uuids_(seed) {}

  Placed& Place(const LibSymbol& s, Pt at, int rotation, const std::string& reference,
                const std::string& value) {
    used_[s.name] = &s;
    Placed p{&s, at, rotation, 1, uuids_.Next(), {}};
    p.fields.push_back({"Reference", reference, at, false, 0});
    p.fields.push_back({"Value", value, at, false, 0});
    placed_.push_back(std::move(p));
    return placed_.back();
  }

  // A part of the parts list: its fields beside it on the side given (-1 left, 1 right), the
  // reference above the value.
  Placed& Part(const LibSymbol& s, const BoardPart& part, Pt at, int rotation, int side,
               Pt text_at) {
    Placed& p = Place(s, at, rotation, part.reference, part.value);
    p.fields[0] = {"Reference", part.reference, {text_at.x, text_at.y - kTextSize}, true, side};
    p.fields[1] = {"Value", part.value, {text_at.x, text_at.y + kTextSize}, true, side};
    p.fields.push_back({"Footprint", part.footprint, at, false, 0});
    p.fields.push_back({"Datasheet", "~", at, false, 0});
    if (!part.description.empty()) p.fields.push_back({"Description", part.description, at});
    if (!part.tolerance.empty()) p.fields.push_back({"Tolerance", part.tolerance, at});
    return p;
  }

  void Power(const LibSymbol& s, Pt at, int rotation = 0) {
    const bool flag = s.reference == "#FLG";
    const std::string reference =
        s.reference + (std::to_string(100 + (flag ? ++flags_ : ++powers_)).substr(1));
    Placed& p = Place(s, at, rotation, reference, s.name);
    // Only the supply's name is shown; ground and the flags speak through their shapes.
    const bool shown = s.name == "VCC";
    const Pt v =
        rotation == 180 ? Pt{-s.value_at.x, s.value_at.y} : Pt{s.value_at.x, -s.value_at.y};
    p.fields[1] = {"Value", s.name, at + v, shown, 0};
  }

  void Wire(Pt a, Pt b) {
    if (a.x != b.x || a.y != b.y) wires_.push_back({a, b});
  }
  void Path(std::initializer_list<Pt> points) {
    const Pt* prev = nullptr;
    for (const Pt& p : points) {
      if (prev) Wire(*prev, p);
      prev = &p;
    }
  }
  void NoConnect(Pt at) { no_connects_.push_back(at); }
  void AddLabel(const std::string& text, Pt at, bool leftwards) {
    labels_.push_back({text, at, leftwards});
  }

  std::string Text(const HandOffInput& in) {
    std::string t = "(kicad_sch (version 20211123) (generator " + std::string(kKiCadGenerator) +
                    ")\n\n  (uuid " + root_ + ")\n\n  (paper \"A4\")\n\n";
    t += "  (title_block\n    (title " + Quoted(in.caption) + ")\n    (date " + Quoted(in.date) +
         ")\n    (rev " + Quoted(in.tool_version) + ")\n    (company \"Timer555\")\n" +
         "    (comment 1 " + Quoted(in.request) + ")\n    (comment 2 " +
         Quoted("Drawn by Timer555 " + in.tool_version) + ")\n  )\n\n";
    t += "  (lib_symbols\n";
    for (const auto& [name, symbol] : used_) t += LibSymbolText(*symbol);
    t += "  )\n\n";
    for (Pt j : Junctions()) {
      t += "  (junction " + AtPoint(j) + " (diameter 0) (color 0 0 0 0)\n    (uuid " +
           uuids_.Next() + "))\n";
    }
    for (Pt n : no_connects_) {
      t += "  (no_connect " + AtPoint(n) + " (uuid " + uuids_.Next() + "))\n";
    }
    for (const auto& [a, b] : wires_) {
      t += "  (wire (pts " + XY(a) + " " + XY(b) + ")\n    " + Stroke(0) + "\n    (uuid " +
           uuids_.Next() + "))\n";
    }
    for (const Label& l : labels_) {
      t += "  (label " + Quoted(l.text) + " " + At(l.at, l.leftwards ? 180 : 0) + "\n    " +
           Effects(true, l.leftwards ? -1 : 1, true) + "\n    (uuid " + uuids_.Next() + "))\n";
    }
    for (const Placed& p : placed_) t += SymbolText(p);
    t += "\n  (sheet_instances\n    (path \"/\" (page \"1\"))\n  )\n\n  (symbol_instances\n";
    for (const Placed& p : placed_) {
      t += "    (path " + Quoted("/" + p.uuid) + "\n      (reference " + Quoted(p.Reference()) +
           ") (unit " + std::to_string(p.unit) + ") (value " + Quoted(p.Value()) + ") (footprint " +
           Quoted(p.FootprintText()) + ")\n    )\n";
    }
    return t + "  )\n)\n";
  }

  void SetRoot() { root_ = uuids_.Next(); }

 private:
  std::string SymbolText(const Placed& p) {
    const LibSymbol& s = *p.symbol;
    std::string t = "  (symbol (lib_id " + Quoted(std::string(kKiCadLibrary) + ":" + s.name) +
                    ") " + At(p.at, p.rotation) + " (unit " + std::to_string(p.unit) +
                    ")\n    (in_bom yes) (on_board yes)\n    (uuid " + p.uuid + ")\n";
    // KiCad reads a field's justification in the symbol's own orientation: turned over, left is
    // right.
    const int turn = p.rotation == 180 ? -1 : 1;
    for (std::size_t i = 0; i < p.fields.size(); ++i) {
      const Field& f = p.fields[i];
      t += "    (property " + Quoted(f.name) + " " + Quoted(f.text) + " (id " + std::to_string(i) +
           ") " + At(f.at, 0) + "\n      " + Effects(f.visible, turn * f.justify) + ")\n";
    }
    for (const LibPin& pin : s.pins) {
      if (pin.unit == 0 || pin.unit == p.unit) {
        t += "    (pin " + Quoted(pin.number) + " (uuid " + uuids_.Next() + "))\n";
      }
    }
    return t + "  )\n";
  }

  // Where three or more wire ends and pins meet, as a hand-drawn schematic dots its joints.
  std::vector<Pt> Junctions() const {
    std::map<Pt, int> ends;
    for (const auto& [a, b] : wires_) {
      ++ends[a];
      ++ends[b];
    }
    for (const Placed& p : placed_) {
      for (const LibPin& pin : p.symbol->pins) {
        if (pin.unit == 0 || pin.unit == p.unit) {
          ++ends[PinPoint(*p.symbol, pin.number, p.at, p.rotation)];
        }
      }
    }
    std::vector<Pt> dots;
    for (const auto& [at, count] : ends) {
      if (count >= 3) dots.push_back(at);
    }
    return dots;
  }

  Uuids uuids_;
  std::string root_;
  std::map<std::string, const LibSymbol*> used_;
  std::vector<Placed> placed_;
  std::vector<std::pair<Pt, Pt>> wires_;
  std::vector<Pt> no_connects_;
  std::vector<Label> labels_;
  int powers_ = 0;
  int flags_ = 0;
};

// ---- the circuit ------------------------------------------------------------------------------

struct Symbols {
  LibSymbol resistor = Resistor();
  LibSymbol capacitor = Capacitor();
  LibSymbol polarized = PolarizedCapacitor();
  LibSymbol diode = Diode();
  LibSymbol timer;
  LibSymbol connector;
  LibSymbol vcc = Vcc();
  LibSymbol gnd = Gnd();
  LibSymbol flag = PowerFlag();
};

// The timer at the middle of the drawing; the timing network in columns to its left, the control
// capacitor and the connector to its right, and a 556's other half further right.
constexpr Pt kTimerAt{101600, 88900};
constexpr int kColumnStep = 10160;
constexpr int kFieldGap = 2540;
constexpr int kPartHalf = 3810;  // a two-pin part's pins lie this far above and below its middle

class Circuit {
 public:
  Circuit(Sheet& sheet, const Symbols& symbols, const std::vector<BoardPart>& parts)
      : sheet_(sheet), sym_(symbols), parts_(parts) {}

  const BoardPart& PartOf(const std::string& reference) const {
    for (const BoardPart& p : parts_) {
      if (p.reference == reference) return p;
    }
    return parts_.front();
  }

  const LibSymbol& SymbolOf(const BoardPart& p) const {
    switch (p.kind) {
      case PartKind::Capacitor:
        return sym_.capacitor;
      case PartKind::PolarizedCapacitor:
        return sym_.polarized;
      case PartKind::Diode:
        return sym_.diode;
      default:
        return sym_.resistor;
    }
  }

  // A two-pin part upright in column x between the nodes at y_top and y_bottom, wired to both;
  // turned over (180) it has pin 2 on top.
  void Column(const std::string& reference, int x, int y_top, int y_bottom, int side,
              int rotation = 0) {
    const int middle = (y_top + y_bottom) / 2;
    const BoardPart& part = PartOf(reference);
    sheet_.Part(SymbolOf(part), part, {x, middle}, rotation, side, {x + side * kFieldGap, middle});
    sheet_.Wire({x, y_top}, {x, middle - kPartHalf});
    sheet_.Wire({x, middle + kPartHalf}, {x, y_bottom});
  }

  // Supply and reset up to VCC, ground down to GND.
  void PowerPins(Pt at, Pt reset_to, bool reset_high) {
    const Pt vcc = at + Pt{kVccAt.x, -kVccAt.y};
    const Pt reset = at + Pt{kResetAt.x, -kResetAt.y};
    const Pt gnd = at + Pt{kGndAt.x, -kGndAt.y};
    const int bus = vcc.y - 2540;
    sheet_.Wire(vcc, {vcc.x, bus});
    sheet_.Power(sym_.vcc, {vcc.x, bus});
    if (reset_high) {
      sheet_.Path({reset, {reset.x, bus}, {vcc.x, bus}});
    } else {
      sheet_.Path({reset, {reset.x, bus}, {reset_to.x, bus}, reset_to});
      sheet_.Power(sym_.gnd, reset_to);
    }
    sheet_.Wire(gnd, {gnd.x, gnd.y + 2540});
    sheet_.Power(sym_.gnd, {gnd.x, gnd.y + 2540});
  }

  void Timer(const HandOffInput& in) {
    const BoardPart& ic = PartOf("IC1");
    const int used = in.timer_kind == 3 ? 2 : 1;
    Placed& p =
        sheet_.Part(sym_.timer, ic, kTimerAt, 0, 1, {kTimerAt.x + 10160, kTimerAt.y - 22860});
    p.unit = used;
    if (!in.timer_part_number.empty())
      p.fields.push_back({"Part number", in.timer_part_number, kTimerAt});
    PowerPins(kTimerAt, {}, true);
    if (in.timer_kind != 0) UnusedHalf(ic, used == 1 ? 2 : 1);
  }

  // The other half of a 556 does nothing: held in reset, its trigger high and its threshold low,
  // so it never switches; its output, discharge and control pins stay open.
  void UnusedHalf(const BoardPart& ic, int unit) {
    const Pt at{kTimerAt.x + 96520, kTimerAt.y};
    Placed& p = sheet_.Part(sym_.timer, ic, at, 0, 1, {at.x + 10160, at.y - 22860});
    p.unit = unit;
    const TimerPinNumbers& n = k556Pins[unit - 1];
    const auto pin = [&](const char* number) { return PinPoint(sym_.timer, number, at, 0); };
    PowerPins(at, {at.x + 17780, at.y + 22860}, false);
    for (const char* number : {n.dis, n.out, n.ctrl}) sheet_.NoConnect(pin(number));
    const Pt thr = pin(n.thr);
    sheet_.Wire(thr, {thr.x - 2540, thr.y});
    sheet_.Power(sym_.gnd, {thr.x - 2540, thr.y});
    const Pt trig = pin(n.trig);
    sheet_.Path({trig, {trig.x - 7620, trig.y}, {trig.x - 7620, trig.y - 10160}});
    sheet_.Power(sym_.vcc, {trig.x - 7620, trig.y - 10160});
  }

  void TimingNetwork(const HandOffInput& in, const TimerPinNumbers& n) {
    const auto pin = [&](const char* number) { return PinPoint(sym_.timer, number, kTimerAt, 0); };
    const Pt dis = pin(n.dis), thr = pin(n.thr), trig = pin(n.trig);
    const int top = kTimerAt.y - 27940;     // the supply's level, as the timer's own
    const int bottom = kTimerAt.y + 22860;  // ground's level
    const int near = dis.x - 2 * kColumnStep;
    const int far = dis.x - 3 * kColumnStep;
    const int joint = dis.x - 5080;  // where the trigger meets the threshold
    const auto supply = [&](int x) { sheet_.Power(sym_.vcc, {x, top}); };
    const auto ground = [&](int x) { sheet_.Power(sym_.gnd, {x, bottom}); };
    const auto trigger_on_threshold = [&] {
      sheet_.Path({{joint, thr.y}, {joint, trig.y}, trig});
      sheet_.Wire({joint, thr.y}, thr);
    };
    switch (in.mode) {
      case ModeAstableAbove50:
        supply(near);
        Column("R1", near, top, dis.y, -1);
        Column("R2", near, dis.y, thr.y, -1);
        Column("C1", near, thr.y, bottom, -1);
        ground(near);
        sheet_.Wire({near, dis.y}, dis);
        sheet_.Wire({near, thr.y}, {joint, thr.y});
        trigger_on_threshold();
        break;
      case ModeAstable50:
        supply(far);
        Column("R1", far, top, thr.y, -1);
        Column("C1", far, thr.y, bottom, -1);
        ground(far);
        Column("R2", near, dis.y, thr.y, 1);
        sheet_.Wire({near, dis.y}, dis);
        sheet_.Path({{far, thr.y}, {near, thr.y}, {joint, thr.y}});
        trigger_on_threshold();
        break;
      case ModeAstableBelow50: {
        supply(far);
        Column("R1", far, top, dis.y, -1);
        Column("D1", far, dis.y, thr.y, -1);
        Column("C1", far, thr.y, bottom, -1);
        ground(far);
        // R2 and D2 in series from pin 7 to C1, D2's anode at C1.
        const int r2_middle = dis.y + 5080;
        const int d2_middle = thr.y - 5080;
        const BoardPart& r2 = PartOf("R2");
        const BoardPart& d2 = PartOf("D2");
        sheet_.Part(SymbolOf(r2), r2, {near, r2_middle}, 0, 1, {near + kFieldGap, r2_middle});
        sheet_.Part(SymbolOf(d2), d2, {near, d2_middle}, 180, 1, {near + kFieldGap, d2_middle});
        sheet_.Wire({near, dis.y}, {near, r2_middle - kPartHalf});
        sheet_.Wire({near, r2_middle + kPartHalf}, {near, d2_middle - kPartHalf});
        sheet_.Wire({near, d2_middle + kPartHalf}, {near, thr.y});
        sheet_.Path({{far, dis.y}, {near, dis.y}, dis});
        sheet_.Path({{far, thr.y}, {near, thr.y}, {joint, thr.y}});
        trigger_on_threshold();
        break;
      }
      default:  // the one-shot: pins 6 and 7 on C1, the trigger from the connector
        supply(near);
        Column("R1", near, top, dis.y, -1);
        sheet_.Wire({near, dis.y}, {near, thr.y});
        Column("C1", near, thr.y, bottom, -1);
        ground(near);
        sheet_.Wire({near, dis.y}, dis);
        sheet_.Wire({near, thr.y}, thr);
        sheet_.Wire(trig, {trig.x - 7620, trig.y});
        sheet_.AddLabel("TRIG", {trig.x - 7620, trig.y}, true);
        break;
    }
  }

  // The control capacitor below pin 5; the output along to the connector, whose other pins take
  // the supply, the trigger and ground.
  void RightSide(const HandOffInput& in, const TimerPinNumbers& n) {
    const Pt ctrl = PinPoint(sym_.timer, n.ctrl, kTimerAt, 0);
    const Pt out = PinPoint(sym_.timer, n.out, kTimerAt, 0);
    const int x_c2 = ctrl.x + 7620;
    const int bottom = kTimerAt.y + 22860;
    sheet_.Wire(ctrl, {x_c2, ctrl.y});
    Column("C2", x_c2, ctrl.y, bottom, 1);
    sheet_.Power(sym_.gnd, {x_c2, bottom});

    const Pt j1{kTimerAt.x + 45720, out.y};
    const BoardPart& conn = PartOf("J1");
    sheet_.Part(sym_.connector, conn, j1, 0, 1, {j1.x + kFieldGap, j1.y});
    const Pt label{out.x + 7620, out.y};
    const std::vector<std::string> names = ConnectorPins(in.mode);
    for (std::size_t i = 0; i < names.size(); ++i) {
      const Pt tip = PinPoint(sym_.connector, std::to_string(i + 1), j1, 0);
      const Pt end{tip.x - 7620, tip.y};
      const Pt flag{tip.x - 2540, tip.y};
      if (names[i] == "OUT") {
        sheet_.Path({out, label, tip});
        sheet_.AddLabel("OUT", label, false);
      } else if (names[i] == "TRIG") {
        sheet_.Wire(tip, end);
        sheet_.AddLabel("TRIG", end, true);
      } else {
        const bool supply = names[i] == "VCC";
        sheet_.Path({tip, flag, end});
        sheet_.Power(sym_.flag, flag, supply ? 0 : 180);
        sheet_.Power(supply ? sym_.vcc : sym_.gnd, end);
      }
    }
  }

 private:
  Sheet& sheet_;
  const Symbols& sym_;
  const std::vector<BoardPart>& parts_;
};

}  // namespace

std::string KiCadSchematic(const HandOffInput& in) {
  Symbols symbols;
  symbols.timer = Timer(in.timer_kind != 0);
  symbols.connector = Connector(ConnectorPins(in.mode));
  const std::vector<BoardPart> parts = BoardPartsOf(in);
  Sheet sheet(SeedOf(in));
  sheet.SetRoot();
  Circuit circuit(sheet, symbols, parts);
  const TimerPinNumbers& pins =
      in.timer_kind == 0 ? k555Pins : k556Pins[in.timer_kind == 3 ? 1 : 0];
  circuit.Timer(in);
  circuit.TimingNetwork(in, pins);
  circuit.RightSide(in, pins);
  return sheet.Text(in);
}

}  // namespace t555::report
