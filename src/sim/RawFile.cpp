#include "sim/RawFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "core/Lines.h"
#include "core/NumberChars.h"

namespace t555::sim {
namespace {

// The header is a few short lines; a longer one is not ngspice's.
constexpr std::size_t kHeaderLimit = 64 * 1024;
// The most points a run may give per step of its .tran line, and a floor for very short runs.
constexpr double kPointsPerStep = 200.0;
constexpr std::size_t kPointsFloor = 100000;
// Beyond what any run within the time limit could give.
constexpr std::size_t kPointsCeiling = 20000000;
// The widest number an ASCII raw file holds, with its separators.
constexpr std::size_t kAsciiValueBytes = 32;

std::string_view NextWord(std::string_view& text) {
  const std::size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) {
    text = {};
    return {};
  }
  text.remove_prefix(start);
  const std::size_t end = std::min(text.find_first_of(" \t\r\n"), text.size());
  const std::string_view word = text.substr(0, end);
  text.remove_prefix(end);
  return word;
}

bool ReadWord(std::string_view word, std::size_t& number) {
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, number);
  return ec == std::errc() && ptr == end;
}

// The WebAssembly build's library reads no doubles with from_chars; this reads them alike.
bool ReadWord(std::string_view word, double& number) {
  const std::optional<LeadingDouble> read = ReadLeadingDouble(word);
  if (!read || read->length != word.size()) return false;
  number = read->value;
  return true;
}

bool ReadCount(std::string_view text, std::size_t& count) {
  std::string_view rest = text;
  return ReadWord(NextWord(rest), count);
}

struct Header {
  std::size_t variables = 0, points = 0;
  std::size_t time = SIZE_MAX, out = SIZE_MAX, cap = SIZE_MAX;
  bool binary = false;
  bool complete = false;
};

std::string ReadHeader(std::string_view& file, const RawFileLimits& limits, Header& header) {
  const std::string_view start = file;
  while (!file.empty() && start.size() - file.size() < kHeaderLimit) {
    const std::string_view line = NextLine(file);
    if (line.starts_with("No. Variables:")) {
      if (!ReadCount(line.substr(14), header.variables) || header.variables > limits.variables)
        return "the waveform file lists more vectors than the deck saves";
    } else if (line.starts_with("No. Points:")) {
      if (!ReadCount(line.substr(11), header.points) || header.points > limits.points)
        return "the waveform file holds more time points than the deck allows";
    } else if (line.starts_with("Variables:")) {
      for (std::size_t i = 0; i < header.variables && !file.empty(); ++i) {
        std::string_view fields = NextLine(file);
        std::size_t index = 0;
        if (!ReadWord(NextWord(fields), index) || index >= header.variables) continue;
        const std::string_view name = NextWord(fields);
        if (name == "time") header.time = index;
        if (name == "v(out)") header.out = index;
        if (name == "v(cap)") header.cap = index;
      }
    } else if (line.starts_with("Binary:") || line.starts_with("Values:")) {
      header.binary = line.starts_with("Binary:");
      header.complete = true;
      return {};
    }
  }
  if (!file.empty()) return "the waveform file has no readable header";
  return {};
}

bool ReadRow(std::string_view& file, bool binary, std::vector<double>& row) {
  if (binary) {
    const std::size_t bytes = row.size() * sizeof(double);
    if (file.size() < bytes) return false;
    std::memcpy(row.data(), file.data(), bytes);
    file.remove_prefix(bytes);
  } else {
    std::size_t index = 0;
    if (!ReadWord(NextWord(file), index)) return false;
    for (double& v : row) {
      if (!ReadWord(NextWord(file), v)) return false;
    }
  }
  return std::all_of(row.begin(), row.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

std::size_t RawFileLimits::Bytes() const {
  return kHeaderLimit + (variables + 1) * points * kAsciiValueBytes;
}

RawFileLimits RawLimitsOf(std::string_view deck) {
  RawFileLimits limits;
  limits.variables = 1;  // time
  double step = 0.0, stop = 0.0;
  while (!deck.empty()) {
    std::string_view line = NextLine(deck);
    const std::string_view command = NextWord(line);
    if (command == ".save") {
      while (!NextWord(line).empty()) ++limits.variables;
    } else if (command == ".tran") {
      // .tran TSTEP TSTOP [TSTART [TMAX]]: the finer of TSTEP and TMAX sets the points.
      double values[4] = {0.0, 0.0, 0.0, 0.0};
      for (double& v : values) {
        if (!ReadWord(NextWord(line), v)) break;
      }
      step = values[3] > 0.0 ? std::min(values[0], values[3]) : values[0];
      stop = values[1];
    }
  }
  double points = static_cast<double>(kPointsFloor);
  if (step > 0.0 && stop > 0.0) points += kPointsPerStep * stop / step;
  limits.points = static_cast<std::size_t>(std::min(points, static_cast<double>(kPointsCeiling)));
  return limits;
}

std::size_t OutputLimitOf(std::string_view deck) {
  return 256 * 1024 + 4 * deck.size();
}

std::string ReadRawFile(std::string_view file, const RawFileLimits& limits, Waveform& wave) {
  wave = {};
  if (file.size() > limits.Bytes()) return "the waveform file is larger than the deck allows";
  Header header;
  if (std::string why = ReadHeader(file, limits, header); !why.empty()) return why;
  const auto listed = [&header](std::size_t index) { return index < header.variables; };
  if (!header.complete || !listed(header.time) || !listed(header.out) || !listed(header.cap))
    return {};
  std::vector<double> row(header.variables);
  for (std::size_t p = 0; p < header.points && ReadRow(file, header.binary, row); ++p) {
    wave.time.push_back(row[header.time]);
    wave.out.push_back(row[header.out]);
    wave.cap.push_back(row[header.cap]);
  }
  return {};
}

}  // namespace t555::sim
