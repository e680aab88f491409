// JSON documents are built as nlohmann::ordered_json values (members keep the order they were
// added in) and written by JsonText, which keeps 17 significant digits for every number where
// nlohmann's own writer gives the shortest text that reads back. A number that is not finite is
// written as null.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace t555::cli {

using Json = nlohmann::ordered_json;

// 17 significant digits, or null when `value` is not finite.
std::string JsonNumber(double value);

// One of the program's texts, whose bytes from 0x80 up are Latin-1 (the program's single-byte
// texts), as a JSON string.
Json JsonString(std::string_view latin1);
// null when there is no value.
Json StringOrNull(const std::optional<std::string>& latin1);
Json NumberOrNull(std::optional<double> value);

// Adds a member at the end of `object` (a JSON object without a member of that name), without
// the search for an earlier one that Json's own insertion makes.
void AddMember(Json& object, std::string_view name, Json value);

// The document indented by two blanks per level with a final newline, or with `one_line` on one
// line without one. Plain ASCII: other characters are written as \u escapes.
std::string JsonText(const Json& value, bool one_line = false);

}  // namespace t555::cli
