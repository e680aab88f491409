// The stored circuits: twenty blocks of a name line and ten script lines each (220 lines).
// Blocks 0..3 are the design modes 1..4, block 3 + n is application n.
#pragma once

#include <string>
#include <vector>

namespace t555 {

const std::vector<std::string>& SHCircuits();

// The ten script lines of design mode `mode` (1..4) and of application `n` (1..14).
std::vector<std::string> DesignScript(int mode);
std::vector<std::string> ApplicationScript(int n);

}  // namespace t555
