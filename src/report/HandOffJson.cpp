#include "report/HandOffJson.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <utility>

#include "core/NumberChars.h"

namespace t555::report {
namespace {

// The files a job names, by their names in the JSON.
struct FileName {
  bool schematic;
  BomFormat bom;
  const char* name;
};
constexpr FileName kFiles[] = {{true, BomFormat::Parts, "schematic"},
                               {false, BomFormat::Parts, "parts"},
                               {false, BomFormat::KiCad, "kicad"},
                               {false, BomFormat::Jlcpcb, "jlcpcb"}};

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      out += escape;
    } else {
      out += c;
    }
  }
  return out + '"';
}

// Seventeen significant digits read back to the same double, whatever the locale; JSON has no
// infinity or NaN, which become null.
std::string Number(double value) {
  return std::isfinite(value) ? GeneralText(value, 17) : "null";
}

// Writes one object's members in order.
class Members {
 public:
  Members& Add(std::string_view name, const std::string& json) {
    text_ += (text_.empty() ? "{" : ",") + Quoted(name) + ":" + json;
    return *this;
  }
  Members& Text(std::string_view name, std::string_view value) { return Add(name, Quoted(value)); }
  std::string Done() const { return text_.empty() ? "{}" : text_ + "}"; }

 private:
  std::string text_;
};

// The members of each kind, by name, as the writer and the reader take them.
template <class T, class Member>
struct Field {
  const char* name;
  Member T::*member;
};
constexpr Field<sim::PartsListEntry, std::string> kEntryTexts[] = {
    {"designator", &sim::PartsListEntry::designator},   {"value", &sim::PartsListEntry::value},
    {"tolerance", &sim::PartsListEntry::tolerance},     {"series", &sim::PartsListEntry::series},
    {"description", &sim::PartsListEntry::description}, {"note", &sim::PartsListEntry::note}};
constexpr Field<HandOffInput, int> kInputWholes[] = {{"mode", &HandOffInput::mode},
                                                     {"timer_kind", &HandOffInput::timer_kind}};
constexpr Field<HandOffInput, double> kInputValues[] = {
    {"r1", &HandOffInput::r1}, {"r2", &HandOffInput::r2}, {"c1", &HandOffInput::c1}};
constexpr Field<HandOffInput, std::string> kInputTexts[] = {
    {"caption", &HandOffInput::caption},
    {"request", &HandOffInput::request},
    {"tool_version", &HandOffInput::tool_version},
    {"date", &HandOffInput::date},
    {"timer_part_number", &HandOffInput::timer_part_number}};

std::string EntryJson(const sim::PartsListEntry& e) {
  Members members;
  for (const auto& f : kEntryTexts) members.Text(f.name, e.*f.member);
  return members.Add("power", e.power ? Number(*e.power) : "null").Done();
}

std::string InputJson(const HandOffInput& in) {
  Members members;
  for (const auto& f : kInputWholes) members.Add(f.name, std::to_string(in.*f.member));
  for (const auto& f : kInputValues) members.Add(f.name, Number(in.*f.member));
  for (const auto& f : kInputTexts) members.Text(f.name, in.*f.member);
  std::string parts = "[";
  for (const sim::PartsListEntry& e : in.parts) {
    parts += (parts.size() > 1 ? "," : "") + EntryJson(e);
  }
  return members.Add("parts", parts + "]")
      .Text("footprints", in.footprints == FootprintStyle::SurfaceMount ? "smd" : "tht")
      .Done();
}

// Reads the members of one object, keeping the first fault's sentence.
class Reader {
 public:
  Reader(const nlohmann::json& object, std::string where, std::string& error)
      : object_(object), where_(std::move(where)), error_(error) {}

