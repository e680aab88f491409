// `timer555-cli design --batch`: one request per line, each a JSON object with the names of the
// design options ({"mode": 1, "frequency": "1000", "duty": "75", "set": {"r1": "6.8"}}), and one
// JSON line per request on the output, in order: the object `design --json` writes, the
// design's refusal as {"error": "..."}, or {"error": "line N: ..."} for a line that is not such
// an object. Lines are read and answered one at a time, so memory does not grow with their
// number.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

#include "report/DesignOptions.h"
#include "report/DesignRun.h"

namespace t555::cli {

// A line longer than this is answered with an error, read no further than the limit; so is one
// whose arrays and objects nest deeper than kMaxBatchNesting (a request nests two deep).
inline constexpr std::size_t kMaxBatchLineBytes = std::size_t{1} << 20;
inline constexpr std::size_t kMaxBatchNesting = 16;

// How deep the arrays and objects of a JSON text nest, texts in quotes skipped.
std::size_t NestingDepth(std::string_view line);

// The next line of `in` without its newline, at most kMaxBatchLineBytes + 1 bytes of it kept: the
// rest of a longer line is dropped, so a line without end takes no memory. False at the end.
bool ReadBatchLine(std::istream& in, std::string& line);

// The request of one line, or why the line is not one (without the line number).
struct BatchRequest {
  DesignOptions options;
  std::string error;
  bool ok() const { return error.empty(); }
};

BatchRequest ReadBatchRequest(std::string_view line);

// The answer to line `number` (counted from 1), without its newline; `pages` keeps the bare design
// pages from one line to the next.
std::string AnswerBatchLine(std::string_view line, std::size_t number, DesignPages& pages);

// One request on its own (the browser's): the report laid out as `design --json` writes it (the
// same text for the same options), or {"error": "..."} for a refusal or a text that is not a
// request.
std::string AnswerDesignRequest(std::string_view text);

// Answers every line of `in` on `out`. Returns 0 once every line was answered, refused and
// malformed ones included; 1 when reading or writing failed.
int RunDesignBatch(std::istream& in, std::ostream& out, std::ostream& err);

// The same for the file `path` ("-": standard input); 2 when the file cannot be opened.
int RunDesignBatchFile(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace t555::cli
