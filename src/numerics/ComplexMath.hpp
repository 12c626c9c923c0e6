// Complex numbers of two extended reals, the form in which every coefficient
// vector of an oscillator state is held and combined. Every operation works in
// place on its receiver; operands are taken by value, so z.Multiply(z) is z².
#pragma once

#include <limits>

static_assert(std::numeric_limits<long double>::digits >= 64,
              "filmview needs long double with a 64-bit mantissa (x87 extended precision)");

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

/// (e^x − e^−x) / 2 in extended precision, without range reduction.
long double SinH(long double x);
/// (e^x + e^−x) / 2 in extended precision, without range reduction.
long double CosH(long double x);

/// π and 2π to the full 64-bit mantissa.
inline constexpr long double kPi = 3.14159265358979323846264338327950288L;
inline constexpr long double kTwoPi = 6.28318530717958647692528676655900577L;
