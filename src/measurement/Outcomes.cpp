#include "measurement/Outcomes.hpp"

#include <algorithm>
#include <cmath>

#include "numerics/OscEigen.hpp"  // Phi

namespace filmview {

EnergyDistribution EnergyProbabilities(const StateRecord& film, int frame) {
  EnergyDistribution p{};
  const int last = std::min<int>(film.maxCoefficient, kMaxCoefficientIndex);
  if (film.kind == Kind::NumberStates) {
    if (frame >= 0 && frame <= last) p[frame] = 1;
    return p;
  }
  // In double, in index order, so that native and page builds sum alike.
  double sum = 0;
  for (int n = 0; n <= last; ++n) {
    const double re = static_cast<double>(film.coefficients[n].re);
    const double im = static_cast<double>(film.coefficients[n].im);
    p[n] = re * re + im * im;
    sum += p[n];
  }
  if (!(sum > 0) || !std::isfinite(sum)) return EnergyDistribution{};
  for (int n = 0; n <= last; ++n) p[n] /= sum;
  return p;
}

std::optional<int> DrawIndex(std::span<const double> weights, MeasurementRandom& random) {
  double total = 0;
  int lastPositive = -1;
  for (std::size_t n = 0; n < weights.size(); ++n) {
    if (!(weights[n] > 0)) continue;
    total += weights[n];
    lastPositive = static_cast<int>(n);
  }
  if (lastPositive < 0 || !std::isfinite(total)) return std::nullopt;
  const double u = random.Uniform() * total;
  double below = 0;
  for (int n = 0; n < lastPositive; ++n) {
    if (!(weights[n] > 0)) continue;
    below += weights[n];
    if (u < below) return n;
  }
  // Rounding can leave u at or above the last partial sum: the last outcome takes it.
  return lastPositive;
}

namespace {

// A point of a segment whose density rises linearly from a at its start to b at its end
// (a + b > 0): the inverse of its distribution a·t + (b − a)·t²/2 over (a + b)/2, in the form
// that neither cancels nor divides by b − a.
double InSegment(double a, double b, double u) {
  const double root = std::sqrt(a * a + (b * b - a * a) * u);
  const double denominator = a + root;
  return denominator > 0 ? std::min(1.0, u * (a + b) / denominator) : 0.0;
}

}  // namespace

std::optional<double> DrawOnGrid(const FrameBuffer& frame, MeasurementRandom& random) {
  const int last = frame.maxPoint;
  if (last < 1) return std::nullopt;
  // Segment j's mass is (L_j + L_{j+1})/2 sample widths: twice it is an integer, so the
  // segment is chosen exactly.
  std::uint64_t total = 0;
  for (int j = 0; j < last; ++j) total += frame.levels[j] + frame.levels[j + 1];
  if (total == 0) return std::nullopt;
  std::uint64_t k = random.Below(total);
  int j = 0;
  for (;; ++j) {
    const std::uint64_t mass = frame.levels[j] + frame.levels[j + 1];
    if (k < mass) break;
    k -= mass;
  }
  const double t = InSegment(frame.levels[j], frame.levels[j + 1], random.Uniform());
  return (j + t) / last;
}

long double GridValue(double fraction, long double range) {
  return -range + 2 * range * static_cast<long double>(fraction);
}

FrameBuffer EigenstateFrame(const StateRecord& film, int n) {
  const int points = std::clamp<int>(film.maxPoint, 1, kMaxSampleIndex);
  FrameBuffer frame(static_cast<std::uint8_t>(points));
  const auto eigenstate = static_cast<std::uint8_t>(std::clamp(n, 0, kEigenMaxIndex));
  std::array<float, kMaxSampleIndex + 1> density{};
  float largest = 0;
  for (int j = 0; j <= points; ++j) {
    // x_j as the film computation places it: ((xmax·2)·j)/P added to −xmax.
    const long double x = -film.xmax + film.xmax * 2 * j / points;
    const long double phi = Phi(eigenstate, x);
    density[j] = static_cast<float>(phi * phi);
    largest = std::max(largest, density[j]);
  }
  for (int j = 0; j <= points; ++j) {
    const long double level = largest > 0 ? std::nearbyint(density[j] / largest * 255.0L) : 0;
    frame.levels[j] = static_cast<std::uint8_t>(std::clamp(level, 0.0L, 255.0L));
  }
  return frame;
}

}  // namespace filmview
