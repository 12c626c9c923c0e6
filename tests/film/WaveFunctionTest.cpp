/*
 * Checks the sampled values of ψ, and the film's scale, against reference numbers from a text file
 * and against the levels the film computation stores. ReadReference parses the file into cases,
 * FilmOf turns a case into a computed film, and a WaveFunction then evaluates single frames of it
 * into a WaveSamples buffer. The remaining tests cover number states, a state changed under a
 * WaveFunction already in use, and a vector without norm.
 */
#include "film/WaveFunction.hpp"

#include <gtest/gtest.h>

#include <charconv>  // from_chars: the fixture's numbers, whatever the locale
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "PlayerFilm.hpp"   // MakePlayerFilm
#include "TestWorkers.hpp"  // the test program's frame workers
#include "film/FilmCompute.hpp"
#include "film/States.hpp"
#include "numerics/OscEigen.hpp"

namespace filmview {

namespace {

// ---- the reference values of ψ, evaluated once in 40 digits -----------------------------

struct ReferenceValue {
  // The film frame and the grid index j at which ψ is given.
  int frame = 0;
  int sample = 0;
  long double re = 0;
  long double im = 0;
};

// The state's parameters as the file gives them: kind is the numeric value of a Kind, n, frames
// and points are the largest indices, not counts, and the angle is in degrees until FilmOf
// converts it.
struct ReferenceCase {
  std::string name;
  int kind = 0, n = 0, frames = 0, points = 0;
  long double xmax = 0, alphaRe = 0, alphaIm = 0, s = 0, thetaDegrees = 0;
  std::vector<ReferenceValue> values;
  long double largest = 0;  // the largest |ψ| of the frames listed
};

// The whole word must be a number: "1.5x" parses as 1.5 but is reported, because end stops before
// the x. A word that does not parse at all is reported too and yields 0. from_chars accepts no
// leading plus sign.
long double Number(const std::string& word) {
  long double v = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), v);
  EXPECT_TRUE(error == std::errc{} && end == word.data() + word.size()) << word;
  return v;
}

// Reads one record per line, the first word being its tag. A "case" line opens a case with ten
// words; "value" and "largest" lines add to the case opened last, so they must follow it. Lines
// with another tag or word count are passed over.
std::vector<ReferenceCase> ReadReference() {
  std::ifstream file(FILMVIEW_WAVE_REFERENCE);
  EXPECT_TRUE(file) << "cannot read " << FILMVIEW_WAVE_REFERENCE;
  std::vector<ReferenceCase> cases;
  for (std::string line; std::getline(file, line);) {
    std::istringstream in(line);
    std::string tag;
    in >> tag;
    std::vector<std::string> w;
    for (std::string word; in >> word;) w.push_back(word);
    if (tag == "case" && w.size() == 10) {
      ReferenceCase c;
      c.name = w[0];
      c.kind = static_cast<int>(Number(w[1]));
      c.n = static_cast<int>(Number(w[2]));
      c.frames = static_cast<int>(Number(w[3]));
      c.points = static_cast<int>(Number(w[4]));
      c.xmax = Number(w[5]);
      c.alphaRe = Number(w[6]);
      c.alphaIm = Number(w[7]);
      c.s = Number(w[8]);
      c.thetaDegrees = Number(w[9]);
      cases.push_back(c);
    } else if (tag == "value" && w.size() == 4 && !cases.empty()) {
      cases.back().values.push_back({static_cast<int>(Number(w[0])), static_cast<int>(Number(w[1])),
                                     Number(w[2]), Number(w[3])});
    } else if (tag == "largest" && w.size() == 2 && !cases.empty()) {
      // Several such lines may follow a case, and the maximum over them is kept; their first word
      // is not used.
      cases.back().largest = std::max(cases.back().largest, Number(w[1]));
    }
  }
  return cases;
}

// The film of a reference case, made and computed as the player makes it.
std::unique_ptr<Film> FilmOf(const ReferenceCase& c) {
  // The eigenfunction tables are set up first, and the film's sizes and parameters are set before
  // the state is made from them.
  InitOscEigen();
  auto film = MakePlayerFilm();
  film->maxCoefficient = static_cast<std::uint8_t>(c.n);
  film->maxFrame = static_cast<std::uint8_t>(c.frames);
  film->maxPoint = static_cast<std::uint16_t>(c.points);
  film->xmax = c.xmax;
  film->alpha = Complex(c.alphaRe, c.alphaIm);
  film->squeezeDegree = c.s;
  film->squeezeAngle = c.thetaDegrees * kPi / 180;
  if (c.kind == Kind::Coherent) MakeCoherentState(*film);
  if (c.kind == Kind::Squeezed) MakeSqueezedState(*film);
  if (c.kind == Kind::CoefficientFile) {
    // The cat: the squeezed states of α and −α with equal weight.
    MakeSqueezedState(*film);
    // Saved before α changes, since the second state is written over the first in the same film.
    CopyToSaved(*film);
    film->alpha = Complex(-c.alphaRe, -c.alphaIm);
    MakeSqueezedState(*film);
    EXPECT_TRUE(AddSavedAndNormalise(*film));
  }
  // The flag is true for number states, which are not built from α by the calls above.
  EXPECT_EQ(Compute(*film, c.kind == Kind::NumberStates, TestWorkers()), ComputeStatus::Done);
  return film;
}

