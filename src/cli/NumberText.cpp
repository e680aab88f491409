#include "cli/NumberText.h"

#include <array>
#include <charconv>

namespace t555::cli {
namespace {

std::string General(double value, int precision) {
  std::array<char, 64> buffer{};
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::general, precision);
  return ec == std::errc() ? std::string(buffer.data(), end) : std::string("?");
}

}  // namespace

std::string ShortNumber(double value, int significant) {
  return General(value, significant);
}

std::string RoundTripNumber(double value) {
  return General(value, 17);
}

}  // namespace t555::cli
