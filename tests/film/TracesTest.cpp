/*
 * Checks the means ⟨x⟩ and ⟨p⟩ and the product Δx·Δp that TracesOf gives for the frames of a
 * state. Record builds the state, LadderOf sums its ladder-operator averages independently at t =
 * 0, and the tests turn these by e^{−it} to get the value expected in a frame. Other tests hold
 * the same means against the classical orbit and against sums over the sampled wave function. For
 * number states a frame stands for a quantum number n instead of a moment in time.
 */
#include "film/Traces.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <string>

#include "film/States.hpp"
#include "film/WaveFunction.hpp"
#include "numerics/OscEigen.hpp"

namespace filmview {

namespace {

constexpr long double kTolerance = 1e-9L;
using Cx = std::complex<long double>;

// Builds the state through the same functions that fill a film. For CoefficientFile it superposes
// two squeezed states, one of α and one of −α* with its angle turned by 0.4, which gives a state
// that is neither coherent nor squeezed. The argument frames is the last frame's index, so the
// record has frames + 1 of them, and it must fit in a uint8_t.
GeneratorRecord Record(StateKind kind, Complex alpha, long double s, long double theta,
                       int frames) {
  GeneratorRecord r(6.0L, 80, static_cast<std::uint8_t>(frames), 255);
  r.alpha = alpha;
  r.squeezeDegree = s;
  r.squeezeAngle = theta;
  if (kind == Kind::Coherent) MakeCoherentState(r);
  if (kind == Kind::Squeezed) MakeSqueezedState(r);
  if (kind == Kind::CoefficientFile) {
    MakeSqueezedState(r);
    // The first state must be saved before the second MakeSqueezedState, which writes its
    // coefficients into the same record.
    CopyToSaved(r);
    r.alpha = Complex(-alpha.re, alpha.im);
    r.squeezeAngle = theta + 0.4L;
    MakeSqueezedState(r);
    EXPECT_TRUE(AddSavedAndNormalise(r));
  }
  // Set last, so that the requested kind stands whatever the calls above left there.
  r.kind = kind;
  return r;
}

// ⟨a⟩, ⟨a²⟩ and ⟨a†a⟩ at t = 0, summed here with the standard library's complex numbers.
struct Ladder {
  Cx a, a2;
  long double number = 0;
};
// Uses ⟨a⟩ = Σ√n·c*(n−1)·c(n) and ⟨a²⟩ = Σ√(n(n−1))·c*(n−2)·c(n), so the sums start at n = 1 and n
// = 2. With c(0) = c(1) = 1/√2 it gives ⟨a⟩ = ½, ⟨a²⟩ = 0 and ⟨a†a⟩ = ½.
Ladder LadderOf(const StateRecord& r) {
  Ladder l;
  long double norm = 0;
  for (int n = 0; n <= r.maxCoefficient; ++n) {
    const Cx c(r.coefficients[n].re, r.coefficients[n].im);
    norm += std::norm(c);
    l.number += n * std::norm(c);
    if (n >= 1) {
      l.a += std::sqrt(static_cast<long double>(n)) *
             std::conj(Cx(r.coefficients[n - 1].re, r.coefficients[n - 1].im)) * c;
    }
    if (n >= 2) {
      l.a2 += std::sqrt(static_cast<long double>(n) * (n - 1)) *
              std::conj(Cx(r.coefficients[n - 2].re, r.coefficients[n - 2].im)) * c;
    }
  }
  // Dividing by the norm lets the record hold an unnormalised vector; the norm must not be 0.
  l.a /= norm;
  l.a2 /= norm;
  l.number /= norm;
  return l;
}

// Every frame's trace against the closed forms ⟨x⟩ = √2·Re(⟨a⟩e^{−it}), ⟨p⟩ = √2·Im(⟨a⟩e^{−it}),
// Δx² = Re(⟨a²⟩e^{−2it}) + ⟨a†a⟩ + ½ − ⟨x⟩², Δp² = −Re(⟨a²⟩e^{−2it}) + ⟨a†a⟩ + ½ − ⟨p⟩².
TEST(Traces, EveryFrame_FollowsClosedForms) {
  const struct {
    const char* name;
    StateKind kind;
    Complex alpha;
    long double s, theta;
    int frames;
  } cases[] = {
      {"coherent", Kind::Coherent, Complex(1.5L, -0.7L), 0, 0, 15},
      {"squeezed", Kind::Squeezed, Complex(1, 1), 0.5L, 0, 15},
      {"squeezed turned", Kind::Squeezed, Complex(-0.5L, 2), 0.9L, kPi / 5, 254},
      {"superposition", Kind::CoefficientFile, Complex(2, 0.5L), 0.3L, 0.2L, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const GeneratorRecord r = Record(c.kind, c.alpha, c.s, c.theta, c.frames);
    const Ladder l = LadderOf(r);
    const FilmTraces traces = TracesOf(r);
    ASSERT_EQ(traces.meanX.size(), static_cast<std::size_t>(c.frames + 1));
    for (int i = 0; i <= c.frames; ++i) {
      // The period is split into frames + 1 steps, so the last frame stops one step short of 2π
      // and does not repeat frame 0.
      const long double t = 2 * kPi * i / (c.frames + 1);
      const Cx a = l.a * std::polar(1.0L, -t);
      const long double x = std::sqrt(2.0L) * a.real();
      const long double p = std::sqrt(2.0L) * a.imag();
      const long double a2 = (l.a2 * std::polar(1.0L, -2 * t)).real();
      // For the coherent case at t = 0, α = 1.5 − 0.7i gives Re α² = 1.76, |α|² = 2.74 and ⟨x⟩² =
      // 4.5, hence Δx² = 1.76 + 2.74 + 0.5 − 4.5 = 0.5.
      const long double dx = std::sqrt(a2 + l.number + 0.5L - x * x);
      const long double dp = std::sqrt(-a2 + l.number + 0.5L - p * p);
      EXPECT_NEAR(traces.meanX[i], x, kTolerance) << "frame " << i;
      EXPECT_NEAR(traces.meanP[i], p, kTolerance) << "frame " << i;
      EXPECT_NEAR(traces.product[i], dx * dp, kTolerance) << "frame " << i;
      // The uncertainty relation with ħ = 1; the tolerance is there because a minimal state sits
      // on the bound and rounding may put it just below.
      EXPECT_GE(traces.product[i], 0.5L - kTolerance) << "frame " << i;
    }
  }
}

// A coherent state's mean is √2·α turned by e^{−it}; its spreads stay minimal.
TEST(Traces, CoherentState_OrbitOfAlphaAtMinimalProduct) {
  const GeneratorRecord r = Record(Kind::Coherent, Complex(1, 1), 0, 0, 15);
  const FilmTraces traces = TracesOf(r);
  for (int i = 0; i <= 15; ++i) {
    // With 16 frames the step is 2π/16 = π/8.
    const Cx a = Cx(1, 1) * std::polar(1.0L, -kPi * i / 8);
    EXPECT_NEAR(traces.meanX[i], std::sqrt(2.0L) * a.real(), kTolerance);
    EXPECT_NEAR(traces.meanP[i], std::sqrt(2.0L) * a.imag(), kTolerance);
    EXPECT_NEAR(traces.product[i], 0.5L, kTolerance);
  }
  // Frame 4 of 16 is a quarter period: ⟨x⟩ there is ⟨p⟩ at the start.
  EXPECT_EQ(PeriodFraction(r, 4), 0.25L);
  EXPECT_NEAR(traces.meanX[4], traces.meanP[0], kTolerance);
}

// For the oscillator the means move on the classical orbit, whatever the state.
TEST(Traces, ClassicalTwin_FollowsTheMeans) {
  for (const StateKind kind : {Kind::Coherent, Kind::Squeezed, Kind::CoefficientFile}) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    const GeneratorRecord r = Record(kind, Complex(-1.2L, 0.8L), 0.6L, 0.3L, 30);
    const FilmTraces traces = TracesOf(r);
    for (int i = 0; i <= 30; ++i) {
      // The twin has to stay with the means through the whole period, so a wrong direction of
      // turning or a wrong start would show in some frame.
      const PhasePoint twin = ClassicalTwin(r, i);
      ASSERT_TRUE(twin.valid);
      EXPECT_NEAR(twin.x, traces.meanX[i], kTolerance) << "frame " << i;
      EXPECT_NEAR(twin.p, traces.meanP[i], kTolerance) << "frame " << i;
    }
  }
  // A quarter turn takes x to p and p to −x.
  const PhasePoint turned = ClassicalOrbit({2, 1, true}, kPi / 2);
  EXPECT_NEAR(turned.x, 1, kTolerance);
  EXPECT_NEAR(turned.p, -2, kTolerance);
  // A default-constructed point is not valid, and the orbit must hand that on instead of moving
  // it.
  EXPECT_FALSE(ClassicalOrbit({}, 1).valid);
}

// The record has nine frames but coefficients only up to n = 5. Frames 0 to 5 show the eigenstates
// n = 0 to 5, at rest with Δx·Δp = n + ½; frames 6 to 8 have no state and hold NaN.
TEST(Traces, NumberStates_RestingEigenstatesNoneBeyondN) {
  GeneratorRecord r(6.0L, 5, 8, 127);
  r.kind = Kind::NumberStates;
  const FilmTraces traces = TracesOf(r);
  ASSERT_EQ(traces.product.size(), 9u);
  for (int i = 0; i <= 5; ++i) {
    EXPECT_NEAR(traces.meanX[i], 0, kTolerance);
    EXPECT_NEAR(traces.product[i], i + 0.5L, kTolerance);
    const PhasePoint twin = ClassicalTwin(r, i);
    EXPECT_TRUE(twin.valid);
    EXPECT_NEAR(twin.x, 0, kTolerance);
  }
  for (int i = 6; i <= 8; ++i) {
    EXPECT_TRUE(std::isnan(traces.meanX[i]) && std::isnan(traces.product[i])) << "frame " << i;
    EXPECT_FALSE(ClassicalTwin(r, i).valid);
  }
  // The three NaN entries must not reach the range, which runs from ½ for n = 0 to 5.5 for n = 5.
  const ValueRange range = RangeOf(traces.product);
  ASSERT_TRUE(range.valid);
  EXPECT_NEAR(range.smallest, 0.5L, kTolerance);
  EXPECT_NEAR(range.largest, 5.5L, kTolerance);
}

// The list starts with NaN on purpose: comparisons with NaN are false, so a search that took the
// first entry as its starting value would never leave it.
TEST(Traces, RangeOf_LeavesOutMissingValues) {
  constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
  const std::vector<long double> values = {kNaN, 2, -3, kNaN, 7};
  const ValueRange range = RangeOf(values);
  EXPECT_TRUE(range.valid);
  EXPECT_EQ(range.smallest, -3);
  EXPECT_EQ(range.largest, 7);
  // With no number left, whether from NaN alone or from an empty list, the range is marked not
  // valid.
  EXPECT_FALSE(RangeOf(std::vector<long double>{kNaN}).valid);
  EXPECT_FALSE(RangeOf({}).valid);
}

// The traces from the ladder operators and the wave function on the film's grid describe the
// same state: ⟨x⟩ as the grid's sum of x·|ψ|² agrees for a packet well inside [−xmax, xmax].
TEST(Traces, MeanOnTheGrid_AgreesWithTrace) {
  InitOscEigen();
  GeneratorRecord r = Record(Kind::Squeezed, Complex(1, 0.5L), 0.4L, 0.2L, 15);
  r.xmax = 10;
  const FilmTraces traces = TracesOf(r);
  WaveFunction wave;
  WaveSamples samples;
  for (int i : {0, 3, 10}) {
    wave.Evaluate(r, i, samples);
    long double weight = 0, moment = 0;
    for (int j = 0; j <= samples.maxPoint; ++j) {
      // The grid includes both ends: j = 0 lies at −xmax and j = maxPoint at +xmax.
      const long double x = -r.xmax + 2 * r.xmax * j / r.maxPoint;
      const long double rho = samples.Abs(j) * samples.Abs(j);
      weight += rho;
      moment += x * rho;
    }
    // The grid step cancels in this quotient, so the mean needs no factor for it.
    EXPECT_NEAR(moment / weight, traces.meanX[i], 1e-12L) << "frame " << i;
    // Here the step 2·xmax/maxPoint does count: the sum times the step is the integral of |ψ|²,
    // which is 1. A plain sum is accurate enough because the packet has all but vanished at both
    // ends.
    EXPECT_NEAR(weight * 2 * r.xmax / r.maxPoint, 1, 1e-12L) << "frame " << i;
  }
}

}  // namespace

}  // namespace filmview
