// What the simulator gives back, read within limits that follow from the deck it was given: the
// vectors its .save lines ask for, the time points its .tran line allows, and printed output in
// proportion to the deck. A replaced or misbehaving simulator that writes more is a failed run,
// never a large allocation.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "sim/Run.h"

namespace t555::sim {

struct RawFileLimits {
  std::size_t variables = 0;  // time and every saved vector
  std::size_t points = 0;
  // The largest file those can make (an ASCII file's numbers are the longest), header included.
  std::size_t Bytes() const;
};

// The limits of a transient deck as BuildNetlist writes it: the vectors of its .save lines and
// time, and many times the points of its .tran line's step (the simulator shortens its steps at
// every edge).
RawFileLimits RawLimitsOf(std::string_view deck);

// The most a deck's run may print: a margin for notes and errors and a few times the deck's own
// length (a batch prints a few lines per run, each run a few lines of the deck).
std::size_t OutputLimitOf(std::string_view deck);

// Reads a raw file as ngspice writes it (binary or ASCII): the header names the vectors, then every
// time point holds one real per vector. A file cut short keeps the points it has, up to the first
// value that is not a finite number. Returns empty, or why the file is not one the deck asks for
// (then `wave` stays empty). A file without time, v(out) and v(cap) leaves `wave` empty.
std::string ReadRawFile(std::string_view file, const RawFileLimits& limits, Waveform& wave);

}  // namespace t555::sim
