// Reals of about 106 bits held as an unevaluated sum of two doubles, hi + lo with |lo| at most
// half a unit in the last place of hi. Where long double is a 113-bit quad done in software (the
// web page), the film's sums run several times faster in this form than in long double, and
// lose nothing that the levels and shapes could show. The exponent range is double's: callers
// keep their values within kDoubleDoubleRange.
#pragma once

namespace filmview {

/// Nonzero magnitudes from 2^−458 to 2^458 keep every product of two such values, and its
/// rounding error, a normal double, and every split in Dekker's product finite.
inline constexpr double kDoubleDoubleSmallest = 0x1p-458;
inline constexpr double kDoubleDoubleLargest = 0x1p458;

/// Whether v is zero or of a magnitude that double-double products keep exact.
inline bool InDoubleDoubleRange(long double v) {
  const long double m = v < 0 ? -v : v;
  return m == 0 || (m >= kDoubleDoubleSmallest && m <= kDoubleDoubleLargest);
}

/// A double-double of T: double, or a vector of doubles whose lanes are separate values.
template <class T>
struct DoubleDoubleOf {
  T hi{};  // the value rounded to double
  T lo{};  // what hi leaves over

  constexpr DoubleDoubleOf() = default;
  constexpr DoubleDoubleOf(T high, T low) : hi(high), lo(low) {}
  constexpr DoubleDoubleOf(int v) : hi(T{} + v) {}  // NOLINT: the sums start from 0
};

using DoubleDouble = DoubleDoubleOf<double>;

namespace double_double_detail {

// a + b exactly as s + e (Knuth's two-sum).
template <class T>
DoubleDoubleOf<T> TwoSum(T a, T b) {
  const T s = a + b;
  const T bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// a + b exactly as s + e, for |a| ≥ |b| or a = 0.
template <class T>
DoubleDoubleOf<T> QuickTwoSum(T a, T b) {
  const T s = a + b;
  return {s, b - (s - a)};
}

// a as high + low halves of 26 bits each (Veltkamp).
template <class T>
DoubleDoubleOf<T> Split(T a) {
  const T t = 134217729.0 * a;  // 2^27 + 1
  const T high = t - (t - a);
  return {high, a - high};
}

// a · b exactly as p + e (Dekker), without a fused multiply-add so that every build agrees.
template <class T>
DoubleDoubleOf<T> TwoProduct(T a, T b) {
  const T p = a * b;
  const DoubleDoubleOf<T> x = Split(a), y = Split(b);
  const T e = ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo;
  return {p, e};
}

}  // namespace double_double_detail

// The low parts are added plainly: the error stays within about 2^−105 of the larger operand,
// which is what a sum of products can use (its cancellations cost every arithmetic alike).
template <class T>
DoubleDoubleOf<T> operator+(DoubleDoubleOf<T> a, DoubleDoubleOf<T> b) {
  using namespace double_double_detail;
  const DoubleDoubleOf<T> s = TwoSum(a.hi, b.hi);
  return QuickTwoSum(s.hi, s.lo + (a.lo + b.lo));
}

template <class T>
DoubleDoubleOf<T> operator-(DoubleDoubleOf<T> a) {
  return {-a.hi, -a.lo};
}

template <class T>
DoubleDoubleOf<T> operator-(DoubleDoubleOf<T> a, DoubleDoubleOf<T> b) {
  return a + -b;
}

template <class T>
DoubleDoubleOf<T> operator*(DoubleDoubleOf<T> a, DoubleDoubleOf<T> b) {
  using namespace double_double_detail;
  const DoubleDoubleOf<T> p = TwoProduct(a.hi, b.hi);
  return QuickTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

/// hi + lo in long double.
inline long double ToLongDouble(DoubleDouble v) {
  return static_cast<long double>(v.hi) + static_cast<long double>(v.lo);
}

}  // namespace filmview
