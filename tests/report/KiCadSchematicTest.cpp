// Every schematic the tool writes, read back: each pin meets a wire, a junction or a no-connect
// flag, no wire ends in the air, the nets are those of the SPICE deck of the same design, no two
// texts overlap, no wire crosses another or runs through a symbol.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <numeric>
#include <set>
#include <sstream>

#include "report/DesignCommand.h"
#include "report/HandOff.h"
#include "report/KiCadSchematic.h"
#include "report/SchematicReader.h"
#include "sim/Netlist.h"

namespace t555::report::test {

// The designs of the tests: every mode with its request, each drawn with a 555 and with either
// half of a 556, with the design's values and with the nearest E24 pair, through-hole and SMD.
struct Variant {
  int mode;
  const char* first;   // --frequency, or --pulse in mode 4
  const char* second;  // --duty, or empty
  int timer_kind;
  bool standard;
  FootprintStyle style;

  std::string Name() const {
    return "mode " + std::to_string(mode) + " (" + first +
           (*second ? std::string(", ") + second : "") + "), timer " + std::to_string(timer_kind) +
           (standard ? ", E24" : "") + (style == FootprintStyle::SurfaceMount ? ", smd" : ", tht");
  }
};

void PrintTo(const Variant& v, std::ostream* os) {
  *os << v.Name();
}

struct Written {
  HandOffInput input;
  sim::SimRequest request;
  std::string text;
};

// The requests: a film C1 in each mode, a ceramic one (a fast astable) and an electrolytic one (a
// long pulse).
struct Request {
  int mode;
  const char* first;
  const char* second;
};
constexpr Request kRequests[] = {
    {1, "1000", "75"}, {2, "1000", ""},     {3, "1000", "25"},
    {4, "1", ""},      {1, "200000", "60"}, {4, "100", ""},
};

std::vector<Variant> AllVariants() {
  std::vector<Variant> variants;
  for (const Request& r : kRequests) {
    for (int kind : {0, 2, 3}) {
      for (bool standard : {false, true}) {
        for (FootprintStyle style : {FootprintStyle::ThroughHole, FootprintStyle::SurfaceMount}) {
          variants.push_back({r.mode, r.first, r.second, kind, standard, style});
        }
      }
    }
  }
  return variants;
}

Written Write(const Variant& v) {
  cli::DesignOptions options;
  options.mode = v.mode;
  if (v.mode == 4) {
    options.pulse = v.first;
  } else {
    options.frequency = v.first;
    if (*v.second) options.duty = v.second;
  }
  const cli::DesignResult design = cli::CalculateDesign(options);
  EXPECT_TRUE(design.run.ok()) << design.run.error;
  sim::SimRequest request =
      sim::RequestFromDesign(design.state, sim::TimerModel::Bipolar, sim::kDefaultSupply);
  if (v.standard) {
    for (const cli::StandardChoice& choice : design.report.standard) {
      if (choice.series != Series::E24) continue;
      request.r1 = choice.r1;
      if (choice.r2) request.r2 = *choice.r2;
    }
  }
  cli::HandOffArgs args;
  args.timer_kind = v.timer_kind;
  args.footprints = v.style;
  Written w;
  w.input = cli::HandOffOf(design, request, args, 5.0, 10.0, "");
  w.input.date = "2027-01-02";
  w.request = request;
  w.text = KiCadSchematic(w.input);
  return w;
}

// ---- nets ---------------------------------------------------------------------------------------

class UnionFind {
 public:
  int Add() {
    parent_.push_back(static_cast<int>(parent_.size()));
    return parent_.back();
  }
  int Find(int i) { return parent_[i] == i ? i : parent_[i] = Find(parent_[i]); }
  void Join(int a, int b) { parent_[Find(a)] = Find(b); }

