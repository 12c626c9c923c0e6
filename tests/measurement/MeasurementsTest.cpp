/*
 * Tests the class that draws outcomes and collects them in two histograms, one for energy and one
 * for a frame's grid. Each histogram belongs to one distribution: measuring that one again adds to
 * the counts, measuring another starts them from zero, and the other histogram is left alone. A
 * measurement without an outcome must leave the counts, the latest outcome and the random sequence
 * as they were.
 */
#include "measurement/Measurements.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

#include "PlayerFilm.hpp"  // MakePlayerFilm
#include "numerics/OscEigen.hpp"

namespace filmview {

namespace {

constexpr std::uint64_t kSeed = 7;

std::unique_ptr<Film> SuperpositionFilm() {
  InitOscEigen();
  auto film = MakePlayerFilm();
  film->kind = Kind::CoefficientFile;
  // Left unnormalised: the squares sum to 2, so each of the two levels has probability 1/2.
  film->coefficients[0] = Complex(1, 0);
  film->coefficients[1] = Complex(1, 0);
  return film;
}

// Three samples 0, 255, 0. Only the middle one is set; the outer two rely on a new frame starting
// with zero levels.
FrameBuffer Triangle() {
  FrameBuffer frame(2);
  frame.levels[1] = 255;
  return frame;
}

TEST(EnergyHistogram, CountsAndFrequencies) {
  EnergyHistogram h;
  // Without any outcome the frequency is 0, not the result of 0/0.
  EXPECT_EQ(h.Frequency(3), 0);
  for (const int n : {3, 3, 0, 80}) h.Add(n);
  EXPECT_EQ(h.preparations(), 4u);
  EXPECT_EQ(h.Count(3), 2u);
  EXPECT_DOUBLE_EQ(h.Frequency(3), 0.5);
  EXPECT_DOUBLE_EQ(h.Frequency(80), 0.25);
  h.Clear();
  EXPECT_EQ(h.preparations(), 0u);
  EXPECT_EQ(h.Count(3), 0u);
}

TEST(GridHistogram, BinsHoldTheirOutcomes) {
  GridHistogram h;
  // With four bins, 0.0 and 0.24 fall in the first, while 0.25 and 0.5 each open the next one,
  // since a lower edge belongs to its bin. 0.99, 1.0 and 1.5 share the last, which also takes
  // fractions of 1 and above.
  for (const double f : {0.0, 0.24, 0.25, 0.5, 0.99, 1.0, 1.5}) h.Add(f);
  EXPECT_EQ(h.preparations(), 7u);
  EXPECT_EQ(h.Binned(4), (std::vector<std::uint64_t>{2, 1, 1, 3}));
  EXPECT_EQ(h.Binned(1), (std::vector<std::uint64_t>{7}));
  h.Clear();
  EXPECT_EQ(h.Binned(2), (std::vector<std::uint64_t>{0, 0}));
}

// The lesson's case: a hundred energy measurements of |0> + |1> fill two bars towards 1/2.
TEST(Measurements, HundredEnergyMeasurementsOfTwoLevels) {
  auto film = SuperpositionFilm();
  Measurements m(kSeed);
  const auto last = m.MeasureEnergy(*film, 0, 100);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->observable, Observable::Energy);
  EXPECT_EQ(m.latest()->n, last->n);
  EXPECT_EQ(m.energy().preparations(), 100u);
  EXPECT_EQ(m.energy().Count(0) + m.energy().Count(1), 100u);
  // The tolerance is four standard deviations of a frequency over 100 fair draws (0.05 each).
  EXPECT_NEAR(m.energy().Frequency(0), 0.5, 0.2);
  m.MeasureEnergy(*film, 3);  // another frame of the same state adds to the same histogram
  EXPECT_EQ(m.energy().preparations(), 101u);
}

TEST(Measurements, AnotherDistributionStartsAfresh) {
  auto film = SuperpositionFilm();
  Measurements m(kSeed);
  m.MeasureEnergy(*film, 0, 10);
  // A third equal coefficient moves the probabilities from 1/2 each to 1/3 each, so the ten
  // earlier outcomes no longer fit and only the next three count.
  film->coefficients[2] = Complex(1, 0);
  m.MeasureEnergy(*film, 0, 3);
  EXPECT_EQ(m.energy().preparations(), 3u);

  FrameBuffer frame = Triangle();
  m.MeasureOnGrid(Observable::Position, frame, 6, 10);
  m.MeasureOnGrid(Observable::Position, frame, 6, 5);
  EXPECT_EQ(m.grid().preparations(), 15u);
  m.MeasureOnGrid(Observable::Momentum, frame, 6, 4);  // same levels, another question
  EXPECT_EQ(m.grid().preparations(), 4u);
  EXPECT_EQ(m.gridObservable(), Observable::Momentum);
  // One level changed by one step is enough to make it another distribution.
  frame.levels[0] = 1;  // another frame
  m.MeasureOnGrid(Observable::Momentum, frame, 6, 2);
  EXPECT_EQ(m.grid().preparations(), 2u);
  EXPECT_EQ(m.energy().preparations(), 3u);  // the energy histogram stays meanwhile
}

TEST(Measurements, TellsWhichStateItsHistogramsBelongTo) {
  auto film = SuperpositionFilm();
  Measurements m(kSeed);
  const FrameBuffer frame = Triangle();
  EXPECT_FALSE(m.CountsEnergyOf(*film, 0)) << "nothing counted yet";
  EXPECT_FALSE(m.HoldsGridOf(Observable::Position, frame));
  m.MeasureEnergy(*film, 0);
  m.MeasureOnGrid(Observable::Position, frame, 6);
  // Frame 9 was never measured, but a coefficient state has the same energy distribution in every
  // frame.
  EXPECT_TRUE(m.CountsEnergyOf(*film, 9));
  EXPECT_TRUE(m.HoldsGridOf(Observable::Position, frame));
  EXPECT_FALSE(m.HoldsGridOf(Observable::Momentum, frame));
  FrameBuffer other = Triangle();
  other.levels[2] = 3;
  EXPECT_FALSE(m.HoldsGridOf(Observable::Position, other));
  // In a number-state film each frame shows another eigenstate, so here the frame number does
  // decide.
  film->kind = Kind::NumberStates;
  m.MeasureEnergy(*film, 1);
  EXPECT_TRUE(m.CountsEnergyOf(*film, 1));
  EXPECT_FALSE(m.CountsEnergyOf(*film, 0)) << "another eigenstate of the number-state film";
}

TEST(Measurements, GridOutcomeInTheFramesRange) {
  Measurements m(kSeed);
  const auto outcome = m.MeasureOnGrid(Observable::Position, Triangle(), 4);
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->observable, Observable::Position);
  EXPECT_EQ(outcome->value, GridValue(outcome->fraction, 4));
  // The strict bounds suit Triangle, whose density falls to 0 at both ends of the range.
  EXPECT_GT(outcome->value, -4);
  EXPECT_LT(outcome->value, 4);
}

