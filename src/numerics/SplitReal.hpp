// Extended reals held as a pair of doubles. Loading an 80-bit real is several times slower on
// the coprocessor than loading a double and adding a second one, so tables that inner loops
// read many times keep this form beside the extended one, where it restores every bit.
#pragma once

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
