/*
 * Checks the coefficients of coherent and squeezed states, the normalised sum of two states, and
 * the share of a state's norm that c_0 to c_N hold. Record fills the whole array with 99 first, so
 * a slot that was not written can be told from a computed one. The expected values come from a
 * table, from the closed formula in std::complex, or from a long series. A superposition needs its
 * calls in order: make the first state, save it, make the second, then add.
 */
#include "film/States.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>  // an independent form of the coherent amplitudes
#include <functional>
#include <string>
#include <vector>

namespace filmview {

namespace {

// The tolerance is relative. For an expected 0 it shrinks to 1e-315, so a zero has to be met
// practically exactly.
void ExpectClose(long double actual, long double expected, const std::string& what) {
  const long double tolerance = 1e-15L * std::max(std::fabs(expected), 1e-300L);
  EXPECT_LE(std::fabs(actual - expected), tolerance)
      << what << ": actual " << static_cast<double>(actual) << " expected "
      << static_cast<double>(expected);
}

// This sets the parameters but does not make the state. The caller follows with a Make call, or
// sets the kind by hand where the vector is not needed.
GeneratorRecord Record(int maxCoefficient, Complex alpha, long double s = 0.5L,
                       long double theta = 0) {
  GeneratorRecord r(6.0L, static_cast<std::uint8_t>(maxCoefficient), 127, 127);
  r.alpha = alpha;
  r.squeezeDegree = s;
  r.squeezeAngle = theta;
  for (Complex& c : r.coefficients) c = Complex(99, 99);  // shows what was not written
  return r;
}

// make is a function, so the record is built while the test runs and not when the table is
// registered.
struct VectorCase {
  std::string name;
  std::function<GeneratorRecord()> make;
  StateKind kind;
  std::vector<Complex> expected;  // c_0..c_N
};

class StateVectors : public ::testing::TestWithParam<VectorCase> {};

TEST_P(StateVectors, State_KnownCoefficients) {
  const VectorCase& c = GetParam();
  const GeneratorRecord r = c.make();
  EXPECT_EQ(r.kind, c.kind);
  // The loop follows the length of the table, so CoherentVacuum with N = 59 is checked on its
  // first four coefficients.
  for (std::size_t n = 0; n < c.expected.size(); ++n) {
    const std::string at = c.name + " c" + std::to_string(n);
    ExpectClose(r.coefficients[n].re, c.expected[n].re, at + ".re");
    ExpectClose(r.coefficients[n].im, c.expected[n].im, at + ".im");
  }
}

GeneratorRecord Coherent(int n, Complex alpha) {
  GeneratorRecord r = Record(n, alpha);
  MakeCoherentState(r);
  return r;
}

GeneratorRecord Squeezed(int n, Complex alpha, long double s, long double theta) {
  GeneratorRecord r = Record(n, alpha, s, theta);
  MakeSqueezedState(r);
  return r;
}

INSTANTIATE_TEST_SUITE_P(
    Table, StateVectors,
    ::testing::Values(
        VectorCase{"CoherentVacuum",
                   [] {
                     return Coherent(59, {0, 0});
                   },
                   Kind::Coherent,
                   {{1, 0}, {0, 0}, {0, 0}, {0, 0}}},
        VectorCase{"CoherentRealAmplitude",
                   [] {
                     // c_0 = e^(−1/2), c_1 = c_0 and c_2 = c_1/√2. The squares add up to about
                     // 0.92, because a coherent vector is not rescaled after it is cut off at N.
                     return Coherent(2, {1, 0});
                   },
                   Kind::Coherent,
                   {{0.6065306597126334L, 0}, {0.6065306597126334L, 0}, {0.4288819424803534L, 0}}},
        VectorCase{"UnsqueezedIsNormalisedCoherent",
                   [] {
                     // The ratios 1, 1, 1/√2, 1/√6 are those of the coherent state, but here the
                     // cut vector is normalised. The squares add up to 8/3, so c_0 = √(3/8) =
                     // 0.6124.
                     return Squeezed(3, {1, 0}, 0, 0);
                   },
                   Kind::Squeezed,
                   {{0.6123724356957945L, 0},
                    {0.6123724356957945L, 0},
                    {0.4330127018922193L, 0},
                    {0.25L, 0}}},
        VectorCase{"SqueezedVacuum",
                   [] {
                     // With α = 0 the odd coefficients vanish, c_2/c_0 = −tanh(1)/√2 = −0.5385 and
                     // c_4/c_2 = −tanh(1)·√3/2 = −0.6596.
                     return Squeezed(4, {0, 0}, 1, 0);
                   },
                   Kind::Squeezed,
                   {{0.8403141816474311L, 0},
                    {0, 0},
                    {-0.4525330451756739L, 0},
                    {0, 0},
                    {0.2984726438825502L, 0}}},
        VectorCase{"SingleCoefficient",
                   [] {
                     return Squeezed(0, {1, 0}, 0.5L, 0);
                   },
                   Kind::Squeezed,
                   {{1, 0}}},
        VectorCase{"TwoCoefficients",
                   [] {
                     // c_1/c_0 = 1 + tanh(0.5) = 1.4621, and the pair is then scaled to norm 1.
                     return Squeezed(1, {1, 0}, 0.5L, 0);
                   },
                   Kind::Squeezed,
                   {{0.5645316551583756L, 0}, {0.8254114188234524L, 0}}}),
    [](const auto& info) { return info.param.name; });

TEST(CoherentState, Amplitudes_PoissonTimesPhase) {
  const Complex alpha(1.25L, -0.75L);
  const GeneratorRecord r = Coherent(40, alpha);
  const std::complex<long double> a(alpha.re, alpha.im);
  long double factorial = 1;
  for (int n = 0; n <= 40; ++n) {
    if (n > 0) factorial *= n;
    const std::complex<long double> expected =
        std::exp(-std::norm(a) / 2) * std::pow(a, n) / std::sqrt(factorial);
    EXPECT_NEAR(r.coefficients[n].re, expected.real(), 1e-17L) << n;
    EXPECT_NEAR(r.coefficients[n].im, expected.imag(), 1e-17L) << n;
  }
  EXPECT_EQ(r.coefficients[41].re, 99);  // beyond N nothing is written
}

TEST(SqueezedState, Vacuum_RatioParityAnyLength) {
  for (int n : {2, 3, 10, 59, 80}) {
    const GeneratorRecord r = Squeezed(n, {0, 0}, 1, 0);
    // Normalising scales both coefficients alike, so their ratio −tanh(1)/√2 does not depend on N.
    ExpectClose(r.coefficients[2].re / r.coefficients[0].re, -0.5385283921883663L,
                "ratio at N=" + std::to_string(n));
    for (int k = 1; k <= n; k += 2) {
      EXPECT_EQ(r.coefficients[k].re, 0) << n << " " << k;
      EXPECT_EQ(r.coefficients[k].im, 0) << n << " " << k;
    }
    // Index 80 is the last one, so at N = 80 there is no next slot to look at.
    if (n < 80) {
      EXPECT_EQ(r.coefficients[n + 1].re, 99) << n;
    }
  }
}

// Two steps in n bring a factor e^(2iθ), which is i at θ = π/4. c_2 thus becomes imaginary and c_4
// changes its sign, with the sizes of the unturned state. The parts that vanish come from a
// rounded cosine or sine, so they are near 0 and not exactly 0.
TEST(SqueezedState, QuarterAngle_TurnsEvenOnes) {
  const GeneratorRecord r = Squeezed(4, {0, 0}, 1, kPi / 4);
  ExpectClose(r.coefficients[0].re, 0.8403141816474311L, "c0");
  ExpectClose(r.coefficients[2].im, -0.4525330451756739L, "c2.im");
  EXPECT_NEAR(r.coefficients[2].re, 0, 1e-18L);
  ExpectClose(r.coefficients[4].re, -0.2984726438825502L, "c4.re");
  EXPECT_NEAR(r.coefficients[4].im, 0, 1e-18L);
}

// The second coefficient is written even at N = 0, so its slot must exist; the third is left
// alone.
TEST(SqueezedState, OneCoefficient_SecondWritten) {
  const GeneratorRecord r = Squeezed(0, {1, 0}, 0.5L, 0);
  EXPECT_NE(r.coefficients[1].re, 99);
  EXPECT_EQ(r.coefficients[2].re, 99);
}

TEST(Superposition, OppositeAlphas_OddOnesCancel) {
  GeneratorRecord r = Squeezed(59, {3, 0}, 0.5L, 0);
  // MakeSqueezedState overwrites the coefficients, so the first state has to be saved before the
  // second is made.
  CopyToSaved(r);
  r.alpha = Complex(-3, 0);
  MakeSqueezedState(r);
  ASSERT_TRUE(AddSavedAndNormalise(r));
  EXPECT_EQ(r.kind, Kind::CoefficientFile);
  long double norm = 0;
  for (int n = 0; n <= 59; ++n) {
    if (n % 2 == 1) {
      // Changing the sign of α multiplies c_n by (−1)^n. Both vectors pass through the same
      // rounding, so the odd ones cancel to exactly 0.
      EXPECT_EQ(r.coefficients[n].re, 0) << n;
      EXPECT_EQ(r.coefficients[n].im, 0) << n;
    }
    norm += r.coefficients[n].AbsSquared();
  }
  EXPECT_NEAR(norm, 1, 1e-17L);
}

TEST(Superposition, WithItself_VectorNormalised) {
  GeneratorRecord r = Coherent(6, {1, 0.5L});  // truncated, so not normalised on its own
  const auto original = r.coefficients;
  CopyToSaved(r);
  // Index 80 lies far beyond N = 6, so the copy covers the whole array and not just the
  // coefficients in use.
  EXPECT_EQ(r.savedCoefficients[80].re, original[80].re);
  // c + c = 2c, which normalised is c over its own length; the factor 2 drops out.
  ASSERT_TRUE(AddSavedAndNormalise(r));
  long double norm = 0;
  for (int n = 0; n <= 6; ++n) norm += original[n].AbsSquared();
  for (int n = 0; n <= 6; ++n) {
    ExpectClose(r.coefficients[n].re, original[n].re / std::sqrt(norm), "re");
    ExpectClose(r.coefficients[n].im, original[n].im / std::sqrt(norm), "im");
  }
}

// A sum of zero has no norm to divide by. The refusal must leave the kind and the vector as they
// were, so the state can still be used.
TEST(Superposition, CancelEntirely_Refused) {
  GeneratorRecord r = Coherent(5, {1, 1});
  CopyToSaved(r);
  for (int n = 0; n <= 5; ++n) r.coefficients[n].Scale(-1);
  const auto before = r.coefficients;
  EXPECT_FALSE(AddSavedAndNormalise(r));
  EXPECT_EQ(r.kind, Kind::Coherent);
  for (int n = 0; n <= 5; ++n) EXPECT_EQ(r.coefficients[n].re, before[n].re) << n;
}

// The share of the norm that the first N + 1 coefficients of the whole squeezed state hold,
// from a long series of its expansion: S_N over the sum of 600 terms.
long double SqueezedShareBySeries(std::complex<long double> alpha, long double s, long double theta,
                                  int lastIndex) {
  const std::complex<long double> mu = std::cosh(s);
  const std::complex<long double> nu = std::polar(std::sinh(s), 2 * theta);
  const std::complex<long double> beta = mu * alpha + nu * std::conj(alpha);
  // The series may start from c_0 = 1, because the missing factor cancels in held / whole. The 0
  // for before stands in for c_−1, which the factor √0 removes at n = 0.
  std::complex<long double> before = 0, c = 1;
  long double held = 0, whole = 0;
  for (int n = 0; n < 600; ++n) {
    whole += std::norm(c);
    if (n <= lastIndex) held += std::norm(c);
    const std::complex<long double> next =
        (beta * c - nu * std::sqrt(static_cast<long double>(n)) * before) /
        (mu * std::sqrt(static_cast<long double>(n + 1)));
    before = c;
    c = next;
  }
  return held / whole;
}

TEST(NormCoverage, Coherent_PoissonShare) {
  const struct {
    Complex alpha;
    int maxCoefficient;
    long double held;
    int needed;
  } cases[] = {
      {{3, 0}, 10, 0.705988320340512L, 18},  // P(n ≤ 10) for a Poisson mean of 9
      {{0, 3}, 17, 0.9946804287488185L, 18},
      {{1, 1}, 59, 1, 7},
  };
  for (const auto& c : cases) {
    GeneratorRecord r = Record(c.maxCoefficient, c.alpha);
    r.kind = Kind::Coherent;
    const NormCoverage coverage = CoverageOf(r);
    EXPECT_NEAR(static_cast<double>(coverage.held), static_cast<double>(c.held), 1e-13);
    EXPECT_EQ(coverage.needed, c.needed);
    EXPECT_EQ(r.coefficients[0].re, 99) << "the record is left as it is";
  }
  GeneratorRecord far = Record(80, {13, 0});
  far.kind = Kind::Coherent;
  EXPECT_LT(CoverageOf(far).held, 1e-10L) << "a mean of 169 lies far beyond n = 80";
  // A count of 0 says that even the longest vector does not reach the share.
  EXPECT_EQ(CoverageOf(far).needed, 0);
}

TEST(NormCoverage, Squeezed_ShareOfWholeState) {
  const struct {
    std::complex<long double> alpha;
    long double s, theta;
    int maxCoefficient;
  } cases[] = {
      {{2, 1}, 0.7L, 0.3L, 12},  {{0, 0}, 1.2L, 0, 20}, {{1, 1}, -0.8L, 1.0L, 5},
      {{3, -2}, 0.4L, 2.0L, 30}, {{1, 1}, 0.5L, 0, 59}, {{2, 0}, 0, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.s));
    GeneratorRecord r = Record(c.maxCoefficient, {c.alpha.real(), c.alpha.imag()}, c.s, c.theta);
    r.kind = Kind::Squeezed;
    const NormCoverage coverage = CoverageOf(r);
    const long double expected = SqueezedShareBySeries(c.alpha, c.s, c.theta, c.maxCoefficient);
    EXPECT_NEAR(static_cast<double>(coverage.held), static_cast<double>(expected), 1e-12);
    // needed is the first count whose share reaches 99 %
    int needed = 0;
    // needed stays 0 if no index up to the last reaches the share, which is also how CoverageOf
    // reports it.
    for (int n = 0; n <= kMaxCoefficientIndex && needed == 0; ++n)
      if (SqueezedShareBySeries(c.alpha, c.s, c.theta, n) >= kEnoughNorm) needed = n + 1;
    EXPECT_EQ(coverage.needed, needed);
  }
  // At s = 0 the factor μ is 1 and ν is 0, so the squeezed reckoning must give the coherent share.
  GeneratorRecord coherent = Record(3, {2, 0}, 0);
  coherent.kind = Kind::Coherent;
  GeneratorRecord unsqueezed = coherent;
  unsqueezed.kind = Kind::Squeezed;
  EXPECT_NEAR(static_cast<double>(CoverageOf(unsqueezed).held),
              static_cast<double>(CoverageOf(coherent).held), 1e-15);
}

TEST(NormCoverage, OtherKinds_HeldWhole) {
  for (StateKind kind : {Kind::None, Kind::NumberStates, Kind::CoefficientFile}) {
    // With α = 13 a coherent state would have almost nothing in its first three coefficients; a
    // share of 1 shows that α is not looked at for these kinds.
    GeneratorRecord r = Record(2, {13, 0});
    r.kind = kind;
    EXPECT_EQ(CoverageOf(r).held, 1);
  }
}

// A count of 200 fits the byte that holds it but not the array. The sum runs over the whole array,
// so a single 99 left over would spoil the norm of 1.
TEST(StateRecords, CountBeyondArray_StaysInside) {
  GeneratorRecord r = Record(200, {1, 0});
  MakeSqueezedState(r);
  MakeCoherentState(r);
  long double norm = 0;
  for (const Complex& c : r.coefficients) norm += c.AbsSquared();
  EXPECT_NEAR(norm, 1, 1e-15L);
}

}  // namespace

}  // namespace filmview
