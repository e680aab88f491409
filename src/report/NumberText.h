// Numbers for people and for machines, written the same in every locale.
#pragma once

#include <string>

namespace t555::cli {

// At most `significant` significant digits, without trailing zeros: 1000, 0.75, 2.5e-07.
std::string ShortNumber(double value, int significant = 6);
// 17 significant digits: the text reads back as exactly `value`.
std::string RoundTripNumber(double value);

}  // namespace t555::cli