 private:
  std::vector<int> parent_;
};

// The data sheets' pin functions, named as the deck's subcircuit names its pins.
std::map<std::string, std::string> TimerFunctions(int timer_kind) {
  if (timer_kind == 0) {
    return {{"1", "gnd"},  {"2", "trig"}, {"3", "out"}, {"4", "rst"},
            {"5", "ctrl"}, {"6", "thr"},  {"7", "dis"}, {"8", "vcc"}};
  }
  if (timer_kind == 2) {
    return {{"7", "gnd"},  {"6", "trig"}, {"5", "out"}, {"4", "rst"},
            {"3", "ctrl"}, {"2", "thr"},  {"1", "dis"}, {"14", "vcc"}};
  }
  return {{"7", "gnd"},   {"8", "trig"}, {"9", "out"},  {"10", "rst"},
          {"11", "ctrl"}, {"12", "thr"}, {"13", "dis"}, {"14", "vcc"}};
}

// A net as the parts on it: "IC1.thr", "D1.A", "J1.OUT" where the terminals differ, "R1" where
// they do not (a resistor or a capacitor turns either way).
using Signature = std::vector<std::string>;

struct SchematicNets {
  std::set<Signature> nets;
  std::map<std::string, int> net_of;     // "IC1:<pin number>" of the unused half -> net
  std::map<std::string, int> power_net;  // "VCC", "GND" -> net
};

SchematicNets NetsOf(const Schematic& sch, int timer_kind) {
  UnionFind uf;
  std::map<P, int> at;
  const auto node = [&](P p) {
    auto it = at.find(p);
    if (it == at.end()) it = at.emplace(p, uf.Add()).first;
    return it->second;
  };
  for (const auto& [a, b] : sch.wires) uf.Join(node(a), node(b));
  std::map<std::string, int> named;
  const auto name = [&](const std::string& text, int n) {
    const auto [it, fresh] = named.emplace(text, n);
    if (!fresh) uf.Join(it->second, n);
  };
  for (const Label& l : sch.labels) name("label " + l.text, node(l.at));
  const std::vector<PlacedPin> pins = sch.Pins();
  const auto used_unit = timer_kind == 3 ? 2 : 1;
  for (const PlacedPin& p : pins) {
    const int n = node(p.at);
    if (sch.lib_symbols.at(p.instance->lib_id).power && p.pin->type == "power_in") {
      name("power " + p.instance->properties.at("Value"), n);
    }
  }
  const auto functions = TimerFunctions(timer_kind);
  std::map<int, Signature> by_net;
  SchematicNets result;
  for (const PlacedPin& p : pins) {
    const Instance& in = *p.instance;
    const std::string& ref = in.properties.at("Reference");
    if (ref.starts_with("#")) continue;
    const int n = uf.Find(node(p.at));
    std::string terminal;
    if (ref == "IC1") {
      if (in.unit != used_unit) {  // the other half of a 556
        if (p.pin->unit != 0) result.net_of["IC1:" + p.pin->number] = n;
        continue;  // its supply pins are counted with the used half
      }
      terminal = "IC1." + functions.at(p.pin->number);
    } else if (ref.starts_with("D")) {
      terminal = ref + "." + p.pin->name;
    } else if (ref.starts_with("J")) {
      terminal = ref + "." + p.pin->name;
    } else {
      terminal = ref;
    }
    by_net[n].push_back(terminal);
  }
  for (auto& [n, signature] : by_net) {
    std::sort(signature.begin(), signature.end());
    result.nets.insert(signature);
  }
  for (const auto& [text, n] : named) {
    if (text.starts_with("power ")) result.power_net[text.substr(6)] = uf.Find(n);
  }
  return result;
}

// The deck's nets the same way: the timer's pins, R1, R2, C1, C2 and the diodes; the supply
// source, the load and the trigger source stand where the connector's pins are.
std::set<Signature> NetsOf(const std::string& deck) {
  std::map<std::string, Signature> nets;
  std::istringstream lines(deck);
  std::string line;
  bool in_subcircuit = false;
  const char* timer_pins[] = {"gnd", "trig", "out", "rst", "ctrl", "thr", "dis", "vcc"};
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty() || w[0][0] == '*' || w[0][0] == '.') {
      if (!w.empty() && w[0] == ".subckt") in_subcircuit = true;
      if (!w.empty() && w[0] == ".ends") in_subcircuit = false;
      continue;
    }
    if (in_subcircuit) continue;
    const std::string& name = w[0];
    if (name == "X1") {
      for (int i = 0; i < 8; ++i) nets[w[i + 1]].push_back(std::string("IC1.") + timer_pins[i]);
    } else if (name == "R1" || name == "R2" || name == "C1" || name == "C2") {
      nets[w[1]].push_back(name);
      nets[w[2]].push_back(name);
    } else if (name == "D1" || name == "D2") {
      nets[w[1]].push_back(name + ".A");
      nets[w[2]].push_back(name + ".K");
    } else if (name == "Vcc") {
      nets[w[1]].push_back("J1.VCC");
      nets[w[2]].push_back("J1.GND");
    } else if (name == "Rload") {
      nets[w[1]].push_back("J1.OUT");
    } else if (name == "Vi") {
      nets[w[1]].push_back("J1.TRIG");
    }
  }
  std::set<Signature> result;
  for (auto& [node, signature] : nets) {
    std::sort(signature.begin(), signature.end());
    result.insert(signature);
  }
  return result;
}

