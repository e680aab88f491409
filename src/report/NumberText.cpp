#include "report/NumberText.h"

#include "core/CNumber.h"

namespace t555::cli {

std::string ShortNumber(double value, int significant) {
  return CNumber(value, significant);
}

std::string RoundTripNumber(double value) {
  return CNumber(value, 17);
}

}  // namespace t555::cli
