#include "report/Json.h"

#include <cmath>

#include "report/NumberText.h"

namespace t555::cli {
namespace {

constexpr int kIndent = 2;

// Writes a document into one text. Containers and numbers are laid out here; everything else
// (strings with their escapes, integers, true, false, null) is written by nlohmann's own
// serializer, one for the whole document, appending to the same text. A text that is not UTF-8
// is written with replacement characters.
class Writer {
 public:
  Writer(std::string& out, bool one_line)
      : out_(out),
        one_line_(one_line),
        scalars_(nlohmann::detail::output_adapter<char>(out), ' ', Json::error_handler_t::replace),
        key_(std::string()) {}

  void Write(const Json& value, int depth) {
    if (value.is_number_float()) {
      out_ += JsonNumber(value.get<double>());
    } else if (value.is_structured()) {
      WriteContainer(value, depth);
    } else {
      scalars_.dump(value, false, true, 0);
    }
  }

 private:
  void WriteContainer(const Json& value, int depth) {
    const bool object = value.is_object();
    out_ += object ? '{' : '[';
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (!first) out_ += one_line_ ? ", " : ",";
      if (!one_line_) NewLine(depth + 1);
      first = false;
      if (object) {
        // The key's text goes into one reused string value.
        key_.get_ref<std::string&>() = it.key();
        scalars_.dump(key_, false, true, 0);
        out_ += ": ";
      }
      Write(*it, depth + 1);
    }
    if (!first && !one_line_) NewLine(depth);
    out_ += object ? '}' : ']';
  }

  void NewLine(int depth) {
    out_ += '\n';
    out_.append(static_cast<std::size_t>(kIndent * depth), ' ');
  }

  std::string& out_;
  bool one_line_;
  nlohmann::detail::serializer<Json> scalars_;
  Json key_;
};

}  // namespace

std::string JsonNumber(double value) {
  return std::isfinite(value) ? RoundTripNumber(value) : "null";
}

Json JsonString(std::string_view latin1) {
  std::string utf8;
  utf8.reserve(latin1.size());
  for (const char ch : latin1) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      utf8 += ch;
    } else {
      utf8 += static_cast<char>(0xc0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3f));
    }
  }
  return utf8;
}

Json StringOrNull(const std::optional<std::string>& latin1) {
  return latin1 ? JsonString(*latin1) : Json(nullptr);
}

Json NumberOrNull(std::optional<double> value) {
  return value ? Json(*value) : Json(nullptr);
}

void AddMember(Json& object, std::string_view name, Json value) {
  object.get_ref<Json::object_t&>().emplace_back(std::string(name), std::move(value));
}

std::string JsonText(const Json& value, bool one_line) {
  std::string out;
  out.reserve(one_line ? 1024 : 2048);
  Writer(out, one_line).Write(value, 0);
  if (!one_line) out += '\n';
  return out;
}

}  // namespace t555::cli
