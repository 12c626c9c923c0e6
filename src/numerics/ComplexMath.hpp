// Complex numbers of two extended reals, the form in which every coefficient
// vector of an oscillator state is held and combined. Every operation works in
// place on its receiver; operands are taken by value, so z.Multiply(z) is z².
#pragma once

#include <cmath>
#include <limits>

namespace filmview {

static_assert(std::numeric_limits<long double>::digits >= 64,
              "filmview needs long double with at least a 64-bit mantissa (x87 extended or quad)");

/// 2^(digits−1): adding and then subtracting it rounds a real below it in magnitude to a whole
/// number, halfway cases to even, in the current rounding mode (2^63 for the x87 format).
inline constexpr long double kWholeRoundingUnit = [] {
  long double unit = 1;
  for (int i = 1; i < std::numeric_limits<long double>::digits; ++i) unit *= 2;
  return unit;
}();

struct Complex {
  long double re = 0;  // real part
  long double im = 0;  // imaginary part

  constexpr Complex() = default;
  constexpr Complex(long double a, long double b) : re(a), im(b) {}

  void SetValue(long double a, long double b) {
    re = a;
    im = b;
  }
  void Assign(Complex w) { *this = w; }
  void Add(Complex w) {
    re = re + w.re;
    im = im + w.im;
  }
  // Both new parts are formed from the values on entry.
  void Multiply(Complex w) {
    const long double t = re * w.re - im * w.im;
    im = im * w.re + re * w.im;
    re = t;
  }
  // The full formula even for real divisors: a shortcut would change the last
  // bits of every squeezed state.
  void Divide(Complex w) {
    const long double r = re;
    const long double i = im;
    re = (r * w.re + i * w.im) / (w.re * w.re + w.im * w.im);
    im = (i * w.re - r * w.im) / (w.re * w.re + w.im * w.im);
  }
  void Scale(long double x) {
    im = x * im;
    re = x * re;
  }
  long double AbsSquared() const { return im * im + re * re; }
  void Conjugate() { im = -im; }
  /// z := e^{ix} = (cos x, sin x), within about one unit in the last place.
  void SetCis(long double x);
};

namespace complex_detail {

// π/2 in three parts: the first two carry 32 bits each, so that their products with a
// quadrant count below 2^31 are exact and the reduced angle keeps its full precision.
inline constexpr long double kHalfPi1 = 0xc90fdaa2p-31L;
inline constexpr long double kHalfPi2 = 0x85a308d3p-65L;
inline constexpr long double kHalfPi3 = 0x98cc51701b839a25p-132L;
inline constexpr long double kTwoOverPi = 0xa2f9836e4e44152ap-64L;
inline constexpr long double kLargestReduced = 0x1p31L;

// Sine and cosine of an angle of at most π/4 in magnitude, where the coprocessor's own
// instruction is accurate to the last bit or so and several times faster than the library.
inline void SinCosSmall(long double y, long double& s, long double& c) {
#if defined(__x86_64__) || defined(__i386__)
  asm("fsincos" : "=t"(c), "=u"(s) : "0"(y));
#else
  s = std::sin(y);
  c = std::cos(y);
#endif
}

// q, a whole number below 2^31 in magnitude, as an integer. The coprocessor stores whole numbers
// exactly in any rounding mode, so its own store serves without the two switches of the control
// word that a C++ conversion (which truncates) costs.
inline long long WholeToInteger(long double q) {
#if defined(__x86_64__) || defined(__i386__)
  long long i = 0;
  asm("fistpll %0" : "=m"(i) : "t"(q) : "st");
  return i;
#else
  return static_cast<long long>(q);
#endif
}

}  // namespace complex_detail

// The angle is reduced to [−π/4, π/4] by the nearest multiple of π/2; the film computation
// forms some twenty thousand of these per film, so the library's general routines would
// dominate its time, and it is inline so that its parts stay in the coprocessor's registers.
inline void Complex::SetCis(long double x) {
  using namespace complex_detail;
  if (!(std::fabs(x) < kLargestReduced)) {
    re = std::cos(x);
    im = std::sin(x);
    return;
  }
  constexpr long double kRound = 1.5L * kWholeRoundingUnit;  // keeps the sum's sign for any x
  const long double q = (x * kTwoOverPi + kRound) - kRound;
  const long double y = ((x - q * kHalfPi1) - q * kHalfPi2) - q * kHalfPi3;
  long double s = 0;
  long double c = 0;
  SinCosSmall(y, s, c);
  switch (WholeToInteger(q) & 3) {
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

/// (e^x − e^−x) / 2 in extended precision, without range reduction.
long double SinH(long double x);
/// (e^x + e^−x) / 2 in extended precision, without range reduction.
long double CosH(long double x);

/// π and 2π to the full 64-bit mantissa.
inline constexpr long double kPi = 3.14159265358979323846264338327950288L;
inline constexpr long double kTwoPi = 6.28318530717958647692528676655900577L;

}  // namespace filmview
