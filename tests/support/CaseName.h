// Readable names for parameterised test cases, so that the log says which case ran: a test name
// takes only letters, digits and '_'.
#pragma once

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

namespace t555::test {

// Letters and digits are kept, a decimal point becomes 'p' ("0.009" -> "0p009"), any other '.'
// the word "dot" and '=' the word "is"; every other run of characters is one '_':
// "R1 typed in the unit shown" -> "R1_typed_in_the_unit_shown", "--out=x.png" ->
// "out_is_x_dot_png".
inline std::string CaseName(std::string_view text) {
  std::string name;
  bool gap = false;
  const auto add = [&](std::string_view word) {
    if (gap && !name.empty()) name += '_';
    name += word;
    gap = false;
  };
  const auto digit_at = [text](std::size_t i) {
    return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
      add(std::string_view(&c, 1));
    } else if (c == '.' && i > 0 && digit_at(i - 1) && digit_at(i + 1)) {
      add("p");
    } else if (c == '.' || c == '=') {
      gap = true;
      add(c == '.' ? "dot" : "is");
      gap = true;
    } else {
      gap = true;
    }
  }
  return name.empty() ? "empty" : name;
}

// A number in its shortest form: 1e5 -> "100000", 0.001 -> "0p001", 1e-05 -> "1e_05".
inline std::string NumberName(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return CaseName(text);
}

// A command line as a name: "--mode 1 --frequency= --duty 75" ->
// "mode_1_frequency_is_empty_duty_75"; an empty argument, or an option given '=' and nothing after
// it, shows as "empty".
template <typename Args>
std::string ArgsName(const Args& args) {
  std::string name;
  for (const auto& arg : args) {
    const std::string_view text(arg);
    if (!name.empty()) name += '_';
    name += text.empty() ? "empty" : CaseName(text);
    if (text.size() > 1 && text.back() == '=') name += "_empty";
  }
  return name.empty() ? "no_arguments" : name;
}

// A command line as it reads in a log: each argument quoted, "'--mode' '1' ''".
template <typename Args>
std::string ArgsText(const Args& args) {
  std::string text;
  for (const auto& arg : args) {
    if (!text.empty()) text += ' ';
    text += '\'';
    text += std::string_view(arg);
    text += '\'';
  }
  return text.empty() ? "(no arguments)" : text;
}

}  // namespace t555::test
