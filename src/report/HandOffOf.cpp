#include "report/HandOffOf.h"

#include <charconv>
#include <cstdlib>
#include <ctime>

#include "core/CNumber.h"
#include "core/DesignState.h"
#include "draw/Design.h"
#include "sim/PartsList.h"

namespace t555::report {

std::string HandOffDate() {
  std::time_t now = std::time(nullptr);
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
    long long seconds = 0;
    const char* end = epoch + std::char_traits<char>::length(epoch);
    const auto [ptr, ec] = std::from_chars(epoch, end, seconds);
    if (ec == std::errc() && ptr == end && seconds >= 0) now = static_cast<std::time_t>(seconds);
  }
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
  return text;
}

std::string HandOffToolVersion() {
  const std::string text = DesignState{}.VersionText;  // "Version 1.3"
  const auto space = text.rfind(' ');
  return space == std::string::npos ? text : text.substr(space + 1);
}

std::string SimulatedNote(const sim::SimRequest& built) {
  return "; simulated with the " + std::string(sim::ModelName(built.model)) + " timer model at " +
         CNumber(built.vcc, 4) + " V";
}

HandOffInput HandOffOf(const sim::SimRequest& built, int timer_kind, double r_tolerance_percent,
                       double c_tolerance_percent, FootprintStyle footprints,
                       const std::string& request) {
  HandOffInput in;
  in.mode = built.mode;
  in.timer_kind = timer_kind;
  in.r1 = built.r1;
  in.r2 = built.r2;
  in.c1 = built.c1;
  in.caption = DesignPageFor(built.mode).caption;
  in.request = request;
  in.tool_version = HandOffToolVersion();
  in.date = HandOffDate();
  in.parts = sim::BuildPartsList(
      sim::PartsListInputOf(built, timer_kind, r_tolerance_percent, c_tolerance_percent));
  in.footprints = footprints;
  return in;
}

}  // namespace t555::report