TEST(Measurements, NothingToMeasureChangesNothing) {
  auto film = SuperpositionFilm();
  // Both start from one seed; fresh makes the same measurements without the refused ones.
  Measurements m(kSeed), fresh(kSeed);
  m.MeasureEnergy(*film, 0, 5);
  const auto before = m.latest();
  film->kind = Kind::NumberStates;
  EXPECT_EQ(m.MeasureEnergy(*film, 70, 1), std::nullopt);  // beyond N
  EXPECT_EQ(m.MeasureOnGrid(Observable::Position, FrameBuffer(4), 6), std::nullopt);
  EXPECT_EQ(m.energy().preparations(), 5u);
  EXPECT_EQ(m.latest()->n, before->n);
  // No random number was spent: the next outcomes are those a run without the refusals gives.
  film->kind = Kind::CoefficientFile;
  // Brings fresh to the point where m stood before the refusals, so that the next 50 draws can be
  // compared.
  fresh.MeasureEnergy(*film, 0, 5);
  EXPECT_EQ(m.MeasureEnergy(*film, 0, 50)->n, fresh.MeasureEnergy(*film, 0, 50)->n);
  // The last outcome alone could agree by chance; the count over all 55 is the sharper check.
  EXPECT_EQ(m.energy().Count(0), fresh.energy().Count(0));
}

TEST(Measurements, ClearEmptiesBoth) {
  auto film = SuperpositionFilm();
  Measurements m(kSeed);
  m.MeasureEnergy(*film, 0, 5);
  m.MeasureOnGrid(Observable::Position, Triangle(), 6, 5);
  m.Clear();
  EXPECT_EQ(m.energy().preparations(), 0u);
  EXPECT_EQ(m.grid().preparations(), 0u);
  EXPECT_EQ(m.latest(), std::nullopt);
  EXPECT_EQ(m.gridObservable(), std::nullopt);
  m.MeasureOnGrid(Observable::Position, Triangle(), 6, 5);  // the same frame counts from 0
  EXPECT_EQ(m.grid().preparations(), 5u);
}

}  // namespace

}  // namespace filmview
