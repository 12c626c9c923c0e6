// The random numbers of measurement: the standard library's 64-bit Mersenne twister, whose
// sequence the standard fixes for every seed, and the mapping of its numbers to uniform reals
// and integers written here rather than taken from the library's distributions, which differ
// between the native and the page's standard library. A seed thus gives the same outcomes in
// every build.
#pragma once

#include <cstdint>
#include <optional>
#include <random>  // std::mt19937_64 only, never its distributions
#include <string_view>

namespace filmview {

class MeasurementRandom {
 public:
  explicit MeasurementRandom(std::uint64_t seed) : engine_(seed) {}

  /// Returns a real uniform on [0, 1): the top 53 bits of the engine's next number, so every
  /// double of the form k·2^−53 is equally likely.
  double Uniform();

  /// Returns an integer uniform on 0..n − 1 for n > 0 (0 for n = 0), without bias: numbers of
  /// the engine at or above the largest multiple of n are drawn again.
  std::uint64_t Below(std::uint64_t n);

 private:
  std::mt19937_64 engine_;  // the one source of every outcome
};

/// A seed taken from the clock, for runs that name none.
std::uint64_t ClockSeed();

/// The seed a command line names: decimal digits only, 0..2^64 − 1; nothing for anything else.
std::optional<std::uint64_t> ParseSeed(std::string_view text);

}  // namespace filmview
