#include "report/Bom.h"

#include <vector>

#include "sim/PartsList.h"

namespace t555::report {
namespace {

// RFC 4180: records end in CR LF.
std::string Record(std::initializer_list<std::string> fields) {
  std::string line;
  for (const std::string& f : fields) {
    if (!line.empty()) line += ',';
    line += sim::CsvField(f);
  }
  return line + "\r\n";
}

// Parts of one value and footprint, in the order they first appear.
struct Group {
  std::vector<const BoardPart*> parts;
  std::string References() const {
    std::string text;
    for (const BoardPart* p : parts) text += (text.empty() ? "" : ",") + p->reference;
    return text;
  }
};

std::vector<Group> Grouped(const std::vector<BoardPart>& parts) {
  std::vector<Group> groups;
  for (const BoardPart& part : parts) {
    Group* found = nullptr;
    for (Group& g : groups) {
      const BoardPart& first = *g.parts.front();
      if (first.value == part.value && first.footprint == part.footprint) found = &g;
    }
    if (found) {
      found->parts.push_back(&part);
    } else {
      groups.push_back({{&part}});
    }
  }
  return groups;
}

std::string WithoutLibrary(const std::string& footprint) {
  const auto colon = footprint.find(':');
  return colon == std::string::npos ? footprint : footprint.substr(colon + 1);
}

}  // namespace

std::string KiCadBomCsv(const HandOffInput& input) {
  const std::vector<BoardPart> parts = BoardPartsOf(input);
  std::string csv = Record({"Reference", "Value", "Footprint", "Qty", "Description"});
  for (const Group& g : Grouped(parts)) {
    const BoardPart& first = *g.parts.front();
    csv += Record({g.References(), first.value, first.footprint, std::to_string(g.parts.size()),
                   first.description});
  }
  return csv;
}

std::string JlcpcbBomCsv(const HandOffInput& input) {
  const std::vector<BoardPart> parts = BoardPartsOf(input);
  std::string csv = Record({"Comment", "Designator", "Footprint"});
  for (const Group& g : Grouped(parts)) {
    const BoardPart& first = *g.parts.front();
    csv += Record({first.value, g.References(), WithoutLibrary(first.footprint)});
  }
  return csv;
}

std::string BomCsv(BomFormat format, const HandOffInput& input) {
  switch (format) {
    case BomFormat::KiCad:
      return KiCadBomCsv(input);
    case BomFormat::Jlcpcb:
      return JlcpcbBomCsv(input);
    case BomFormat::Parts:
      break;
  }
  return sim::PartsListCsv(input.parts);
}

}  // namespace t555::report
