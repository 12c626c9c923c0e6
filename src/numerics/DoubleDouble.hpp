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

struct DoubleDouble {
  double hi = 0;  // the value rounded to double
  double lo = 0;  // what hi leaves over

  constexpr DoubleDouble() = default;
  constexpr DoubleDouble(double high, double low) : hi(high), lo(low) {}
  constexpr DoubleDouble(int v) : hi(v) {}  // NOLINT: the sums start from 0
};

namespace double_double_detail {

// a + b exactly as s + e (Knuth's two-sum).
inline DoubleDouble TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// a + b exactly as s + e, for |a| ≥ |b| or a = 0.
inline DoubleDouble QuickTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// a as high + low halves of 26 bits each (Veltkamp).
inline DoubleDouble Split(double a) {
  const double t = 134217729.0 * a;  // 2^27 + 1
  const double high = t - (t - a);
  return {high, a - high};
}

// a · b exactly as p + e (Dekker), without a fused multiply-add so that every build agrees.
inline DoubleDouble TwoProduct(double a, double b) {
  const double p = a * b;
  const DoubleDouble x = Split(a), y = Split(b);
  const double e = ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo;
  return {p, e};
}

}  // namespace double_double_detail

// The low parts are added plainly: the error stays within about 2^−105 of the larger operand,
// which is what a sum of products can use (its cancellations cost every arithmetic alike).
inline DoubleDouble operator+(DoubleDouble a, DoubleDouble b) {
  using namespace double_double_detail;
  const DoubleDouble s = TwoSum(a.hi, b.hi);
  return QuickTwoSum(s.hi, s.lo + (a.lo + b.lo));
}

inline DoubleDouble operator-(DoubleDouble a) {
  return {-a.hi, -a.lo};
}

inline DoubleDouble operator-(DoubleDouble a, DoubleDouble b) {
  return a + -b;
}

inline DoubleDouble operator*(DoubleDouble a, DoubleDouble b) {
  using namespace double_double_detail;
  const DoubleDouble p = TwoProduct(a.hi, b.hi);
  return QuickTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

/// hi + lo in long double.
inline long double ToLongDouble(DoubleDouble v) {
  return static_cast<long double>(v.hi) + static_cast<long double>(v.lo);
}

}  // namespace filmview
