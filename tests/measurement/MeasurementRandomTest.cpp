/*
 * Tests the random numbers that measurements draw on: reals in the unit interval, integers below a
 * bound, and the parsing of a seed. Draws are counted into classes and judged by χ² against equal
 * probabilities. The seeds are fixed, so a run repeats the same draws and passes or fails the same
 * way each time.
 */
#include "measurement/MeasurementRandom.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "Statistics.hpp"

namespace filmview {

namespace {

constexpr std::uint64_t kSeed = 2026;
constexpr int kDraws = 100000;

TEST(MeasurementRandom, Uniform_InUnitIntervalAndEvenlySpread) {
  MeasurementRandom random(kSeed);
  constexpr int kBins = 32;
  std::vector<std::uint64_t> counts(kBins, 0);
  for (int i = 0; i < kDraws; ++i) {
    const double u = random.Uniform();
    ASSERT_GE(u, 0.0);
    // Has to stop the test: u = 1.0 would give index 32 and write past the 32 counts.
    ASSERT_LT(u, 1.0);
    ++counts[static_cast<std::size_t>(u * kBins)];
  }
  const std::vector<double> p(kBins, 1.0 / kBins);
  const auto chi = statistics::ChiSquaredOf(counts, p, kDraws);
  EXPECT_LT(chi.value, chi.Threshold());
}

TEST(MeasurementRandom, Below_EveryValueEquallyOften) {
  for (const std::uint64_t n : {1u, 2u, 3u, 6u, 7u, 81u}) {
    MeasurementRandom random(kSeed + n);
    std::vector<std::uint64_t> counts(n, 0);
    for (int i = 0; i < kDraws; ++i) {
      const std::uint64_t k = random.Below(n);
      ASSERT_LT(k, n);
      ++counts[k];
    }
    const std::vector<double> p(n, 1.0 / static_cast<double>(n));
    // A single class takes all draws and has no spread to judge; the range check above is the
    // whole test for n = 1.
    if (n == 1) continue;
    const auto chi = statistics::ChiSquaredOf(counts, p, kDraws);
    EXPECT_LT(chi.value, chi.Threshold()) << "n = " << n;
  }
}

// Near two thirds of the engine's range a plain remainder would give the lower half of the
// values twice as often as the upper half.
TEST(MeasurementRandom, Below_LargeRangeWithoutBias) {
  constexpr std::uint64_t n = std::numeric_limits<std::uint64_t>::max() / 3 * 2;
  MeasurementRandom random(kSeed);
  int lower = 0;
  constexpr int kCount = 20000;
  for (int i = 0; i < kCount; ++i) lower += random.Below(n) < n / 2 ? 1 : 0;
  // The plain remainder would put about 0.667 of the draws in the lower half. The tolerance of
  // 0.02 is more than five standard deviations of 20000 fair draws (0.0035 each).
  EXPECT_NEAR(lower / static_cast<double>(kCount), 0.5, 0.02);
}

TEST(MeasurementRandom, SameSeed_SameNumbers) {
  MeasurementRandom a(kSeed), b(kSeed), c(kSeed + 1);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const double u = a.Uniform();
    EXPECT_EQ(u, b.Uniform());
    // Two seeds may agree on a single draw by chance, so one difference in the hundred is enough.
    differs = differs || u != c.Uniform();
  }
  EXPECT_TRUE(differs);
}

struct SeedCase {
  std::string_view text;
  std::optional<std::uint64_t> seed;
};

TEST(ParseSeed, DecimalDigitsOnly) {
  // The largest accepted text is 2^64 − 1; one more has to be refused and must not wrap round to
  // 0.
  const std::array<SeedCase, 10> cases = {{
      {"0", 0},
      {"42", 42},
      {"18446744073709551615", std::numeric_limits<std::uint64_t>::max()},
      {"18446744073709551616", std::nullopt},
      {"", std::nullopt},
      {"-1", std::nullopt},
      {"+1", std::nullopt},
      {" 1", std::nullopt},
      {"1x", std::nullopt},
      {"0x10", std::nullopt},
  }};
  for (const SeedCase& c : cases) EXPECT_EQ(ParseSeed(c.text), c.seed) << "\"" << c.text << "\"";
}

}  // namespace

}  // namespace filmview
