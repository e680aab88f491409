// The built-in texts: menu titles, application titles, help, data pages and terms.
#pragma once

#include <string>
#include <vector>

namespace t555 {

using TextLines = std::vector<std::string>;

const TextLines& SHDesign();     // 12 lines: title, subtitle, pulse pattern per design mode
const TextLines& SHApps();       // 14 application titles
const TextLines& SHHelp();       // 13 help lines
const TextLines& SHSpecs();      // 55 cells: 11 rows of 5
const TextLines& SHComponent();  // 14 lines of component notes
const TextLines& SHLegal();      // 11 lines of terms

}  // namespace t555