  const nlohmann::json* Member(const char* name, bool (nlohmann::json::*is)() const noexcept,
                               const char* kind, bool nullable = false) {
    if (!error_.empty()) return nullptr;
    const auto found = object_.find(name);
    if (found != object_.end() && nullable && found->is_null()) return &*found;
    if (found == object_.end() || !((*found).*is)()) {
      error_ = "The hand-off job's " + where_ + "\"" + name + "\" must be " + kind + ".";
      return nullptr;
    }
    return &*found;
  }
  std::string Text(const char* name) {
    const nlohmann::json* m = Member(name, &nlohmann::json::is_string, "a text");
    return m ? m->get<std::string>() : std::string();
  }
  int Whole(const char* name) {
    const nlohmann::json* m = Member(name, &nlohmann::json::is_number_integer, "a whole number");
    if (!m) return 0;
    const std::int64_t value = m->get<std::int64_t>();
    if (value < -1000 || value > 1000) {
      error_ = "The hand-off job's " + where_ + "\"" + name + "\" is out of range.";
      return 0;
    }
    return static_cast<int>(value);
  }
  // A number, or null for one that was not finite.
  std::optional<double> Real(const char* name) {
    const nlohmann::json* m = Member(name, &nlohmann::json::is_number, "a number or null", true);
    if (!m || m->is_null()) return std::nullopt;
    return m->get<double>();
  }
  double RealOrNaN(const char* name) { return Real(name).value_or(std::nan("")); }

 private:
  const nlohmann::json& object_;
  std::string where_;
  std::string& error_;
};

sim::PartsListEntry EntryOf(const nlohmann::json& json, std::size_t index, std::string& error) {
  Reader r(json, "part " + std::to_string(index + 1) + "'s ", error);
  sim::PartsListEntry e;
  for (const auto& f : kEntryTexts) e.*f.member = r.Text(f.name);
  e.power = r.Real("power");
  return e;
}

HandOffInput InputOf(const nlohmann::json& json, std::string& error) {
  Reader r(json, "input's ", error);
  HandOffInput in;
  for (const auto& f : kInputWholes) in.*f.member = r.Whole(f.name);
  for (const auto& f : kInputValues) in.*f.member = r.RealOrNaN(f.name);
  for (const auto& f : kInputTexts) in.*f.member = r.Text(f.name);
  if (const nlohmann::json* parts = r.Member("parts", &nlohmann::json::is_array, "a list")) {
    for (std::size_t i = 0; i < parts->size() && error.empty(); ++i) {
      const nlohmann::json& entry = (*parts)[i];
      if (!entry.is_object()) {
        error = "The hand-off job's part " + std::to_string(i + 1) + " must be an object.";
      } else {
        in.parts.push_back(EntryOf(entry, i, error));
      }
    }
  }
  const std::string footprints = r.Text("footprints");
  const std::optional<FootprintStyle> style = ParseFootprintStyle(footprints);
  if (error.empty() && !style) {
    error = "The hand-off job's footprints must be \"tht\" or \"smd\".";
  }
  in.footprints = style.value_or(FootprintStyle::ThroughHole);
  return in;
}

}  // namespace

std::string HandOffJobJson(const HandOffJob& job) {
  const char* file = "parts";
  for (const FileName& f : kFiles) {
    if (f.schematic == job.schematic && (job.schematic || f.bom == job.bom)) file = f.name;
  }
  return Members().Text("file", file).Add("input", InputJson(job.input)).Done();
}

HandOffJobRead ReadHandOffJob(std::string_view text) {
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    return {std::nullopt, "The hand-off job is not a JSON object."};
  }
  std::string error;
  Reader r(json, "", error);
  const std::string file = r.Text("file");
  const FileName* named = nullptr;
  for (const FileName& f : kFiles) {
    if (file == f.name) named = &f;
  }
  if (error.empty() && !named) {
    error =
        "The hand-off job's \"file\" must be \"schematic\", \"parts\", \"kicad\" or \"jlcpcb\".";
  }
  const nlohmann::json* input = r.Member("input", &nlohmann::json::is_object, "an object");
  HandOffJob job;
  if (input) job.input = InputOf(*input, error);
  if (!error.empty()) return {std::nullopt, error};
  job.schematic = named->schematic;
  job.bom = named->bom;
  if (job.schematic || job.bom != BomFormat::Parts) {
    if (const std::string why = CheckHandOffInput(job.input); !why.empty()) {
      return {std::nullopt, "The hand-off job cannot be written: " + why + "."};
    }
  }
  return {std::move(job), {}};
}

}  // namespace t555::report
