// A small writer for one JSON document, indented by two blanks per level. Numbers keep 17
// significant digits; a number that is not finite is written as null.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace t555::cli {

// `text` as a JSON string with its quotes. Bytes from 0x80 up are read as Latin-1, the program's
// single-byte texts, and written as \u escapes, so the document is plain ASCII.
std::string JsonQuote(std::string_view text);
// 17 significant digits, or null when `value` is not finite.
std::string JsonNumber(double value);

class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  // The name of the next member of the open object.
  JsonWriter& Key(std::string_view name);

  JsonWriter& String(std::string_view text);
  JsonWriter& Number(double value);
  JsonWriter& Integer(long long value);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();
  // null when there is no value.
  JsonWriter& StringOrNull(const std::optional<std::string>& text);
  JsonWriter& NumberOrNull(std::optional<double> value);

  // The document so far, with a final newline once everything opened is closed.
  std::string Text() const;

 private:
  void Open(char bracket);
  void Close(char bracket);
  void BeforeValue();
  void NewLine();

  std::string out_;
  // One entry per open object or array: whether it has members yet.
  std::vector<bool> has_members_;
  bool after_key_ = false;
};

}  // namespace t555::cli
