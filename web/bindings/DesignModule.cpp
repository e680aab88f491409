// A module for the tests alone: design(request) answers a design request (a JSON object as a line
// of `timer555-cli design --batch` holds it) with the text `timer555-cli design --json` writes for
// the same inputs, or {"error": "..."}, so the tests hold the engine built for WebAssembly against
// the native tool. The page's module does not carry it.
#include <emscripten/bind.h>

#include <string>

#include "report/DesignBatch.h"

namespace {

std::string Design(const std::string& request) {
  return t555::cli::AnswerDesignRequest(request);
}

}  // namespace

EMSCRIPTEN_BINDINGS(timer555_design) {
  emscripten::function("design", &Design);
}
