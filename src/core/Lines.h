// The lines of a text as std::getline reads them, without a string stream: a page's module then
// carries none of the streams' locale machinery.
#pragma once

#include <string_view>
#include <vector>

namespace t555 {

// Splits off the next line of `text` (the break not kept) and moves `text` past its break.
inline std::string_view NextLine(std::string_view& text) {
  const auto end = text.find('\n');
  const std::string_view line = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  return line;
}

// Split at each '\n' (the break not kept); a text that ends in a break has no empty last line.
inline std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) lines.push_back(NextLine(text));
  return lines;
}

}  // namespace t555