std::string Describe(const std::set<Signature>& nets) {
  std::string text;
  for (const Signature& s : nets) {
    text += "{";
    for (const std::string& t : s) text += t + " ";
    text += "} ";
  }
  return text;
}

// ---- geometry -----------------------------------------------------------------------------------

bool Overlap(const Box& a, const Box& b) {
  return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

// Whether the segment runs through the box's inside (touching its edge does not count).
bool Crosses(P a, P b, const Box& box) {
  const Box seg{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  if (a.x == b.x) return a.x > box.x1 && a.x < box.x2 && seg.y1 < box.y2 && seg.y2 > box.y1;
  if (a.y == b.y) return a.y > box.y1 && a.y < box.y2 && seg.x1 < box.x2 && seg.x2 > box.x1;
  return true;  // a slanted wire counts as crossing: the writer draws none
}

// Two wires cross or run over each other anywhere but at a shared end.
bool WiresClash(std::pair<P, P> u, std::pair<P, P> v) {
  const auto box = [](std::pair<P, P> s) {
    return Box{std::min(s.first.x, s.second.x), std::min(s.first.y, s.second.y),
               std::max(s.first.x, s.second.x), std::max(s.first.y, s.second.y)};
  };
  const Box a = box(u), b = box(v);
  const bool touch = a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
  if (!touch) return false;
  // Touching only at a shared end is a joint.
  for (P p : {u.first, u.second}) {
    for (P q : {v.first, v.second}) {
      if (p == q) {
        const bool collinear = (a.x1 == a.x2) == (b.x1 == b.x2);
        if (!collinear) return false;
        // End to end along one line: they share that point only.
        const long overlap = a.x1 == a.x2 ? std::min(a.y2, b.y2) - std::max(a.y1, b.y1)
                                          : std::min(a.x2, b.x2) - std::max(a.x1, b.x1);
        return overlap > 0;
      }
    }
  }
  return true;
}

class KiCadSchematicTest : public ::testing::TestWithParam<Variant> {};

TEST_P(KiCadSchematicTest, ReadsBackWithTheDecksNetsAndACleanDrawing) {
  const Variant v = GetParam();
  const Written w = Write(v);
  std::string error;
  const std::optional<Schematic> read = ReadSchematic(w.text, error);
  ASSERT_TRUE(read) << error;
  const Schematic& sch = *read;
  EXPECT_EQ(sch.version, "20211123");
  EXPECT_EQ(sch.generator, "timer555");
  EXPECT_EQ(sch.paper, "A4");
  EXPECT_EQ(sch.title_block.at("title"), w.input.caption);
  EXPECT_EQ(sch.title_block.at("date"), "2027-01-02");
  EXPECT_EQ(sch.title_block.at("comment 1"), w.input.request);
  EXPECT_NE(sch.title_block.at("comment 2").find("Timer555 " + w.input.tool_version),
            std::string::npos);

  // Every symbol it uses is embedded, under the tool's library.
  for (const Instance& in : sch.instances) {
    EXPECT_TRUE(sch.lib_symbols.count(in.lib_id)) << in.lib_id;
    EXPECT_TRUE(in.lib_id.starts_with("timer555:")) << in.lib_id;
  }

  std::map<P, int> wire_ends;
  for (const auto& [a, b] : sch.wires) {
    ++wire_ends[a];
    ++wire_ends[b];
  }
  const std::set<P> junctions(sch.junctions.begin(), sch.junctions.end());
  const std::set<P> flags(sch.no_connects.begin(), sch.no_connects.end());
  std::set<P> pin_points, label_points;
  for (const Label& l : sch.labels) label_points.insert(l.at);
  for (const PlacedPin& p : sch.Pins()) {
    pin_points.insert(p.at);
    EXPECT_TRUE(wire_ends.count(p.at) || junctions.count(p.at) || flags.count(p.at))
        << p.instance->properties.at("Reference") << " pin " << p.pin->number << " is open";
  }
  for (const auto& [end, count] : wire_ends) {
    EXPECT_TRUE(count >= 2 || pin_points.count(end) || label_points.count(end))
        << "a wire ends in the air at " << end.x << ", " << end.y;
  }
  for (P flag : flags) EXPECT_FALSE(wire_ends.count(flag)) << "a wired pin carries a flag";

  const SchematicNets nets = NetsOf(sch, v.timer_kind);
  EXPECT_EQ(nets.nets, NetsOf(sim::BuildNetlist(w.request)))
      << "schematic: " << Describe(nets.nets)
      << "\ndeck: " << Describe(NetsOf(sim::BuildNetlist(w.request)));
  if (v.timer_kind != 0) {
    // The other half: held in reset, trigger high, threshold low, the rest open.
    const auto pins = TimerFunctions(v.timer_kind == 2 ? 3 : 2);
    const auto net = [&](const char* function) {
      for (const auto& [number, f] : pins) {
        if (f == function) return nets.net_of.at("IC1:" + number);
      }
      return -1;
    };
    EXPECT_EQ(net("rst"), nets.power_net.at("GND"));
    EXPECT_EQ(net("thr"), nets.power_net.at("GND"));
    EXPECT_EQ(net("trig"), nets.power_net.at("VCC"));
    EXPECT_EQ(flags.size(), 3u);
  }

  std::vector<Text> texts = sch.label_texts;
  for (const Instance& in : sch.instances)
    texts.insert(texts.end(), in.texts.begin(), in.texts.end());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      EXPECT_FALSE(Overlap(texts[i].box, texts[j].box))
          << texts[i].owner << " '" << texts[i].text << "' and " << texts[j].owner << " '"
          << texts[j].text << "'";
    }
    for (const Instance& in : sch.instances) {
      const auto body = sch.Body(in);
      EXPECT_FALSE(body && Overlap(texts[i].box, *body))
          << "'" << texts[i].text << "' on " << in.properties.at("Reference");
    }
  }
  for (std::size_t i = 0; i < sch.wires.size(); ++i) {
    const auto& [a, b] = sch.wires[i];
    for (const Instance& in : sch.instances) {
      const auto body = sch.Body(in);
      EXPECT_FALSE(body && Crosses(a, b, *body))
          << "a wire runs through " << in.properties.at("Reference");
    }
    for (std::size_t j = i + 1; j < sch.wires.size(); ++j) {
      EXPECT_FALSE(WiresClash(sch.wires[i], sch.wires[j]))
          << "wires cross at " << a.x << ", " << a.y;
    }
  }
  // Everything lies on the sheet, clear of the title block in its lower right corner.
  for (const PlacedPin& p : sch.Pins()) {
    EXPECT_TRUE(p.at.x > 10000 && p.at.x < 287000 && p.at.y > 10000 && p.at.y < 165000);
  }
}

