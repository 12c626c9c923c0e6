/*
 * Checks momentum films against position films, using position films as the yardstick. A source
 * film gets its coefficients, goes through Compute and is handed to ComputeMomentumFilm, which
 * fills a second film; the integer levels of two films are then compared point by point. The
 * comparisons rest on one identity: the momentum wave function has the same coefficients with
 * number n multiplied by (−i)^n.
 */
#include "film/MomentumFilm.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "PlayerFilm.hpp"   // MakePlayerFilm
#include "TestWorkers.hpp"  // the test program's frame workers
#include "film/States.hpp"
#include "numerics/OscEigen.hpp"

namespace filmview {

namespace {

// Fills in the coefficients only; the caller must run Compute before reading the levels.
std::unique_ptr<Film> CoherentFilm(Complex alpha) {
  InitOscEigen();
  auto film = MakePlayerFilm();
  film->alpha = alpha;
  MakeCoherentState(*film);
  return film;
}

// The loop bounds come from a, so b needs at least as many frames and points.
int LargestLevelDifference(const Film& a, const Film& b) {
  int largest = 0;
  for (int i = 0; i <= a.maxFrame; ++i) {
    for (int j = 0; j <= a.maxPoint; ++j) {
      largest = std::max(largest, std::abs(a.frames[i]->levels[j] - b.frames[i]->levels[j]));
    }
  }
  return largest;
}

TEST(MomentumFilm, TurnedCoefficient_ByPowersOfMinusI) {
  const Complex c(0.25L, -3);
  const Complex expected[] = {{0.25L, -3}, {-3, -0.25L}, {-0.25L, 3}, {3, 0.25L}, {0.25L, -3}};
  for (int n = 0; n < 5; ++n) {
    const Complex turned = TurnedCoefficient(c, n);
    EXPECT_EQ(turned.re, expected[n].re) << "n = " << n;
    EXPECT_EQ(turned.im, expected[n].im) << "n = " << n;
  }
}

// The momentum wave function of the coherent state of α is the coherent state of −iα: its
// momentum film is that state's position film.
TEST(MomentumFilm, CoherentState_IsPositionFilmOfMinusIAlpha) {
  const auto source = CoherentFilm(Complex(1.2L, 0.9L));
  ASSERT_EQ(Compute(*source, false, TestWorkers()), ComputeStatus::Done);
  auto momentum = MakePlayerFilm();
  ASSERT_EQ(ComputeMomentumFilm(*source, *momentum, TestWorkers()), ComputeStatus::Done);
  // −i·(1.2 + 0.9i) = 0.9 − 1.2i.
  const auto reference = CoherentFilm(Complex(0.9L, -1.2L));
  ASSERT_EQ(Compute(*reference, false, TestWorkers()), ComputeStatus::Done);
  // One level of slack, since a tiny rounding difference can carry a density over the boundary
  // between two levels.
  EXPECT_LE(LargestLevelDifference(*momentum, *reference), 1);
  EXPECT_GT(LargestLevelDifference(*momentum, *source), 100);  // a different film indeed
}

TEST(MomentumFilm, NumberStates_SameAsPositionAndSourceKept) {
  InitOscEigen();
  auto source = MakePlayerFilm();
  source->maxFrame = 12;
  ASSERT_EQ(Compute(*source, true, TestWorkers()), ComputeStatus::Done);
  // Kept before the call, so that a change to the source would show below.
  const StateRecord kept = source->KeepState();
  const auto levels = source->frames[5]->levels;
  auto momentum = MakePlayerFilm();
  ASSERT_EQ(ComputeMomentumFilm(*source, *momentum, TestWorkers()), ComputeStatus::Done);
  EXPECT_EQ(LargestLevelDifference(*momentum, *source), 0);  // |φ̃_n(p)|² = |φ_n(p)|²
  EXPECT_EQ(source->frames[5]->levels, levels);
  EXPECT_EQ(source->kind, kept.kind);
  EXPECT_EQ(momentum->maxFrame, 12);
}

TEST(MomentumFilm, VectorWithoutNorm_IsRefused) {
  InitOscEigen();
  auto source = MakePlayerFilm();
  source->kind = Kind::CoefficientFile;  // all coefficients 0
  auto momentum = MakePlayerFilm();
  EXPECT_EQ(ComputeMomentumFilm(*source, *momentum, TestWorkers()), ComputeStatus::ZeroNorm);
}

}  // namespace

}  // namespace filmview
