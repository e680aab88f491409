#include "report/SchematicReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace t555::report::test {
namespace {

const std::string kNothing;

class Parser {
 public:
  explicit Parser(const std::string& text) : text_(text) {}

  std::optional<SExpr> Parse(std::string& error) {
    Skip();
    std::optional<SExpr> e = Next(error);
    Skip();
    if (e && pos_ != text_.size()) {
      error = "text after the last list at " + std::to_string(pos_);
      return std::nullopt;
    }
    return e;
  }

 private:
  void Skip() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }

  std::optional<SExpr> Next(std::string& error) {
    if (pos_ >= text_.size()) {
      error = "unexpected end";
      return std::nullopt;
    }
    SExpr e;
    const char c = text_[pos_];
    if (c == '(') {
      ++pos_;
      for (;;) {
        Skip();
        if (pos_ >= text_.size()) {
          error = "unclosed list";
          return std::nullopt;
        }
        if (text_[pos_] == ')') {
          ++pos_;
          return e;
        }
        std::optional<SExpr> item = Next(error);
        if (!item) return std::nullopt;
        e.items.push_back(std::move(*item));
      }
    }
    if (c == ')') {
      error = "unexpected ) at " + std::to_string(pos_);
      return std::nullopt;
    }
    if (c == '"') {
      ++pos_;
      e.quoted = true;
      while (pos_ < text_.size() && text_[pos_] != '"') {
        if (text_[pos_] == '\\' && pos_ + 1 < text_.size()) ++pos_;
        e.atom += text_[pos_++];
      }
      if (pos_ >= text_.size()) {
        error = "unclosed string";
        return std::nullopt;
      }
      ++pos_;
      return e;
    }
    while (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_])) &&
           text_[pos_] != '(' && text_[pos_] != ')') {
      e.atom += text_[pos_++];
    }
    return e;
  }

  const std::string& text_;
  std::size_t pos_ = 0;
};

long Micrometres(const SExpr& e) {
  return std::lround(std::strtod(e.atom.c_str(), nullptr) * 1000.0);
}

// "(at x y [angle])" as a point and an angle.
P AtOf(const SExpr& list, int* angle = nullptr) {
  const SExpr* at = list.Find("at");
  if (!at || at->items.size() < 3) return {};
  if (angle) *angle = at->items.size() > 3 ? std::atoi(at->items[3].atom.c_str()) : 0;
  return {Micrometres(at->items[1]), Micrometres(at->items[2])};
}

std::string AtomAfterHead(const SExpr& list, std::size_t i = 1) {
  return list.items.size() > i ? list.items[i].atom : std::string();
}

void Grow(Box& box, bool& started, long x, long y) {
  if (!started) {
    box = {x, y, x, y};
    started = true;
    return;
  }
  box.x1 = std::min(box.x1, x);
  box.y1 = std::min(box.y1, y);
  box.x2 = std::max(box.x2, x);
  box.y2 = std::max(box.y2, y);
}

// A visible text's box: a character as wide as the font is high (KiCad's are narrower), the
// justification as written, read the other way round in a symbol turned over.
std::optional<Box> TextBox(const std::string& text, P at, const SExpr& effects_parent,
                           bool turned = false) {
  const SExpr* effects = effects_parent.Find("effects");
  if (!effects || effects->HasAtom("hide") || text.empty()) return std::nullopt;
  long size = 1270;
  if (const SExpr* font = effects->Find("font")) {
    if (const SExpr* s = font->Find("size"); s && s->items.size() > 1) {
      size = Micrometres(s->items[1]);
    }
  }
  const long width = size * static_cast<long>(text.size());
  const SExpr* justify = effects->Find("justify");
  const bool left = justify && justify->HasAtom(turned ? "right" : "left");
  const bool right = justify && justify->HasAtom(turned ? "left" : "right");
  const bool bottom = justify && justify->HasAtom("bottom");
  Box b;
  b.x1 = left ? at.x : right ? at.x - width : at.x - width / 2;
  b.x2 = b.x1 + width;
  b.y1 = bottom ? at.y - size - size / 4 : at.y - size / 2;
  b.y2 = bottom ? at.y - size / 4 : at.y + size / 2;
  return b;
}