// Each part carries its reference, value, footprint, description and tolerance.
TEST_P(KiCadSchematicTest, PartsCarryTheirValuesFootprintsAndDescriptions) {
  const Written w = Write(GetParam());
  std::string error;
  const auto sch = ReadSchematic(w.text, error);
  ASSERT_TRUE(sch) << error;
  std::map<std::string, const Instance*> by_ref;
  for (const Instance& in : sch->instances) {
    const std::string& ref = in.properties.at("Reference");
    if (!ref.starts_with("#")) by_ref[ref] = &in;
    EXPECT_FALSE(ref.empty());
  }
  for (const BoardPart& part : BoardPartsOf(w.input)) {
    ASSERT_TRUE(by_ref.count(part.reference)) << part.reference;
    const auto& props = by_ref[part.reference]->properties;
    EXPECT_EQ(props.at("Value"), part.value);
    EXPECT_EQ(props.at("Footprint"), part.footprint);
    if (part.kind != PartKind::Connector) {
      EXPECT_FALSE(props.at("Description").empty()) << part.reference;
    }
    if (part.kind == PartKind::Resistor || part.kind == PartKind::Capacitor ||
        part.kind == PartKind::PolarizedCapacitor) {
      EXPECT_EQ(props.at("Tolerance"), part.reference.starts_with("R") ? "5 %" : "10 %");
    }
  }
  // The parts list's references, and the connector.
  std::set<std::string> expected{"IC1", "R1", "C1", "C2", "J1"};
  if (w.input.mode != 4) expected.insert("R2");
  if (w.input.mode == 3) expected.insert({"D1", "D2"});
  std::set<std::string> got;
  for (const auto& [ref, in] : by_ref) got.insert(ref);
  EXPECT_EQ(got, expected);
  // symbol_instances names every symbol as its Reference field does.
  EXPECT_EQ(sch->instance_references.size(), sch->instances.size());
}

