// Fuzzes design links as a page's address brings them: any bytes as the fragment. A refused link
// gives one printable sentence ending in a full stop and the title page; a link read back is
// written again to a link that reads to the same design; the design set up from it by a session
// (on checking canvases of the window's sizes) leaves no double of the state infinite or NaN, and
// every message it gives is one printable line ending in a full stop.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "CheckingCanvas.h"
#include "FuzzCheck.h"
#include "support/StateDoubles.h"
#include "window/DesignLink.h"
#include "window/Session.h"

namespace t555::fuzz {
namespace {

class CheckingSurfaces : public window::Surfaces {
 public:
  Canvas& Bar() override { return bar_; }
  Canvas& Content() override { return content_; }
  Canvas& Vout() override { return vout_; }

 private:
  CheckingCanvas bar_{650, 42, true};
  CheckingCanvas content_{650, 308, true};
  CheckingCanvas vout_{203, 58, true};
};

void CheckMessage(const std::string& message) {
  bool printable = !message.empty() && message.back() == '.';
  for (const char c : message) printable = printable && c >= 0x20 && c <= 0x7E;
  Require(printable, "a message is one printable line ending in a full stop", message);
}

}  // namespace
}  // namespace t555::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace t555;
  using namespace t555::fuzz;
  const std::string_view text = AsText(data, size);
  const window::DecodedLink decoded = window::DecodeDesignLink(text);
  CheckingSurfaces surfaces;
  window::Session session(surfaces);
  session.Create();
  const window::Effects effects = session.OpenLink(text);
  for (const std::string& message : effects.messages) CheckMessage(message);
  for (const auto& [name, value] : test::StateDoubles(session.State())) {
    Require(std::isfinite(value), "no double of the state is infinite or NaN", name);
  }
  if (!decoded.ok()) {
    Require(effects.messages.size() == 1 && effects.messages[0] == decoded.error,
            "a refused link gives its one sentence", decoded.error);
    Require(!session.State().DesignShown, "a refused link opens the title page");
    return 0;
  }
  const std::string written = window::EncodeDesignLink(decoded.link);
  Require(written.size() <= window::kMaxLinkLength, "a link written is not too long", written);
  const window::DecodedLink again = window::DecodeDesignLink(written);
  Require(again.ok() && again.link == decoded.link, "a link written reads to the same design",
          written);
  return 0;
}
