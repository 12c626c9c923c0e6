/*
 * Checks the complex arithmetic and the hyperbolic functions in extended precision, for the most
 * part by exact equality, so a formula that is only mathematically equivalent can fail. The
 * constants are compared by their bits. The operations run from one table: each case copies a
 * starting value, applies a function that changes it in place, and compares both parts with the
 * expected ones. SetCis is held against the library's cosine and sine over a wide range of angles,
 * and SinH and CosH against their exponential formulas.
 */
#include "numerics/ComplexMath.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>  // memcpy to read the bits of an extended real
#include <functional>
#include <string>
#include <vector>

namespace filmview {

namespace {

// The two parts of an 80-bit extended real: 64 bits of mantissa, whose leading one is stored, then
// the sign bit with 15 bits of exponent.
struct Bits {
  std::uint64_t mantissa;
  std::uint16_t signAndExponent;
};

// Relies on the little-endian x87 layout, with the mantissa in bytes 0 to 7 and sign and exponent
// in bytes 8 and 9. What follows in a long double is padding and is ignored.
Bits BitsOf(long double v) {
  unsigned char raw[sizeof(long double)] = {};
  std::memcpy(raw, &v, sizeof v);
  Bits b{};
  std::memcpy(&b.mantissa, raw, 8);
  std::memcpy(&b.signAndExponent, raw + 8, 2);
  return b;
}

// Doubling changes only the exponent, so both constants share one mantissa. With the bias 0x3FFF,
// pi = 1.57… · 2^1 has exponent 0x4000 and 2pi has 0x4001. The mantissa is rounded to nearest;
// cutting pi off would make it end in 4 instead of 5.
TEST(ComplexConstants, PiTwoPi_RoundedMantissa) {
  struct Case {
    const char* name;
    long double value;
    std::uint16_t exponent;
  };
  for (const Case& c : {Case{"pi", kPi, 0x4000}, Case{"2pi", kTwoPi, 0x4001}}) {
    const Bits b = BitsOf(c.value);
    EXPECT_EQ(b.mantissa, 0xC90FDAA22168C235u) << c.name;
    EXPECT_EQ(b.signAndExponent, c.exponent) << c.name;
  }
}

// The name also becomes part of the test's name, so it must be unique in the table and made of
// letters and digits.
struct OperationCase {
  std::string name;
  Complex z;
  std::function<void(Complex&)> apply;
  Complex expected;
};

class ComplexOperations : public ::testing::TestWithParam<OperationCase> {};

// Works on a copy, since the parameter is const. The comparison treats -0 and 0 as equal, which
// ScaleZero needs: -4 · 0 gives -0.
TEST_P(ComplexOperations, Operation_ExactResult) {
  const OperationCase& c = GetParam();
  Complex z = c.z;
  c.apply(z);
  EXPECT_EQ(z.re, c.expected.re) << c.name;
  EXPECT_EQ(z.im, c.expected.im) << c.name;
}

// The divisor cosh(0.5) with a numerator whose shortcut r/u differs in the last bit.
const long double kCosHalf = (std::exp(0.5L) + std::exp(-0.5L)) / 2;
const long double kR = 3 / 7.0L;
const long double kI = 6 / 7.0L;

// The Self cases pass z as its own argument, so an operation must read both parts before it
// overwrites one. For {1, 2} times itself, re becomes 1 - 4 = -3; computing im with that new re
// would give -3 · 2 + 2 · -3 = -12 instead of 4.
INSTANTIATE_TEST_SUITE_P(
    Table, ComplexOperations,
    ::testing::Values(
        OperationCase{"SetValue", {9, 9}, [](Complex& z) { z.SetValue(1.5L, -2); }, {1.5L, -2}},
        OperationCase{"Assign",
                      {9, 9},
                      [](Complex& z) {
                        z.Assign({3, -4});
                      },
                      {3, -4}},
        OperationCase{"Add",
                      {1, 2},
                      [](Complex& z) {
                        z.Add({3, 4});
                      },
                      {4, 6}},
        OperationCase{"Multiply",
                      {1, 2},
                      [](Complex& z) {
                        z.Multiply({3, 4});
                      },
                      {-5, 10}},
        OperationCase{"Divide",
                      {1, 2},
                      [](Complex& z) {
                        // With |3 + 4i|² = 25, the parts are (1·3 + 2·4) / 25 and (2·3 - 1·4) /
                        // 25.
                        z.Divide({3, 4});
                      },
                      {11 / 25.0L, 2 / 25.0L}},
        OperationCase{"DivideByReal",
                      {2, 6},
                      [](Complex& z) {
                        // Here the full formula and a plain division by 2 agree, 4 / 4 = 1 and 12
                        // / 4 = 3, so this case cannot tell them apart; the next one can.
                        z.Divide({2, 0});
                      },
                      {1, 3}},
        OperationCase{"DivideUsesFullFormula",
                      {kR, kI},
                      [](Complex& z) {
                        z.Divide({kCosHalf, 0});
                      },
                      {(kR * kCosHalf + kI * 0) / (kCosHalf * kCosHalf + 0 * 0),
                       (kI * kCosHalf - kR * 0) / (kCosHalf * kCosHalf + 0 * 0)}},
        OperationCase{"ScaleZero", {3, -4}, [](Complex& z) { z.Scale(0); }, {0, 0}},
        OperationCase{"ScaleMinusOne", {3, -4}, [](Complex& z) { z.Scale(-1); }, {-3, 4}},
        OperationCase{"Conjugate", {3, 4}, [](Complex& z) { z.Conjugate(); }, {3, -4}},
        OperationCase{"SetCisZero", {9, 9}, [](Complex& z) { z.SetCis(0); }, {1, 0}},
        OperationCase{"SelfMultiply", {0, 1}, [](Complex& z) { z.Multiply(z); }, {-1, 0}},
        OperationCase{"SelfMultiplyGeneral", {1, 2}, [](Complex& z) { z.Multiply(z); }, {-3, 4}},
        OperationCase{"SelfDivide", {1, 2}, [](Complex& z) { z.Divide(z); }, {1, 0}},
        OperationCase{"SelfAdd", {1.5L, -2}, [](Complex& z) { z.Add(z); }, {3, -4}},
        OperationCase{"SelfAssign", {1.5L, -2}, [](Complex& z) { z.Assign(z); }, {1.5L, -2}}),
    [](const auto& info) { return info.param.name; });

TEST(ComplexOperations, DivideRow_NotShortcut) {
  // Guards the table entry above: a division by the real part alone would pass it otherwise.
  EXPECT_NE((kR * kCosHalf) / (kCosHalf * kCosHalf), kR / kCosHalf);
}

TEST(ComplexOperations, AbsSquared_SumOfSquares) {
  EXPECT_EQ(Complex(3, 4).AbsSquared(), 25);
  EXPECT_EQ(Complex(-3, 4).AbsSquared(), 25);
}

TEST(ComplexOperations, CisQuarterTurn_IsI) {
  Complex z;
  z.SetCis(kPi / 2);
  // kPi / 2 is not exactly a quarter turn, so its cosine is about 2.5e-20 in size and not zero.
  // The sine differs from 1 by far less than the last bit and must be exactly 1.
  EXPECT_NEAR(z.re, 0, 1e-18L);
  EXPECT_EQ(z.im, 1);
}

TEST(ComplexOperations, Cis_AgreesWithLibrary) {
  // Covers zero, a tiny angle, the borders of the octants and quadrants on both sides of zero, a
  // value just above pi/4, and sizes beyond 32-bit and 64-bit integers, where reducing the angle
  // is hardest.
  std::vector<long double> angles = {0.0L, 1e-30L,  kPi / 4,     -kPi / 4, 0.7853981634L, kPi / 2,
                                     kPi,  -kPi,    3 * kPi / 2, 2 * kPi,  100.0L,        -502.4L,
                                     1e6L, -2.1e9L, 0x1p31L + 1, 1e30L};
  // Every phase factor of the longest film: −n·t for n ≤ 80 and 255 frames.
  for (int n = 0; n <= 80; n += 7) {
    // The steps of 7 and 11 take a sample: n up to 77 and i up to 253, 12 · 24 = 288 angles.
    for (int i = 0; i <= 254; i += 11) angles.push_back(-(n * ((kTwoPi / 255) * i)));
  }
  const long double tolerance = 4 * 0x1p-64L;
  for (long double x : angles) {
    Complex z;
    z.SetCis(x);
    EXPECT_NEAR(z.re, std::cos(x), tolerance) << static_cast<double>(x);
    EXPECT_NEAR(z.im, std::sin(x), tolerance) << static_cast<double>(x);
  }
  Complex z;
  // A NaN angle must come out as NaN in both parts and not as some ordinary point of the circle.
  z.SetCis(std::nanl(""));
  EXPECT_TRUE(std::isnan(z.re) && std::isnan(z.im));
}

TEST(Hyperbolic, SinhCosh_ExponentialFormula) {
  for (long double x : {0.0L, 0.5L, 1.0L, -2.0L, 3.25L, 20.0L}) {
    // Exact equality ties SinH and CosH to this very formula; a library sinh may differ in the
    // last bit.
    EXPECT_EQ(SinH(x), (std::exp(x) - std::exp(-x)) / 2) << x;
    EXPECT_EQ(CosH(x), (std::exp(x) + std::exp(-x)) / 2) << x;
    // The identity can be checked only for small x. At 20 both squares are near 5.9e16, where
    // neighbouring extended reals are about 0.004 apart, so their difference no longer gives 1 to
    // 1e-16.
    if (std::fabs(x) <= 3.25L) {
      EXPECT_NEAR(CosH(x) * CosH(x) - SinH(x) * SinH(x), 1, 1e-16L) << x;
    }
  }
  EXPECT_EQ(SinH(0), 0);
  EXPECT_EQ(CosH(0), 1);
}

}  // namespace

}  // namespace filmview
