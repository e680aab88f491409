#include "report/DesignBatch.h"

#include <algorithm>
#include <fstream>
#include <iostream>

#include "core/ShownText.h"
#include "report/ArgValues.h"
#include "report/DesignCommand.h"
#include "report/Json.h"

namespace t555::cli {
namespace {

// Why a line is not a request.
struct LineError {
  std::string why;
};

// A text member, as the field or the dialog would hold it.
std::string Text(const std::string& name, const Json& value) {
  if (!value.is_string()) throw LineError{"\"" + name + "\" must be a text"};
  return value.get<std::string>();
}

int Mode(const Json& value) {
  std::optional<int> mode;
  if (value.is_number_integer()) {
    const auto number = value.get<long long>();
    if (number >= 1 && number <= 4) mode = static_cast<int>(number);
  } else if (value.is_string()) {
    mode = ParseMode(value.get<std::string>());
  }
  if (!mode) {
    throw LineError{
        "\"mode\" must be 1..4 or astable-above-50, astable-50, astable-below-50, "
        "monostable"};
  }
  return *mode;
}

void ReadSettings(const Json& value, DesignOptions& options) {
  const char* why = "\"set\" must be an object such as {\"r1\": \"6.8\"} naming c1, r1 or r2";
  if (!value.is_object()) throw LineError{why};
  // The members keep their order, which is the order the dialogs are answered in.
  for (const auto& [name, text] : value.items()) {
    if (name != "c1" && name != "r1" && name != "r2") throw LineError{why};
    options.settings.push_back({name, Text("set." + name, text)});
  }
}

void ReadMember(const std::string& name, const Json& value, DesignOptions& options) {
  if (name == "mode") {
    options.mode = Mode(value);
  } else if (name == "frequency") {
    options.frequency = Text(name, value);
  } else if (name == "duty") {
    options.duty = Text(name, value);
  } else if (name == "pulse") {
    options.pulse = Text(name, value);
  } else if (name == "c1") {
    options.c1 = ParseCapacitance(Text(name, value));
    if (!options.c1) {
      throw LineError{"\"c1\" must be a capacitance such as \"100n\", \"4.7u\" or \"1.2e-7\""};
    }
  } else if (name == "set") {
    ReadSettings(value, options);
  } else if (name == "tolerance") {
    const auto tolerances = ParseTolerances(Text(name, value));
    if (!tolerances) {
      throw LineError{"\"tolerance\" must be such as \"R=1%,C=5%\" (0 to below 100 %)"};
    }
    options.tolerances = *tolerances;
  } else {
    throw LineError{"unknown name \"" + ShownText(name) + "\""};
  }
}

// Which fields the mode has, as the command line checks them.
std::string CheckFields(const DesignOptions& options) {
  if (options.mode == 0) return "a design needs \"mode\"";
  if (options.mode == 4 && (options.frequency || options.duty)) {
    return "the monostable design takes \"pulse\", not \"frequency\" or \"duty\"";
  }
  if (options.mode != 4 && options.pulse) {
    return "\"pulse\" belongs to the monostable design (mode 4)";
  }
  return {};
}

std::string ErrorText(const Json& message, bool one_line) {
  return JsonText(Json{{"error", message}}, one_line);
}

// The report of a well-formed request, or the design's refusal.
std::string Answer(const DesignOptions& options, DesignPages* pages, bool one_line) {
  const DesignResult result = CalculateDesign(options, pages);
  if (!result.run.ok()) return ErrorText(JsonString(result.run.error), one_line);
  return JsonText(ReportJson(result.state, result.report), one_line);
}

}  // namespace

std::size_t NestingDepth(std::string_view line) {
  std::size_t depth = 0, deepest = 0;
  bool in_text = false, escaped = false;
  for (const char c : line) {
    if (in_text) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_text = false;
      }
    } else if (c == '"') {
      in_text = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

bool ReadBatchLine(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf& source = *in.rdbuf();
  for (;;) {
    const int c = source.sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(line.empty() ? std::ios::eofbit | std::ios::failbit : std::ios::eofbit);
      return !line.empty();
    }
    if (c == '\n') return true;
    // Past the limit, one byte more marks the line as too long; the rest is dropped unread.
    if (line.size() <= kMaxBatchLineBytes) line.push_back(static_cast<char>(c));
  }
}

BatchRequest ReadBatchRequest(std::string_view line) {
  if (line.size() > kMaxBatchLineBytes) {
    return {{}, "longer than " + std::to_string(kMaxBatchLineBytes) + " bytes"};
  }
  if (NestingDepth(line) > kMaxBatchNesting) {
    return {{}, "nested deeper than " + std::to_string(kMaxBatchNesting) + " levels"};
  }
  const Json request = Json::parse(line, nullptr, false);
  if (request.is_discarded() || !request.is_object()) return {{}, "not a JSON object"};
  BatchRequest result;
  try {
    for (const auto& [name, value] : request.items()) ReadMember(name, value, result.options);
  } catch (const LineError& error) {
    result.error = error.why;
    return result;
  }
  result.error = CheckFields(result.options);
  return result;
}

std::string AnswerBatchLine(std::string_view line, std::size_t number, DesignPages& pages) {
  const BatchRequest request = ReadBatchRequest(line);
  if (!request.ok()) {
    return ErrorText("line " + std::to_string(number) + ": " + request.error, true);
  }
  return Answer(request.options, &pages, true);
}

std::string AnswerDesignRequest(std::string_view text) {
  const BatchRequest request = ReadBatchRequest(text);
  if (!request.ok()) return ErrorText(request.error, false);
  return Answer(request.options, nullptr, false);
}

int RunDesignBatch(std::istream& in, std::ostream& out, std::ostream& err) {
  DesignPages pages;
  std::string line;
  std::size_t number = 0;
  while (ReadBatchLine(in, line)) {
    out << AnswerBatchLine(line, ++number, pages) << '\n';
    // Whoever feeds the lines one at a time gets each answer before sending the next.
    if (in.rdbuf()->in_avail() <= 0) out.flush();
  }
  out.flush();
  if (in.bad() || !out) {
    err << "timer555-cli: the batch stopped after line " << number << ": "
        << (in.bad() ? "reading failed" : "writing failed") << '\n';
    return 1;
  }
  return 0;
}

int RunDesignBatchFile(const std::string& path, std::ostream& out, std::ostream& err) {
  if (path == "-") return RunDesignBatch(std::cin, out, err);
  std::ifstream file(path);
  if (!file) {
    err << "timer555-cli: cannot read '" << ShownText(path) << "'\n";
    return 2;
  }
  return RunDesignBatch(file, out, err);
}

}  // namespace t555::cli
