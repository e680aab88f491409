// Fuzzes the hand-off job as the page's hand-off module reads it: any bytes as the JSON. A refused
// job gives one printable sentence ending in a full stop; a job read writes its file, and written
// again as JSON it reads back to the same JSON.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "report/HandOffJson.h"
#include "report/HandOffText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace t555;
  const report::HandOffJobRead read = report::ReadHandOffJob(fuzz::AsText(data, size));
  if (!read.job) {
    bool printable = !read.error.empty() && read.error.back() == '.';
    for (const char c : read.error) printable = printable && c >= 0x20 && c <= 0x7E;
    fuzz::Require(printable, "a refusal is one printable line ending in a full stop", read.error);
    return 0;
  }
  const std::string json = report::HandOffJobJson(*read.job);
  const report::HandOffJobRead again = report::ReadHandOffJob(json);
  fuzz::Require(again.job && report::HandOffJobJson(*again.job) == json,
                "a job written as JSON reads back to the same JSON", json);
  fuzz::Require(!report::HandOffText(*read.job).empty(), "a job read writes its file", json);
  return 0;
}
