#include "cli/NumberText.h"

#include "core/NumberChars.h"

namespace t555::cli {
namespace {

std::string General(double value, int precision) {
  std::string text = GeneralText(value, precision);
  return text.empty() ? std::string("?") : text;
}

}  // namespace

std::string ShortNumber(double value, int significant) {
  return General(value, significant);
}

std::string RoundTripNumber(double value) {
  return General(value, 17);
}

}  // namespace t555::cli
