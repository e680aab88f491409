// What the page calls in the WebAssembly module.
#include <emscripten/bind.h>

#include <string>

#include "cli/DesignBatch.h"

namespace {

std::string Design(const std::string& request) {
  return t555::cli::AnswerDesignRequest(request);
}

}  // namespace

EMSCRIPTEN_BINDINGS(timer555) {
  emscripten::function("design", &Design);
}
