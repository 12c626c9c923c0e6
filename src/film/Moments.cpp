/*
 * Turns a coefficient vector into the means and spreads of x and p. One pass gathers sums that
 * still carry the squared norm; MomentsAt then turns copies of them to the wanted time and divides
 * the norm out, so one set of sums can serve several times. FrameMoments chooses the vector and
 * time for a frame, and UncertaintyRange walks the frames through it.
 */
#include "film/Moments.hpp"

#include <cmath>

namespace filmview {

long double FrameTime(const StateRecord& film, int frame) {
  // Dividing by F + 1 keeps the last frame one step short of 2π, where frame 0 would repeat: with
  // F = 15, frame 4 lies at π/2.
  return kTwoPi / (film.maxFrame + 1) * frame;
}

LadderSums LadderSumsOf(std::span<const Complex> c) {
  LadderSums sums;
  for (std::size_t n = 0; n < c.size(); ++n) {
    const long double weight = c[n].AbsSquared();
    sums.norm += weight;
    sums.number += static_cast<long double>(n) * weight;
    if (n >= 1) {
      Complex term(c[n - 1].re, -c[n - 1].im);
      term.Multiply(c[n]);
      term.Scale(std::sqrt(static_cast<long double>(n)));
      sums.lower.Add(term);
    }
    if (n >= 2) {
      Complex term(c[n - 2].re, -c[n - 2].im);
      term.Multiply(c[n]);
      term.Scale(std::sqrt(static_cast<long double>(n) * static_cast<long double>(n - 1)));
      sums.lowerTwice.Add(term);
    }
  }
  return sums;
}

Moments MomentsOf(std::span<const Complex> c, long double t) {
  return MomentsAt(LadderSumsOf(c), t);
}

Moments MomentsAt(const LadderSums& sums, long double t) {
  Moments m;
  const long double norm = sums.norm;
  // Written as a negation so that a NaN norm fails too; an empty vector has norm 0 and also leaves
  // m invalid.
  if (!(norm > 0) || !std::isfinite(norm)) return m;
  Complex lower = sums.lower;
  Complex lowerTwice = sums.lowerTwice;
  long double number = sums.number;
  // The time evolution turns ⟨a⟩ by e^{−it} and ⟨a²⟩ by e^{−2it}.
  Complex turn;
  turn.SetCis(-t);
  lower.Multiply(turn);
  turn.SetCis(-2 * t);
  lowerTwice.Multiply(turn);
  lower.Scale(1 / norm);
  lowerTwice.Scale(1 / norm);
  number /= norm;

  const long double root2 = std::sqrt(2.0L);
  m.meanX = root2 * lower.re;
  m.meanP = root2 * lower.im;
  // x = (a + a†)/√2 and p = (a − a†)/(i√2): ⟨x²⟩ = Re⟨a²⟩ + ⟨a†a⟩ + ½, ⟨p²⟩ likewise with −Re⟨a²⟩.
  const long double x2 = lowerTwice.re + number + 0.5L;
  const long double p2 = -lowerTwice.re + number + 0.5L;
  // Rounding can push the difference just below 0, where the root would be NaN. Eigenstate 3 has
  // zero means and x2 = p2 = 3.5, so both spreads are √3.5.
  m.deltaX = std::sqrt(std::fmax(0.0L, x2 - m.meanX * m.meanX));
  m.deltaP = std::sqrt(std::fmax(0.0L, p2 - m.meanP * m.meanP));
  m.valid = std::isfinite(m.deltaX) && std::isfinite(m.deltaP);
  return m;
}

Moments FrameMoments(const StateRecord& film, int frame) {
  const int n = std::min<int>(film.maxCoefficient, kMaxCoefficientIndex);
  if (film.kind == Kind::NumberStates) {
    // Also keeps frame within the bounds of unit below, as n is at most kMaxCoefficientIndex.
    if (frame > n) return Moments{};
    std::array<Complex, kMaxCoefficientIndex + 1> unit{};
    unit[frame] = Complex(1, 0);
    return MomentsOf(std::span<const Complex>(unit.data(), frame + 1), 0);
  }
  return MomentsOf(std::span<const Complex>(film.coefficients.data(), n + 1),
                   FrameTime(film, frame));
}

ProductRange UncertaintyRange(const StateRecord& film) {
  ProductRange range;
  for (int i = 0; i <= film.maxFrame; ++i) {
    const Moments m = FrameMoments(film, i);
    if (!m.valid) continue;
    const long double product = m.Product();
    // The first valid product sets both ends, so the initial zeros never count.
    if (!range.valid || product < range.smallest) range.smallest = product;
    if (!range.valid || product > range.largest) range.largest = product;
    range.valid = true;
  }
  return range;
}

}  // namespace filmview
