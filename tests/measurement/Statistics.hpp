// The two goodness-of-fit tests the measurement suites judge outcomes by: Pearson's χ² of counts
// against probabilities, and the Kolmogorov–Smirnov distance of samples from a distribution.
// The suites run at fixed seeds, so a threshold far out in the tail never fails by chance and
// still lies orders of magnitude below what a wrong distribution gives at 10⁵ outcomes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace filmview::statistics {

struct ChiSquared {
  double value = 0;
  int degrees = 0;  // classes − 1
  /// The value that χ² with these degrees of freedom exceeds with a probability of about
  /// 3·10⁻⁷ (five standard deviations of the Wilson–Hilferty normal form).
  double Threshold() const {
    const double k = degrees;
    const double v = 2.0 / (9.0 * k);
    return k * std::pow(1.0 - v + 5.0 * std::sqrt(v), 3.0);
  }
};

/// χ² of counts against probabilities (summing to 1) over total outcomes; classes whose
/// expected count is below 5 are pooled into one, so that the test stays sound.
inline ChiSquared ChiSquaredOf(std::span<const std::uint64_t> counts,
                               std::span<const double> probabilities, std::uint64_t total) {
  ChiSquared result;
  double pooledExpected = 0, pooledCount = 0;
  int classes = 0;
  for (std::size_t n = 0; n < probabilities.size(); ++n) {
    const double expected = probabilities[n] * static_cast<double>(total);
    if (expected < 5) {
      pooledExpected += expected;
      pooledCount += static_cast<double>(counts[n]);
      continue;
    }
    const double d = static_cast<double>(counts[n]) - expected;
    result.value += d * d / expected;
    ++classes;
  }
  if (pooledExpected > 0) {
    const double d = pooledCount - pooledExpected;
    result.value += d * d / pooledExpected;
    ++classes;
  }
  result.degrees = std::max(1, classes - 1);
  return result;
}

/// √n times the largest distance between the samples' empirical distribution and cdf.
inline double ScaledKolmogorovDistance(std::vector<double> samples,
                                       const std::function<double(double)>& cdf) {
  std::sort(samples.begin(), samples.end());
  const double n = static_cast<double>(samples.size());
  double largest = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double f = cdf(samples[i]);
    largest = std::max({largest, f - i / n, (i + 1) / n - f});
  }
  return std::sqrt(n) * largest;
}

/// The distance √n·D exceeds with a probability of about 10⁻⁵ for a right distribution.
inline constexpr double kKolmogorovThreshold = 2.5;

}  // namespace filmview::statistics
