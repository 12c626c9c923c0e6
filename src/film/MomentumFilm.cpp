/*
 * Turns each coefficient by (−i)^n and runs the ordinary film computation on the result.
 */
#include "film/MomentumFilm.hpp"

namespace filmview {

Complex TurnedCoefficient(Complex c, int n) {
  // (−i)^n repeats every four: n = 6 acts like 2 and changes both signs.
  switch (n & 3) {
    case 1:
      return Complex(c.im, -c.re);
    case 2:
      return Complex(-c.re, -c.im);
    case 3:
      return Complex(-c.im, c.re);
    default:
      return c;
  }
}

ComputeStatus ComputeMomentumFilm(const Film& source, Film& target, FrameWorkers& workers) {
  // Comes before the loop, so that the turned coefficients are what remains in target.
  target.RestoreState(source.KeepState());
  for (int n = 0; n <= kMaxCoefficientIndex; ++n) {
    target.coefficients[n] = TurnedCoefficient(source.coefficients[n], n);
  }
  return Compute(target, source.kind == Kind::NumberStates, workers);
}

}  // namespace filmview
