// Extended reals held as a pair of doubles. Loading an 80-bit real is several times slower on
// the coprocessor than loading a double and adding a second one, so tables that inner loops
// read many times keep this form beside the extended one, where it restores every bit; inner
// loops read a row of either form alike through ExactRow or SplitRow.
#pragma once

namespace filmview {

/// high + low, formed in extended precision.
inline long double Joined(double high, double low) {
  return static_cast<long double>(high) + static_cast<long double>(low);
}

/// Splits v into high + low whose Joined sum is v to the last bit, the sign of a zero included;
/// returns false when v has no such split (not finite, or beyond the range of doubles).
inline bool SplitExactly(long double v, double& high, double& low) {
  high = static_cast<double>(v);
  if (v == 0) {
    low = high;  // −0 + −0 stays −0
    return true;
  }
  low = static_cast<double>(v - static_cast<long double>(high));
  return Joined(high, low) == v;
}

/// Reads value k of a table row held as extended reals.
struct ExactRow {
  const long double* v;  // the row's first value
  long double operator[](int k) const { return v[k]; }
};

/// Reads value k of a table row held as the exact high + low split of its extended reals.
struct SplitRow {
  const double* high;  // the row's high parts
  const double* low;   // the row's low parts
  long double operator[](int k) const { return Joined(high[k], low[k]); }
};

}  // namespace filmview
