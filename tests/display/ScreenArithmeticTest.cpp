/*
 * Checks the rounding and clipping that turn computed values into screen coordinates, with NaN,
 * infinities and overflow among the inputs.
 */
#include "display/ScreenArithmetic.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace filmview {

namespace {

// Ties go to the even neighbour: 84.5 gives 84, but 85.5 gives 86. NaN becomes 0. The literal
// 1e4000L needs a long double with more range than double.
TEST(ScreenArithmetic, Round_HalfEvenOrClipped) {
  const long double inf = std::numeric_limits<long double>::infinity();
  struct Case {
    long double v;
    std::int32_t rounded;
  };
  for (const Case& c :
       {Case{84.5L, 84}, Case{-84.5L, -84}, Case{85.5L, 86}, Case{52.875L, 53}, Case{-52.22L, -52},
        Case{0.5L, 0}, Case{1.5L, 2}, Case{-0.5L, 0}, Case{2.4999L, 2}, Case{std::nanl(""), 0},
        Case{inf, kCoordinateLimit}, Case{-inf, -kCoordinateLimit}, Case{1e4000L, kCoordinateLimit},
        Case{-3e9L, -kCoordinateLimit}}) {
    EXPECT_EQ(RoundClipped(c.v), c.rounded) << static_cast<double>(c.v);
  }
}

TEST(ScreenArithmetic, ClipToInt16_InRange) {
  EXPECT_EQ(ClipToInt16(40000), 32767);
  EXPECT_EQ(ClipToInt16(-40000), -32768);
  EXPECT_EQ(ClipToInt16(-5), -5);
}

// 1e300 exceeds the largest float, about 3.4e38, so it turns into infinity.
TEST(ScreenArithmetic, ToSingle_KeepsOrOverflows) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(ToSingle(1e300L), inf);
  EXPECT_EQ(ToSingle(-1e4000L), -inf);
  EXPECT_EQ(ToSingle(84.5L), 84.5f);
  EXPECT_TRUE(std::isnan(ToSingle(std::nanl(""))));
}

}  // namespace

}  // namespace filmview
