/*
 * Compares the means and spreads that FrameMoments and MomentsOf give with closed forms known from
 * quantum mechanics. Record makes a coherent or squeezed state from its parameters, and the tests
 * then follow it through one period, either frame by frame or at times of their own through
 * Vector. Number states are set by kind alone, and vectors without a usable norm must come back as
 * invalid.
 */
#include "film/Moments.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "film/States.hpp"

namespace filmview {

namespace {

constexpr long double kTolerance = 1e-9L;

// The kind is set last, so it is the one asked for whatever the calls before it left there.
GeneratorRecord Record(StateKind kind, Complex alpha, long double s, int frames = 15) {
  GeneratorRecord r(6.0L, 80, static_cast<std::uint8_t>(frames), 127);
  r.alpha = alpha;
  r.squeezeDegree = s;
  r.squeezeAngle = 0;
  if (kind == Kind::Coherent) MakeCoherentState(r);
  if (kind == Kind::Squeezed) MakeSqueezedState(r);
  r.kind = kind;
  return r;
}

// The span looks into the record's own array and covers c_0 to c_N, so the record must outlive it.
std::span<const Complex> Vector(const StateRecord& r) {
  return {r.coefficients.data(), static_cast<std::size_t>(r.maxCoefficient) + 1};
}

TEST(Moments, CoherentState_MinimalAndMovingMean) {
  const GeneratorRecord r = Record(Kind::Coherent, Complex(1.5L, -0.7L), 0);
  const std::complex<long double> alpha(1.5L, -0.7L);
  for (int i = 0; i <= r.maxFrame; ++i) {
    const Moments m = FrameMoments(r, i);
    // The last frame is 15, so 16 frames share a period. Frame 4 lies at t = π/2, where α = 1.5 −
    // 0.7i has turned to −0.7 − 1.5i.
    const long double t = kTwoPi / 16 * i;
    const auto turned = alpha * std::polar(1.0L, -t);
    ASSERT_TRUE(m.valid);
    EXPECT_NEAR(m.deltaX, 1 / std::sqrt(2.0L), kTolerance) << "frame " << i;
    EXPECT_NEAR(m.deltaP, 1 / std::sqrt(2.0L), kTolerance) << "frame " << i;
    EXPECT_NEAR(m.meanX, std::sqrt(2.0L) * turned.real(), kTolerance) << "frame " << i;
    EXPECT_NEAR(m.meanP, std::sqrt(2.0L) * turned.imag(), kTolerance) << "frame " << i;
  }
}

TEST(Moments, SqueezedVacuum_ProductBreathes) {
  const long double s = 0.8L;
  const GeneratorRecord r = Record(Kind::Squeezed, Complex(0, 0), s);
  const long double upper = std::cosh(2 * s) / 2;
  long double smallest = 1e9L, largest = 0;
  // The product is smallest at t = 0 and largest at t = π/4, which is i = 8. A grid without these
  // points would miss the two extremes checked after the loop.
  for (int i = 0; i < 64; ++i) {  // every π/32, the turning points included
    const Moments m = MomentsOf(Vector(r), kPi / 32 * i);
    ASSERT_TRUE(m.valid);
    EXPECT_GE(m.Product(), 0.5L - kTolerance);
    EXPECT_LE(m.Product(), upper + kTolerance);
    EXPECT_NEAR(m.meanX, 0, kTolerance);
    smallest = std::min(smallest, m.Product());
    largest = std::max(largest, m.Product());
  }
  EXPECT_NEAR(smallest, 0.5L, kTolerance);
  EXPECT_NEAR(largest, upper, kTolerance);
  const ProductRange range = UncertaintyRange(r);
  EXPECT_TRUE(range.valid);
  EXPECT_GE(range.smallest, 0.5L - kTolerance);
  EXPECT_LE(range.largest, upper + kTolerance);
}

TEST(Moments, NumberStateFrames_AreEigenstates) {
  GeneratorRecord r(6.0L, 20, 30, 127);
  r.kind = Kind::NumberStates;  // the coefficients do not count
  for (int i : {0, 1, 7, 20}) {
    const Moments m = FrameMoments(r, i);
    ASSERT_TRUE(m.valid);
    EXPECT_NEAR(m.meanX, 0, kTolerance);
    EXPECT_NEAR(m.deltaX, std::sqrt(i + 0.5L), kTolerance);
    EXPECT_NEAR(m.deltaP, std::sqrt(i + 0.5L), kTolerance);
  }
  EXPECT_FALSE(FrameMoments(r, 21).valid);  // beyond N the frame is empty
  // The product of state n is n + ½, which gives 0.5 at n = 0 and 20.5 at n = 20. The empty frames
  // 21 to 30 must not count.
  const ProductRange range = UncertaintyRange(r);
  EXPECT_NEAR(range.smallest, 0.5L, kTolerance);
  EXPECT_NEAR(range.largest, 20.5L, kTolerance);
}

TEST(Moments, VectorWithoutNorm_IsInvalid) {
  std::array<Complex, 3> zero{};
  EXPECT_FALSE(MomentsOf(zero, 0).valid);
  // Comparisons with a NaN are false, so a plain test for a norm of zero or less would let this
  // vector through.
  std::array<Complex, 2> wild{Complex(NAN, 0), Complex(1, 0)};
  EXPECT_FALSE(MomentsOf(wild, 0).valid);
}

}  // namespace

}  // namespace filmview
