/*
 * Maps raw 64-bit engine numbers to reals and bounded integers; both draws advance the same
 * engine, so the order of calls decides which outcomes a seed gives.
 */
#include "measurement/MeasurementRandom.hpp"

#include <charconv>  // from_chars: digits read independently of the locale
#include <chrono>
#include <limits>

namespace filmview {

double MeasurementRandom::Uniform() {
  constexpr double kStep = 1.0 / static_cast<double>(std::uint64_t{1} << 53);
  // Dropping 11 bits leaves 53, which a double holds exactly, so the largest result is 1 − 2^−53.
  return static_cast<double>(engine_() >> 11) * kStep;
}

std::uint64_t MeasurementRandom::Below(std::uint64_t n) {
  if (n == 0) return 0;
  // The numbers 0 .. limit − 1 hold every remainder equally often.
  const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() / n * n;
  // For n = 10 the limit is 18446744073709551610, so the six numbers from there up are redrawn.
  std::uint64_t v = engine_();
  while (v >= limit) v = engine_();
  return v % n;
}

std::uint64_t ClockSeed() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

std::optional<std::uint64_t> ParseSeed(std::string_view text) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  std::uint64_t seed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
  // 2^64 sets error, while "12a" parses 12 but stops before the end.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return seed;
}

}  // namespace filmview
