#include "numerics/DoubleDouble.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace filmview {

namespace {

#if defined(__SIZEOF_FLOAT128__)
using Quad = __float128;  // 113 bits, the page's long double, as a reference here

Quad ToQuad(DoubleDouble v) {
  return static_cast<Quad>(v.hi) + static_cast<Quad>(v.lo);
}

// A value of about 106 bits, spread over the exponents films meet.
DoubleDouble RandomValue(std::mt19937_64& random, int exponent) {
  std::uniform_real_distribution<double> unit(-1, 1);
  const double hi = std::ldexp(unit(random), exponent);
  const double lo = hi * std::ldexp(unit(random), -54);
  return {hi + lo, (hi - (hi + lo)) + lo};
}

Quad Magnitude(Quad v) {
  return v < 0 ? -v : v;
}

// |computed − exact| over scale.
double ErrorOver(Quad computed, Quad exact, Quad scale) {
  return static_cast<double>(Magnitude(computed - exact) / scale);
}

// Sums and products keep about 106 bits for operands across the range the film uses, against
// the same operations in 113-bit quad: a lost error term would leave 53. Sums are measured
// against the larger operand, since cancellation is not the arithmetic's fault.
TEST(DoubleDouble, SumsAndProducts_About106Bits) {
  std::mt19937_64 random(28);
  double worstSum = 0, worstDifference = 0, worstProduct = 0;
  for (int i = 0; i < 20000; ++i) {
    const int ea = static_cast<int>(random() % 200) - 100;
    const int eb = ea - static_cast<int>(random() % 60);
    const DoubleDouble a = RandomValue(random, ea), b = RandomValue(random, eb);
    const Quad qa = ToQuad(a), qb = ToQuad(b);
    const Quad larger = std::max(Magnitude(qa), Magnitude(qb));
    worstSum = std::max(worstSum, ErrorOver(ToQuad(a + b), qa + qb, larger));
    worstDifference = std::max(worstDifference, ErrorOver(ToQuad(a - b), qa - qb, larger));
    worstProduct = std::max(worstProduct, ErrorOver(ToQuad(a * b), qa * qb, Magnitude(qa * qb)));
  }
  EXPECT_LT(worstSum, 0x1p-104);
  EXPECT_LT(worstDifference, 0x1p-104);
  EXPECT_LT(worstProduct, 0x1p-103);
}
#endif

TEST(DoubleDouble, Range_BoundsOfExactProducts) {
  const struct {
    long double v;
    bool inRange;
  } cases[] = {{0.0L, true},       {-0.0L, true},    {1.0L, true},       {-0x1p-458L, true},
               {0x1p-459L, false}, {0x1p458L, true}, {-0x1p459L, false}, {1e-300L, false},
               {INFINITY, false},  {NAN, false}};
  for (const auto& c : cases) EXPECT_EQ(InDoubleDoubleRange(c.v), c.inRange) << c.v;
}

// The form of a long double keeps its value to 106 bits and comes back whole through hi + lo.
TEST(DoubleDouble, ToLongDouble_SumOfParts) {
  const DoubleDouble v{1.0, 0x1p-60};
  EXPECT_EQ(ToLongDouble(v), 1.0L + 0x1p-60L);
  EXPECT_EQ(ToLongDouble(DoubleDouble(3)), 3.0L);
}

}  // namespace

}  // namespace filmview
