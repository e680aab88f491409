// A hand-off job as JSON, for a writer in another module (the page's): the writer here, the reader
// there, each number written so that it reads back to the same double.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "report/HandOffInput.h"

namespace t555::report {

std::string HandOffJobJson(const HandOffJob& job);

// The job, or none and one sentence: malformed JSON, a field missing or of the wrong kind, or an
// input that cannot be written.
struct HandOffJobRead {
  std::optional<HandOffJob> job;
  std::string error;
};
HandOffJobRead ReadHandOffJob(std::string_view json);

}  // namespace t555::report