TEST(WaveFunction, SampledValues_AgreeWithHighPrecisionReference) {
  const std::vector<ReferenceCase> cases = ReadReference();
  // Stops a missing or partly read file from passing with fewer comparisons.
  ASSERT_EQ(cases.size(), 5u);
  for (const ReferenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.values.empty());
    const auto film = FilmOf(c);
    WaveFunction wave;
    WaveSamples samples;
    // The tolerance is relative to the largest |ψ|, not to the value compared: near a node or far
    // out ψ is almost 0, and a relative error there would demand more digits than the sums can
    // hold.
    const long double tolerance = 1e-9L * c.largest;
    for (const ReferenceValue& v : c.values) {
      wave.Evaluate(*film, v.frame, samples);
      ASSERT_TRUE(samples.valid);
      ASSERT_EQ(samples.maxPoint, c.points);
      EXPECT_NEAR(samples.re[v.sample], v.re, tolerance)
          << "frame " << v.frame << " j " << v.sample;
      EXPECT_NEAR(samples.im[v.sample], v.im, tolerance)
          << "frame " << v.frame << " j " << v.sample;
    }
    // The film's scale is the largest |ψ| of all frames, those listed among them.
    EXPECT_GE(wave.FilmScale(*film), c.largest * (1 - 1e-12L));
  }
}

// The density that the film computation quantised is |ψ|² of the same sums: the levels follow
// from ψ and the film's scale to within the rounding of the single-precision densities.
TEST(WaveFunction, SquaredModulus_GivesTheFilmsLevels) {
  for (const ReferenceCase& c : ReadReference()) {
    SCOPED_TRACE(c.name);
    const auto film = FilmOf(c);
    WaveFunction wave;
    const long double largest = wave.FilmScale(*film);
    // The scale is a divisor below, so a film without one must end the test here.
    ASSERT_GT(largest, 0);
    WaveSamples samples;
    int worst = 0;
    // Every seventh frame is enough of a sample and keeps the test short; with a last frame of 15
    // these are 0, 7 and 14.
    for (int i = 0; i <= film->maxFrame; i += 7) {
      wave.Evaluate(*film, i, samples);
      for (int j = 0; j <= film->maxPoint; ++j) {
        // The film's largest density maps to 255. Where |ψ| is half the scale, the level is
        // 0.25·255 = 63.75, rounded to 64.
        const long double level = samples.Abs(j) * samples.Abs(j) / (largest * largest) * 255;
        worst = std::max(
            worst, std::abs(film->frames[i]->levels[j] - static_cast<int>(std::lround(level))));
      }
    }
    EXPECT_LE(worst, 1);
  }
}

// N is 4 and the last frame is 6, so frames 0 to 4 show eigenstates and frame 5 is the first
// without one.
TEST(WaveFunction, NumberStates_RealEigenstatesEmptyBeyondN) {
  auto film = MakePlayerFilm();
  film->maxCoefficient = 4;
  film->maxFrame = 6;
  ASSERT_EQ(Compute(*film, true, TestWorkers()), ComputeStatus::Done);
  WaveFunction wave;
  WaveSamples samples;
  for (int i = 0; i <= 4; ++i) {
    wave.Evaluate(*film, i, samples);
    ASSERT_TRUE(samples.valid);
    for (int j : {0, 40, 90, 127}) {
      // The values are compared for equality, so x must be rounded as in the sampling; regrouping
      // this expression could change its last bit and fail the test.
      const long double x = ((film->xmax * 2) * j) / film->maxPoint + -film->xmax;
      EXPECT_EQ(samples.re[j], Phi(static_cast<std::uint8_t>(i), x)) << "n " << i << " j " << j;
      EXPECT_EQ(samples.im[j], 0);
    }
    // Its sign only: arg ψ is 0 or π.
    for (int j = 0; j <= 127; ++j) {
      // The absolute value lets −π count as π, which an imaginary part of −0 can produce.
      const long double arg = std::fabs(samples.Arg(j));
      EXPECT_TRUE(arg == 0 || arg == kPi) << arg;
    }
  }
  // The buffer still holds frame 4 here, so the zero below also shows that old values do not
  // survive.
  wave.Evaluate(*film, 5, samples);
  EXPECT_FALSE(samples.valid);
  EXPECT_EQ(samples.re[64], 0);
}

// One WaveFunction serves two states in turn, with nothing told to it about the change. Anything
// it keeps from the first state must be dropped by itself.
TEST(WaveFunction, ChangedState_ValuesAndScaleFollow) {
  auto film = MakePlayerFilm();
  film->alpha = Complex(1, 0);
  MakeCoherentState(*film);
  // No Compute runs in this test, so the vector is normalised by hand.
  Normalise(*film);
  WaveFunction wave;
  WaveSamples before, after;
  wave.Evaluate(*film, 3, before);
  const long double scale = wave.FilmScale(*film);
  film->alpha = Complex(-2, 0.5L);
  MakeCoherentState(*film);
  Normalise(*film);
  wave.Evaluate(*film, 3, after);
  EXPECT_NE(before.re[40], after.re[40]);
  EXPECT_NE(scale, wave.FilmScale(*film));
  // This one has not met the first state, so exact agreement shows that nothing of that state is
  // left in the other.
  WaveFunction fresh;
  WaveSamples again;
  fresh.Evaluate(*film, 3, again);
  EXPECT_EQ(after.re, again.re);
  EXPECT_EQ(after.im, again.im);
  EXPECT_EQ(fresh.FilmScale(*film), wave.FilmScale(*film));
}

// Without a norm there is no ψ: the samples are marked not valid and the scale is 0, which callers
// must check before dividing by it.
TEST(WaveFunction, VectorWithoutNorm_NoValues) {
  auto film = MakePlayerFilm();
  film->kind = Kind::CoefficientFile;  // every coefficient 0
  WaveFunction wave;
  WaveSamples samples;
  wave.Evaluate(*film, 0, samples);
  EXPECT_FALSE(samples.valid);
  EXPECT_EQ(wave.FilmScale(*film), 0);
}

}  // namespace

}  // namespace filmview
