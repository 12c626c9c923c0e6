/*
 * Checks the oscillator eigenfunctions Phi and what they are built from: a table of normalised
 * Hermite coefficients, a norm and a length scale. The table is tested first, then Phi for indices
 * up to 70 as a power series over its rows, then indices from 71 against values of high precision.
 * PhiUpTo, which fills all indices up to a limit at once, must agree with single calls of Phi to
 * the last bit. The length scale is state shared by all these functions, so the fixture
 * initialises the module before each test.
 */
#include "numerics/OscEigen.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>  // memcmp of the ten significant bytes of an extended real
#include <vector>

#include "numerics/ComplexMath.hpp"  // kPi

namespace filmview {

namespace {

class OscEigen : public ::testing::Test {
 protected:
  void SetUp() override { InitOscEigen(); }
};

// Equal to the last bit, the sign of a zero included.
bool SameBits(long double a, long double b) {
  // Ten bytes hold the whole value; the rest of a long double is padding with arbitrary content. A
  // plain == would take 0 and -0 for equal.
  return std::memcmp(&a, &b, 10) == 0;
}

// The allowed error shrinks with the expected value, so an expected 0 demands an exact 0. A NaN
// fails too, since it compares false.
void ExpectRelative(long double actual, long double expected, long double tolerance) {
  EXPECT_LE(std::fabs(actual - expected), tolerance * std::fabs(expected))
      << "actual " << static_cast<double>(actual) << " expected " << static_cast<double>(expected);
}

TEST_F(OscEigen, LowRows_NormalisedHermite) {
  const long double r2 = std::sqrt(2.0L);
  const long double r48 = std::sqrt(48.0L);
  struct Row {
    int n;
    std::vector<long double> leading;  // columns 0..n
  };
  // Each row holds the coefficients of H_n divided by √(2^n n!), lowest power first. For n = 3
  // that is 8x³ - 12x over √48; for n = 2, 4x² - 2 over √8 gives √2 and -1/√2.
  const std::vector<Row> rows = {
      {0, {1}},
      {1, {0, r2}},
      {2, {-1 / r2, 0, r2}},
      {3, {0, -12 / r48, 0, 8 / r48}},
  };
  for (const Row& row : rows) {
    for (int k = 0; k < kHermiteColumns; ++k) {
      // The short rows list only columns 0 to n; every column beyond must be zero in the table.
      const long double expected = k <= row.n ? row.leading[k] : 0;
      EXPECT_NEAR(HermiteTable()[row.n][k], expected, 4e-19L) << row.n << "," << k;
    }
  }
}

// H_n has only powers of the same parity as n, and its leading coefficient 2^n over √(2^n n!) is
// √(2^n / n!). For n = 3 that is √(8/6) = 1.1547, the same as 8/√48.
TEST_F(OscEigen, EveryRow_OneParityKnownLead) {
  long double factorial = 1;
  for (int n = 0; n <= kHermiteMaxRow; ++n) {
    if (n > 0) factorial *= n;
    for (int k = 0; k < kHermiteColumns; ++k) {
      if (k > n || (n - k) % 2 != 0) {
        EXPECT_EQ(HermiteTable()[n][k], 0) << n << "," << k;
      }
    }
    ExpectRelative(HermiteTable()[n][n], std::sqrt(std::pow(2.0L, n) / factorial), 1e-16L);
  }
}

TEST_F(OscEigen, StartUp_UnitScale) {
  EXPECT_EQ(LengthScale(), 1);
  // At scale 1 the norm is π^(-1/4).
  ExpectRelative(PhiNorm(), 0.7511255444649425L, 1e-15L);
}

// For {3, 1} the polynomial gives (8 - 12)/√48 = -0.57735, which times 0.75113 and e^(-1/2) is
// -0.26303. At x = 0 only the constant term is left, so even n = 70 is precise; at x = 6 large
// terms of opposite sign cancel, and the tolerance has to grow to 1e-2.
TEST_F(OscEigen, PowerSeries_KnownValues) {
  struct Case {
    int n;
    long double x, expected, tolerance;
  };
  const std::vector<Case> cases = {
      {0, 0, 0.7511255444649425L, 1e-15L},
      {1, 1, 0.6442883651134751L, 1e-15L},
      {2, 0, -0.5311259660135984L, 1e-15L},
      {3, 1, -0.2630296236233335L, 1e-15L},
      {70, 0, -0.2315434783000037L, 1e-15L},
      {59, 6, 0.1980016472217198L, 1e-5L},  // the series cancels heavily here
      {70, 6, -0.1288222051630596L, 1e-2L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    ExpectRelative(Phi(static_cast<std::uint8_t>(c.n), c.x), c.expected, c.tolerance);
  }
}

TEST_F(OscEigen, SeriesBranch_HornerOverTable) {
  for (int n : {0, 5, 38, 59, 70}) {
    for (long double x : {-6.0L, -0.3L, 0.0L, 2.5L, 7.0L}) {
      // The order of operations matters, because the result is compared exactly: Horner's scheme
      // from the leading coefficient down, then the norm, and the exponential last. Regrouping the
      // factors could change the last bit.
      long double p = HermiteTable()[n][n];
      for (int k = n - 1; k >= 0; --k) p = p * x + HermiteTable()[n][k];
      EXPECT_EQ(Phi(static_cast<std::uint8_t>(n), x), (PhiNorm() * p) * std::exp(-(x * x) / 2))
          << n << " " << static_cast<double>(x);
    }
  }
}

// Even indices are mirror images and odd ones change sign. Equality is exact, so Phi must not
// round differently on the two sides of zero.
TEST_F(OscEigen, Parity_Exact) {
  for (int n = 0; n <= kEigenMaxIndex; ++n) {
    for (long double x : {0.125L, 1.0L, 3.3L, 6.0L, 7.77L, 11.0L}) {
      const long double sign = n % 2 == 0 ? 1 : -1;
      const auto nn = static_cast<std::uint8_t>(n);
      EXPECT_EQ(Phi(nn, -x), sign * Phi(nn, x)) << n << " " << static_cast<double>(x);
    }
  }
}

// Values of the normalised eigenfunctions computed independently with 60-digit arithmetic
// from H_n(x) e^{−x²/2} / √(2^n n! √π).
TEST_F(OscEigen, HighIndices_HighPrecisionValues) {
  struct Case {
    int n;
    long double x, expected;
  };
  const std::vector<Case> cases = {
      {71, 0.75L, -0.102916773807693277794631L},  {71, 3.3L, -0.2238466987164397174667581L},
      {71, 6, 0.1189377505376093285487266L},      {71, -6, -0.1189377505376093285487266L},
      {71, 7.25L, 0.1531177657650877530098701L},  {71, 8, 0.002709719334121279502223472L},
      {71, 10, -0.02005055314289283624087446L},   {71, 13.5L, 0.0002727051302708592963080037L},
      {72, 0, 0.2299299152390355072697391L},      {72, 3.3L, 0.008270546518228735857096134L},
      {72, 6, 0.2468622290481642842470324L},      {72, 8, 0.2000251430664422047455879L},
      {75, 6, -0.2436454403514641029546778L},     {75, 7.25L, -0.2370768228755726993706295L},
      {75, 10, -0.1859413583801759975425499L},    {77, 0.75L, 0.02099761745754553221670597L},
      {77, 6, 0.1278894104860945314113959L},      {77, 8, -0.2344249834084788804682184L},
      {79, 7.25L, 0.2376529069311079189249769L},  {79, 13.5L, 0.01036334622013479812155003L},
      {80, 0, 0.2239914795058867260270909L},      {80, 0.75L, -0.2233550854069671901011249L},
      {80, 3.3L, -0.1937209952031504174807499L},  {80, 6, -0.1417044938630638036626274L},
      {80, 7.25L, 0.07661592557477158427468736L}, {80, 8, 0.2536916134487298237693228L},
      {80, 10, 0.1616294929345354201168961L},     {80, 13.5L, 0.01522289797955330425225269L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << " at " << static_cast<double>(c.x));
    // The same tight tolerance holds for every point, including x = 6, where the power series for
    // n = 70 is only good to about 1e-2.
    ExpectRelative(Phi(static_cast<std::uint8_t>(c.n), c.x), c.expected, 1e-15L);
  }
  for (int n : {71, 73, 75, 77, 79}) EXPECT_EQ(Phi(static_cast<std::uint8_t>(n), 0), 0) << n;
}

TEST_F(OscEigen, PhiUpTo_EqualsPhiBitForBit) {
  // The limits lie on both sides of 70 and 71, and include the smallest ones, where there is
  // little or nothing to build on.
  for (int maxN : {0, 1, 2, 3, 4, 7, 59, 70, 71, 72, 80}) {
    // Extreme arguments are included on purpose: the square of 1e-3000 underflows to zero,
    // e^(-800) at x = 40 is too small for a double but not for an extended real, and at 1e80 the
    // exponential is zero.
    for (long double x : {-6.0L, -5.905511811023622L, -0.047244L, -0.0L, 0.0L, 1e-3000L, 1.0L, 6.0L,
                          40.0L, 1e80L}) {
      // Has room for the highest index whatever maxN is; only the entries up to maxN are compared.
      std::array<long double, kEigenMaxIndex + 1> out{};
      PhiUpTo(static_cast<std::uint8_t>(maxN), x, out);
      for (int n = 0; n <= maxN; ++n) {
        EXPECT_TRUE(SameBits(out[n], Phi(static_cast<std::uint8_t>(n), x)))
            << maxN << " " << n << " " << static_cast<double>(x);
      }
    }
  }
}

TEST_F(OscEigen, LengthScale_StretchesCoordinate) {
  // φ evaluated with scale λ at x is √λ times the unscaled φ at λx.
  struct Case {
    int n;
    long double x;
  };
  const std::vector<Case> cases = {{0, 0}, {0, 0.3L}, {5, -1.1L}, {60, 2.2L}, {75, 3.1L}};
  std::vector<long double> unscaled;
  // Must run before SetLengthScale, since the scale affects every later call of Phi. The factor 2
  // is the λ set below, so these are the values at λx.
  for (const Case& c : cases) unscaled.push_back(Phi(static_cast<std::uint8_t>(c.n), 2 * c.x));
  SetLengthScale(2);
  EXPECT_EQ(LengthScale(), 2);
  // The norm at scale λ is √(λ/√π), about 1.0623 for λ = 2.
  ExpectRelative(PhiNorm(), std::sqrt(2 / std::sqrt(kPi)), 1e-18L);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].n);
    ExpectRelative(Phi(static_cast<std::uint8_t>(cases[i].n), cases[i].x),
                   std::sqrt(2.0L) * unscaled[i], 1e-17L);
  }
  // Initialising again must bring the scale back to 1, which the fixture relies on for the tests
  // that follow.
  InitOscEigen();
  EXPECT_EQ(LengthScale(), 1);
}

}  // namespace

}  // namespace filmview
