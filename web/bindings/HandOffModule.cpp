// The page's writer of the hand-off files, a module of its own that the page fetches when it is
// first needed (and once its window is up): write(job) takes the JSON job the Simulation view's
// module gives and answers { text } with the file, or { error } with one sentence.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

#include "report/HandOffJson.h"
#include "report/HandOffText.h"

namespace {

emscripten::val Write(const std::string& job) {
  const t555::report::HandOffJobRead read = t555::report::ReadHandOffJob(job);
  emscripten::val answer = emscripten::val::object();
  if (read.job) {
    answer.set("text", t555::report::HandOffText(*read.job));
  } else {
    answer.set("error", read.error);
  }
  return answer;
}

}  // namespace

EMSCRIPTEN_BINDINGS(timer555_handoff) {
  emscripten::function("write", &Write);
}