void ReadLibSymbol(const SExpr& s, LibSymbolInfo& info) {
  info.power = s.Find("power") != nullptr;
  for (const SExpr* unit : s.FindAll("symbol")) {
    // "NAME_UNIT_STYLE"
    const std::string& name = unit->items[1].atom;
    const auto last = name.rfind('_');
    const auto before = name.rfind('_', last - 1);
    const int unit_number = std::atoi(name.substr(before + 1, last - before - 1).c_str());
    bool started = info.has_body[unit_number];
    Box& box = info.bodies[unit_number];
    for (const SExpr& g : unit->items) {
      if (!g.IsList() || g.items.empty()) continue;
      if (g.Head() == "rectangle") {
        for (const char* corner : {"start", "end"}) {
          const SExpr* c = g.Find(corner);
          Grow(box, started, Micrometres(c->items[1]), Micrometres(c->items[2]));
        }
      } else if (g.Head() == "polyline") {
        for (const SExpr* xy : g.Find("pts")->FindAll("xy")) {
          Grow(box, started, Micrometres(xy->items[1]), Micrometres(xy->items[2]));
        }
      } else if (g.Head() == "pin") {
        LibPinInfo pin;
        pin.type = AtomAfterHead(g);
        const P at = AtOf(g);
        pin.x = at.x;
        pin.y = at.y;
        pin.unit = unit_number;
        pin.hidden = g.HasAtom("hide");
        pin.name = AtomAfterHead(*g.Find("name"));
        pin.number = AtomAfterHead(*g.Find("number"));
        info.pins.push_back(pin);
      }
    }
    info.has_body[unit_number] = started;
  }
}

void ReadInstance(const SExpr& s, Schematic& sch) {
  Instance in;
  in.lib_id = AtomAfterHead(*s.Find("lib_id"));
  in.at = AtOf(s, &in.rotation);
  if (const SExpr* unit = s.Find("unit")) in.unit = std::atoi(AtomAfterHead(*unit).c_str());
  in.mirrored = s.Find("mirror") != nullptr;
  for (const SExpr* prop : s.FindAll("property")) {
    const std::string& key = prop->items[1].atom;
    const std::string& value = prop->items[2].atom;
    in.properties[key] = value;
  }
  for (const SExpr* prop : s.FindAll("property")) {
    if (const auto box = TextBox(prop->items[2].atom, AtOf(*prop), *prop, in.rotation == 180)) {
      in.texts.push_back({prop->items[2].atom, *box, in.properties["Reference"]});
    }
  }
  sch.instances.push_back(std::move(in));
}

}  // namespace

const std::string& SExpr::Head() const {
  return IsList() && !items.empty() ? items[0].atom : kNothing;
}

const SExpr* SExpr::Find(const std::string& head) const {
  for (const SExpr& e : items) {
    if (e.IsList() && e.Head() == head) return &e;
  }
  return nullptr;
}

std::vector<const SExpr*> SExpr::FindAll(const std::string& head) const {
  std::vector<const SExpr*> found;
  for (const SExpr& e : items) {
    if (e.IsList() && e.Head() == head) found.push_back(&e);
  }
  return found;
}

bool SExpr::HasAtom(const std::string& word) const {
  for (std::size_t i = 1; i < items.size(); ++i) {
    if (!items[i].quoted && items[i].atom == word) return true;
  }
  return false;
}

std::optional<SExpr> ParseSExpr(const std::string& text, std::string& error) {
  return Parser(text).Parse(error);
}

