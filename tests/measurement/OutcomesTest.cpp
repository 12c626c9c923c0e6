/*
 * Holds drawn outcomes against the distributions they should follow: χ² for energy counts, the
 * Kolmogorov distance for fractions on the grid. A test fills a film with a state, computes its
 * frames where it needs them, takes probabilities or a frame from it and draws with a seeded
 * generator. Further tests cover states and frames that give no outcome, the frame made for a
 * single eigenstate, and the recorded sequence of one seed.
 */
#include "measurement/Outcomes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "OutcomeSequence.hpp"
#include "PlayerFilm.hpp"  // MakePlayerFilm
#include "Statistics.hpp"
#include "TestWorkers.hpp"  // the test program's frame workers
#include "film/FilmCompute.hpp"
#include "film/MomentumFilm.hpp"
#include "film/States.hpp"
#include "numerics/OscEigen.hpp"

namespace filmview {

namespace {

constexpr std::uint64_t kSeed = 2026;
constexpr int kOutcomes = 100000;

std::unique_ptr<Film> PlayerFilm() {
  InitOscEigen();
  return MakePlayerFilm();
}

// The states of the energy tests, each made on the player's film (N = 59).
struct StateCase {
  const char* name;
  // Fills in the state on a fresh film, so no case inherits coefficients from the one before.
  std::function<void(Film&)> make;
};

void Coherent(Film& film, Complex alpha) {
  film.alpha = alpha;
  MakeCoherentState(film);
}

const std::vector<StateCase>& States() {
  static const std::vector<StateCase> cases = {
      {"coherent 1+i", [](Film& f) { Coherent(f, Complex(1, 1)); }},
      {"coherent 3", [](Film& f) { Coherent(f, Complex(3, 0)); }},
      {"squeezed default", [](Film& f) { MakeSqueezedState(f); }},
      {"|0> + |1>",
       [](Film& f) {
         f.kind = Kind::CoefficientFile;
         f.coefficients[0] = Complex(1, 0);
         // The factor i is only a phase; squared, both levels still weigh 1/2.
         f.coefficients[1] = Complex(0, 1);
       }},
      {"cat of 2 and -2",
       [](Film& f) {
         Coherent(f, Complex(2, 0));
         // The order matters: the state for 2 has to be saved before the one for −2 replaces it.
         // In their sum the odd coefficients cancel, which gives the test levels without weight.
         CopyToSaved(f);
         Coherent(f, Complex(-2, 0));
         // A failed ASSERT leaves only this lambda; the calling test goes on with the film as it
         // is.
         ASSERT_TRUE(AddSavedAndNormalise(f));
       }},
  };
  return cases;
}

TEST(EnergyOutcomes, FrequenciesMatchSquaredCoefficients) {
  for (const StateCase& state : States()) {
    auto film = PlayerFilm();
    state.make(*film);
    const EnergyDistribution p = EnergyProbabilities(*film, 0);
    MeasurementRandom random(kSeed);
    std::vector<std::uint64_t> counts(p.size(), 0);
    // The outcome is dereferenced unchecked, so each state in the table needs finite coefficients
    // that are not all zero.
    for (int i = 0; i < kOutcomes; ++i) ++counts[*DrawIndex(p, random)];
    for (std::size_t n = 0; n < p.size(); ++n) {
      // Checked apart from χ², which pools classes with an expected count below 5; a few
      // impossible outcomes could go unnoticed in that pool.
      if (p[n] == 0) {
        EXPECT_EQ(counts[n], 0u) << state.name << ": n = " << n << " has no weight";
      }
    }
    const auto chi = statistics::ChiSquaredOf(counts, p, kOutcomes);
    EXPECT_LT(chi.value, chi.Threshold()) << state.name << " with " << chi.degrees << " degrees";
  }
}

TEST(EnergyOutcomes, ProbabilitiesNormalisedOverTheFilmsCoefficients) {
  auto film = PlayerFilm();
  film->kind = Kind::CoefficientFile;
  film->coefficients[0] = Complex(3, 0);
  film->coefficients[2] = Complex(0, 4);
  film->coefficients[60] = Complex(100, 0);  // beyond N = 59: not part of the state
  const EnergyDistribution p = EnergyProbabilities(*film, 0);
  // The squares are 9 and 16 with sum 25. Had coefficient 60 been counted, its 10000 would have
  // swamped both.
  EXPECT_DOUBLE_EQ(p[0], 9.0 / 25);
  EXPECT_DOUBLE_EQ(p[2], 16.0 / 25);
  EXPECT_EQ(p[60], 0);
}

TEST(EnergyOutcomes, EigenstateAlwaysGivesItsN) {
  auto film = PlayerFilm();
  film->kind = Kind::CoefficientFile;
  // The only weight is 4/4 = 1, so every draw must give 7, whatever the random number, the phase
  // or the frame.
  film->coefficients[7] = Complex(0, -2);
  MeasurementRandom random(kSeed);
  const EnergyDistribution p = EnergyProbabilities(*film, 3);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(DrawIndex(p, random), 7);
}

TEST(EnergyOutcomes, NumberStateFilmGivesTheShownFramesN) {
  auto film = PlayerFilm();
  film->kind = Kind::NumberStates;  // coefficients as the computation leaves them: irrelevant
  // If the coefficients were read, every frame would give 15; frames 0 and 5 show that the frame
  // number decides.
  film->coefficients[15] = Complex(1, 0);
  MeasurementRandom random(kSeed);
  for (const int frame : {0, 5, 15}) {
    const EnergyDistribution p = EnergyProbabilities(*film, frame);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(DrawIndex(p, random), frame);
  }
  film->maxCoefficient = 4;  // frames beyond N show no state
  EXPECT_EQ(DrawIndex(EnergyProbabilities(*film, 5), random), std::nullopt);
}

TEST(EnergyOutcomes, NoStateNoOutcome) {
  auto film = PlayerFilm();
  film->kind = Kind::CoefficientFile;
  MeasurementRandom random(kSeed);
  // With no coefficient set the squares sum to 0, and there is nothing to normalise by.
  EXPECT_EQ(DrawIndex(EnergyProbabilities(*film, 0), random), std::nullopt);
  // An infinite coefficient makes the sum infinite, so no usable probabilities come out of the
  // division.
  film->coefficients[1] = Complex(std::numeric_limits<long double>::infinity(), 0);
  EXPECT_EQ(DrawIndex(EnergyProbabilities(*film, 0), random), std::nullopt);
}

// The distribution of the levels joined linearly: the share of the area left of fraction f.
double GridCdf(const FrameBuffer& frame, double f) {
  const int last = frame.maxPoint;
  double total = 0, below = 0;
  // The fraction in units of samples: last segments lie between last + 1 samples.
  const double s = std::clamp(f, 0.0, 1.0) * last;
  for (int j = 0; j < last; ++j) {
    const double a = frame.levels[j], b = frame.levels[j + 1];
    total += (a + b) / 2;
    // The part of segment j left of s: 1 for segments wholly before it, 0 for those after it.
    const double t = std::clamp(s - j, 0.0, 1.0);
    // The integral of the line from a to b up to t. For levels 0 and 255 and f = 0.5 it is 255 ·
    // 0.25 / 2 = 31.875 of a total of 127.5, a share of 0.25.
    below += a * t + (b - a) * t * t / 2;
  }
  // Needs a frame with two samples or more and some level above 0; otherwise this is 0/0.
  return below / total;
}

void ExpectFollowsLevels(const FrameBuffer& frame, const std::string& name) {
  MeasurementRandom random(kSeed);
  std::vector<double> outcomes;
  outcomes.reserve(kOutcomes);
  for (int i = 0; i < kOutcomes; ++i) {
    const auto f = DrawOnGrid(frame, random);
    ASSERT_TRUE(f) << name;
    ASSERT_GE(*f, 0.0) << name;
    ASSERT_LE(*f, 1.0) << name;
    outcomes.push_back(*f);
  }
  const double d =
      statistics::ScaledKolmogorovDistance(outcomes, [&](double f) { return GridCdf(frame, f); });
  // The distance is scaled by √n, so at 100000 outcomes the limit of 2.5 allows the two curves to
  // lie about 0.008 apart.
  EXPECT_LT(d, statistics::kKolmogorovThreshold) << name;
}

FrameBuffer FrameOf(std::vector<int> levels) {
  // The frame is built with the index of its last sample, so levels must hold between 1 and 256
  // entries.
  FrameBuffer frame(static_cast<std::uint8_t>(levels.size() - 1));
  for (std::size_t j = 0; j < levels.size(); ++j)
    frame.levels[j] = static_cast<std::uint8_t>(levels[j]);
  return frame;
}

// Few samples, so that the shape inside a segment decides: a point drawn uniformly in the
// chosen segment, or at its samples, lies far off these.
TEST(GridOutcomes, SmallFramesFollowTheJoinedLevels) {
  // On the ramp a uniform draw would put half the outcomes left of the middle instead of a
  // quarter. That distance of 0.25 scales to about 79, far above the threshold.
  const std::vector<std::pair<const char*, std::vector<int>>> cases = {
      {"ramp", {0, 255}},     {"falling ramp", {200, 3}},   {"triangle", {0, 255, 0}},
      {"flat", {9, 9, 9, 9}}, {"gap", {40, 0, 0, 255, 10}},
  };
  for (const auto& [name, levels] : cases) ExpectFollowsLevels(FrameOf(levels), name);
}

TEST(GridOutcomes, FilmFramesFollowTheirDensity) {
  auto film = PlayerFilm();
  Coherent(*film, Complex(2, 1));
  ASSERT_EQ(Compute(*film, false, TestWorkers()), ComputeStatus::Done);
  ExpectFollowsLevels(*film->frames[0], "coherent, frame 0");
  ExpectFollowsLevels(*film->frames[5], "coherent, frame 5");
  auto momentum = PlayerFilm();
  // Made from the coherent film, so it has to come before MakeSqueezedState replaces that state.
  ASSERT_EQ(ComputeMomentumFilm(*film, *momentum, TestWorkers()), ComputeStatus::Done);
  ExpectFollowsLevels(*momentum->frames[3], "coherent momentum, frame 3");
  MakeSqueezedState(*film);
  // The frames follow a new state only once they are computed again.
  ASSERT_EQ(Compute(*film, false, TestWorkers()), ComputeStatus::Done);
  ExpectFollowsLevels(*film->frames[2], "squeezed default, frame 2");
}

TEST(GridOutcomes, NeverInsideAStretchOfZeroLevels) {
  const FrameBuffer frame = FrameOf({0, 0, 100, 0, 0, 0, 50, 0});
  MeasurementRandom random(kSeed);
  for (int i = 0; i < 10000; ++i) {
    // Eight levels make seven segments, so times 7 gives the position in samples. The level at
    // sample 2 spreads over 1 to 3 and the one at sample 6 over 5 to 7; elsewhere the density is
    // zero.
    const double s = *DrawOnGrid(frame, random) * 7;
    ASSERT_TRUE((s >= 1 && s <= 3) || (s >= 5 && s <= 7)) << s;
  }
}

TEST(GridOutcomes, EmptyFrameNoOutcome) {
  MeasurementRandom random(kSeed);
  EXPECT_EQ(DrawOnGrid(FrameOf({0, 0, 0}), random), std::nullopt);
  EXPECT_EQ(DrawOnGrid(FrameOf({255}), random), std::nullopt);  // a single sample: no grid
}

TEST(GridOutcomes, ValueSpansTheRange) {
  EXPECT_EQ(GridValue(0, 6), -6);
  EXPECT_EQ(GridValue(0.5, 6), 0);
  EXPECT_EQ(GridValue(1, 6), 6);
}

// Frame 0 of a number-state film holds the film's largest density, so its own scale is the
// film's: the collapse to |0> draws exactly what that frame draws.
TEST(EigenstateFrame, GroundStateAsTheNumberStateFilmDrawsIt) {
  auto film = PlayerFilm();
  ASSERT_EQ(Compute(*film, true, TestWorkers()), ComputeStatus::Done);
  const FrameBuffer frame = EigenstateFrame(*film, 0);
  // Has to hold before the loop, which reads both frames up to the same last sample.
  ASSERT_EQ(frame.maxPoint, film->frames[0]->maxPoint);
  for (int j = 0; j <= film->maxPoint; ++j) {
    EXPECT_EQ(frame.levels[j], film->frames[0]->levels[j]) << "sample " << j;
  }
}

// The zeros of H_1, H_2 and H_3 and the largest density of |φ_1|² and |φ_2|².
struct EigenstateCase {
  int n;
  std::vector<double> nodes;
  // The x > 0 where the density is largest; 0 leaves this check out, as for n = 3.
  double peak;
};

TEST(EigenstateFrame, NodesPeaksAndSymmetry) {
  auto film = PlayerFilm();
  film->maxPoint = 200;  // samples 0.06 apart, x = 0 on sample 100
  const std::vector<EigenstateCase> cases = {
      {1, {0}, 1},
      {2, {-std::sqrt(0.5), std::sqrt(0.5)}, std::sqrt(2.5)},
      {3, {-std::sqrt(1.5), 0, std::sqrt(1.5)}, 0},
  };
  // Rounds to the nearest sample: x = 1 lies at 116.67 and is read from sample 117, at x = 1.02.
  // Nodes and peaks mostly fall between samples, which is why the limits below are 10 and 250 and
  // not 0 and 255.
  const auto sample = [](double x) { return static_cast<int>(std::lround((x + 6) / 0.06)); };
  for (const EigenstateCase& c : cases) {
    const FrameBuffer frame = EigenstateFrame(*film, c.n);
    ASSERT_EQ(frame.maxPoint, 200);
    for (int j = 0; j <= 200; ++j) {
      // The density of an eigenstate is even in x, and sample 200 − j mirrors sample j about x =
      // 0.
      ASSERT_EQ(frame.levels[j], frame.levels[200 - j]) << "n = " << c.n << ", sample " << j;
    }
    // Each frame is scaled to its own largest density, so its highest level is the full 255.
    EXPECT_EQ(*std::max_element(frame.levels.begin(), frame.levels.end()), 255) << c.n;
    for (const double x : c.nodes) EXPECT_LE(frame.levels[sample(x)], 10) << c.n << " at " << x;
    if (c.peak > 0) {
      EXPECT_GE(frame.levels[sample(c.peak)], 250) << c.n << " at " << c.peak;
    }
  }
}

TEST(EigenstateFrame, FilmUnchanged) {
  auto film = PlayerFilm();
  MakeSqueezedState(*film);
  // A copy taken before the call, to compare the film with afterwards.
  const StateRecord before = film->KeepState();
  (void)EigenstateFrame(*film, 4);
  EXPECT_EQ(film->currentFrame, before.currentFrame);
  EXPECT_EQ(film->meanN, before.meanN);
  EXPECT_EQ(film->kind, before.kind);
}

std::string ReadFixture() {
  // Binary mode keeps line ends as they are stored, since the comparison is byte for byte. If the
  // file cannot be opened the text stays empty and the comparison fails.
  std::ifstream in(FILMVIEW_SEQUENCE_FIXTURE, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A change here changes what --seed shows; the web build must give this same text.
TEST(OutcomeSequence, SeedGivesTheRecordedOutcomes) {
  // The fixture belongs to this one seed, and SequenceMain.cpp prints the same 2026; a new kSeed
  // needs both changed with it.
  EXPECT_EQ(OutcomeSequence(kSeed), ReadFixture());
}

}  // namespace

}  // namespace filmview
