// Fuzzes `design --batch` as a user's file feeds it: any bytes, lines of any length and nesting.
// Every line gets exactly one answer, in order, and each answer is one line holding a JSON object
// with the design's report or an error; the batch ends with status 0.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "FuzzCheck.h"
#include "report/DesignBatch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace t555::fuzz;
  const std::string_view text = AsText(data, size);
  std::istringstream in{std::string(text)};
  std::ostringstream out, err;
  const int status = t555::cli::RunDesignBatch(in, out, err);
  Require(status == 0, "the batch did not end with status 0", err.str());
  std::size_t lines = 0;
  for (std::size_t at = 0; at < text.size(); ++lines) {
    const std::size_t eol = text.find('\n', at);
    at = eol == std::string_view::npos ? text.size() : eol + 1;
  }
  const std::vector<std::string> answers = SplitLines(out.str());
  Require(answers.size() == lines, "not one answer per line",
          std::to_string(answers.size()) + " answers to " + std::to_string(lines) + " lines");
  for (const std::string& answer : answers) {
    const auto json = nlohmann::json::parse(answer, nullptr, false);
    Require(json.is_object() && (json.contains("error") || json.contains("caption")),
            "an answer that is not a report or an error", answer.substr(0, 200));
  }
  return 0;
}
