// Fuzzes what a simulator gives back: its raw file and the printed lines of a batch, as a
// misbehaving or replaced simulator could write them. The raw file's waveform holds vectors of one
// length within the limits, every value finite; a batch's figures come one per run, finite and
// positive, or not at all.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzCheck.h"
#include "sim/Batch.h"
#include "sim/RawFile.h"

namespace {

bool Sound(const std::optional<double>& value) {
  return !value || (std::isfinite(*value) && *value > 0.0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace t555::fuzz;
  using namespace t555::sim;
  if (size == 0) return 0;
  const std::string_view text = AsText(data + 1, size - 1);
  const std::size_t seed = data[0];
  const RawFileLimits limits{3 + seed % 3, 64 + seed % 200};
  Waveform wave;
  const std::string why = ReadRawFile(text, limits, wave);
  Require(why.empty() || wave.time.empty(), "a refused file left a waveform", why);
  Require(wave.time.size() == wave.out.size() && wave.time.size() == wave.cap.size(),
          "vectors of unequal lengths");
  Require(wave.time.size() <= limits.points, "more points than the limits allow");
  for (std::size_t i = 0; i < wave.time.size(); ++i) {
    Require(std::isfinite(wave.time[i]) && std::isfinite(wave.out[i]) && std::isfinite(wave.cap[i]),
            "a value that is not finite");
  }

  const int mode = static_cast<int>(seed % 4) + 1;
  const std::size_t count = seed % 7 + 1;
  const auto figures = ReadBatchOutput(text, mode, count);
  if (!figures) return 0;
  Require(figures->size() == count, "not one set of figures per run");
  for (const RunFigures& f : *figures) {
    Require(Sound(f.frequency) && Sound(f.duty_cycle) && Sound(f.high_time) && Sound(f.low_time) &&
                Sound(f.pulse_length),
            "figures that are not finite and positive");
  }
  return 0;
}
