#include "numerics/SplitReal.hpp"

#include <gtest/gtest.h>

#include <cstring>  // memcmp of the ten significant bytes of an extended real
#include <limits>
#include <vector>

namespace filmview {

namespace {

TEST(SplitReal, Value_RestoredOrRefused) {
  struct Case {
    long double v;
    bool splits;
  };
  const std::vector<Case> cases = {
      {0.0L, true},
      {-0.0L, true},
      {1 / 3.0L, true},
      {-0.1L, true},
      {0x1.fffffffffffffffep0L, true},  // all 64 mantissa bits set
      {1e300L, true},
      {1e-280L, true},
      {1e-310L, false},  // the low part would need bits below the smallest double
      {1e-4000L, false},
      {1e4000L, false},
      {std::numeric_limits<long double>::infinity(), false},
      {std::numeric_limits<long double>::quiet_NaN(), false},
  };
  for (const Case& c : cases) {
    double high = 0;
    double low = 0;
    const bool splits = SplitExactly(c.v, high, low);
    EXPECT_EQ(splits, c.splits) << static_cast<double>(c.v);
    if (splits) {
      const long double back = Joined(high, low);
      EXPECT_EQ(std::memcmp(&back, &c.v, 10), 0) << static_cast<double>(c.v);
    }
  }
}

}  // namespace

}  // namespace filmview
