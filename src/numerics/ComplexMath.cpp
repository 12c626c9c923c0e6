#include "numerics/ComplexMath.hpp"

#include <cmath>

namespace {

// π/2 in three parts: the first two carry 32 bits each, so that their products with a
// quadrant count below 2^31 are exact and the reduced angle keeps its full precision.
constexpr long double kHalfPi1 = 0xc90fdaa2p-31L;
constexpr long double kHalfPi2 = 0x85a308d3p-65L;
constexpr long double kHalfPi3 = 0x98cc51701b839a25p-132L;
constexpr long double kTwoOverPi = 0xa2f9836e4e44152ap-64L;
constexpr long double kLargestReduced = 0x1p31L;

// Sine and cosine of an angle of at most π/4 in magnitude, where the coprocessor's own
// instruction is accurate to the last bit or so and several times faster than the library.
void SinCosSmall(long double y, long double& s, long double& c) {
#if defined(__x86_64__) || defined(__i386__)
  asm("fsincos" : "=t"(c), "=u"(s) : "0"(y));
#else
  s = std::sin(y);
  c = std::cos(y);
#endif
}

}  // namespace

// The angle is reduced to [−π/4, π/4] by the nearest multiple of π/2; the film computation
// forms some twenty thousand of these per film, so the library's general routines would
// dominate its time.
void Complex::SetCis(long double x) {
  if (!(std::fabs(x) < kLargestReduced)) {
    re = std::cos(x);
    im = std::sin(x);
    return;
  }
  constexpr long double kRound = 0x1.8p63L;
  const long double q = (x * kTwoOverPi + kRound) - kRound;
  const long double y = ((x - q * kHalfPi1) - q * kHalfPi2) - q * kHalfPi3;
  long double s = 0;
  long double c = 0;
  SinCosSmall(y, s, c);
  switch (static_cast<long long>(q) & 3) {
    case 0:
      re = c, im = s;
      break;
    case 1:
      re = -s, im = c;
      break;
    case 2:
      re = -c, im = -s;
      break;
    default:
      re = s, im = -c;
      break;
  }
}

long double SinH(long double x) {
  const long double ePlus = std::exp(x);
  const long double eMinus = std::exp(-x);
  return (ePlus - eMinus) / 2;
}

long double CosH(long double x) {
  const long double ePlus = std::exp(x);
  const long double eMinus = std::exp(-x);
  return (ePlus + eMinus) / 2;
}