INSTANTIATE_TEST_SUITE_P(EveryDesign, KiCadSchematicTest, ::testing::ValuesIn(AllVariants()),
                         [](const ::testing::TestParamInfo<Variant>& info) {
                           return "v" + std::to_string(info.index);
                         });

TEST(KiCadValuesTest, KiCadNotation) {
  // clang-format off
  const struct { double value; bool ohms; const char* text; } cases[] = {
      {3000, true, "3k"}, {9100, true, "9.1k"}, {470, true, "470"}, {1e6, true, "1M"},
      {7214.3, true, "7.214k"}, {100e-9, false, "100n"}, {10e-9, false, "10n"},
      {4.7e-6, false, "4.7u"}, {47e-12, false, "47p"}, {2200e-6, false, "2200u"},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(c.ohms ? KiCadResistance(c.value) : KiCadCapacitance(c.value), c.text) << c.text;
  }
}

TEST(KiCadSchematicTimeTest, WritingOneTakesWellUnderFiftyMilliseconds) {
  const Written w = Write({3, "1000", "25", 3, false, FootprintStyle::ThroughHole});
  constexpr int kRuns = 20;
  const auto start = std::chrono::steady_clock::now();
  std::size_t size = 0;
  for (int i = 0; i < kRuns; ++i) size += KiCadSchematic(w.input).size();
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
      kRuns;
  EXPECT_GT(size, 0u);
  EXPECT_LT(ms, 50.0);
  RecordProperty("milliseconds", std::to_string(ms));
}

}  // namespace t555::report::test