P ToSheet(const Instance& in, long x, long y) {
  // The symbol's own y grows upwards; KiCad turns a symbol counter-clockwise on the sheet.
  long sx = x, sy = -y;
  switch (((in.rotation % 360) + 360) % 360) {
    case 90:
      std::tie(sx, sy) = std::pair(sy, -sx);
      break;
    case 180:
      sx = -sx;
      sy = -sy;
      break;
    case 270:
      std::tie(sx, sy) = std::pair(-sy, sx);
      break;
    default:
      break;
  }
  return {in.at.x + sx, in.at.y + sy};
}

std::vector<PlacedPin> Schematic::Pins() const {
  std::vector<PlacedPin> pins;
  for (const Instance& in : instances) {
    const auto lib = lib_symbols.find(in.lib_id);
    if (lib == lib_symbols.end()) continue;
    for (const LibPinInfo& pin : lib->second.pins) {
      if (pin.unit != 0 && pin.unit != in.unit) continue;
      pins.push_back({&in, &pin, ToSheet(in, pin.x, pin.y)});
    }
  }
  return pins;
}

std::optional<Box> Schematic::Body(const Instance& in) const {
  const auto lib = lib_symbols.find(in.lib_id);
  if (lib == lib_symbols.end()) return std::nullopt;
  bool started = false;
  Box box;
  for (const auto& [unit, body] : lib->second.bodies) {
    if ((unit != 0 && unit != in.unit) || !lib->second.has_body.at(unit)) continue;
    for (const P& corner : {ToSheet(in, body.x1, body.y1), ToSheet(in, body.x2, body.y2)}) {
      Grow(box, started, corner.x, corner.y);
    }
  }
  if (!started) return std::nullopt;
  return box;
}

std::optional<Schematic> ReadSchematic(const std::string& text, std::string& error) {
  const std::optional<SExpr> root = ParseSExpr(text, error);
  if (!root) return std::nullopt;
  if (root->Head() != "kicad_sch") {
    error = "not a kicad_sch file";
    return std::nullopt;
  }
  Schematic sch;
  sch.version = AtomAfterHead(*root->Find("version"));
  sch.generator = AtomAfterHead(*root->Find("generator"));
  if (const SExpr* paper = root->Find("paper")) sch.paper = AtomAfterHead(*paper);
  if (const SExpr* tb = root->Find("title_block")) {
    for (const SExpr& e : tb->items) {
      if (!e.IsList()) continue;
      if (e.Head() == "comment") {
        sch.title_block["comment " + AtomAfterHead(e)] = AtomAfterHead(e, 2);
      } else {
        sch.title_block[e.Head()] = AtomAfterHead(e);
      }
    }
  }
  if (const SExpr* libs = root->Find("lib_symbols")) {
    for (const SExpr* s : libs->FindAll("symbol"))
      ReadLibSymbol(*s, sch.lib_symbols[s->items[1].atom]);
  }
  for (const SExpr* s : root->FindAll("symbol")) ReadInstance(*s, sch);
  for (const SExpr* w : root->FindAll("wire")) {
    const auto xys = w->Find("pts")->FindAll("xy");
    sch.wires.push_back({{Micrometres(xys[0]->items[1]), Micrometres(xys[0]->items[2])},
                         {Micrometres(xys[1]->items[1]), Micrometres(xys[1]->items[2])}});
  }
  for (const SExpr* j : root->FindAll("junction")) sch.junctions.push_back(AtOf(*j));
  for (const SExpr* n : root->FindAll("no_connect")) sch.no_connects.push_back(AtOf(*n));
  for (const SExpr* l : root->FindAll("label")) {
    const std::string& name = l->items[1].atom;
    sch.labels.push_back({name, AtOf(*l)});
    if (const auto box = TextBox(name, AtOf(*l), *l))
      sch.label_texts.push_back({name, *box, "label"});
  }
  if (const SExpr* si = root->Find("symbol_instances")) {
    for (const SExpr* path : si->FindAll("path")) {
      sch.instance_references[path->items[1].atom] = AtomAfterHead(*path->Find("reference"));
    }
  }
  return sch;
}

}  // namespace t555::report::test
