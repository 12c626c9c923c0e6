/*
 * Builds small films, runs Compute on them and checks the frames, levels, shapes and statistics it
 * leaves. The parameterised FilmVsDirect tests compare Compute with Direct, a plain second
 * evaluation; the others use tabulated values, the known motion and width of coherent states, or a
 * deliberately unusable film. A test takes a film from PlayerFilm, sets its size with SetCounts
 * where the defaults do not serve, makes a state and then computes. Direct must run after Compute,
 * because it reads the coefficients Compute has normalised. Its comparisons are exact, so the
 * helpers here have to keep their order of arithmetic.
 */
#include "film/FilmCompute.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>  // memcmp of the ten significant bytes of an extended real
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PlayerFilm.hpp"   // MakePlayerFilm
#include "TestWorkers.hpp"  // the test program's frame workers
#include "film/States.hpp"
#include "numerics/OscEigen.hpp"

namespace filmview {

namespace {

// InitOscEigen runs ahead of every film, so no test depends on another having run first. A test
// that builds two films calls it twice, so it has to bear repetition.
std::unique_ptr<Film> PlayerFilm(const FreeMemoryQuery& freeMemory = PlentyOfMemory) {
  InitOscEigen();
  return MakePlayerFilm(freeMemory);
}

// The arguments are highest indices, not counts: points = 127 gives 128 samples and frames = 15
// gives 16 frames. The point index is stored in 16 bits, so 256 survives, while n and frames wrap
// above 255. A call without xmax sets it back to 6.
void SetCounts(Film& film, int n, int frames, int points, long double xmax = 6) {
  film.maxCoefficient = static_cast<std::uint8_t>(n);
  film.maxFrame = static_cast<std::uint8_t>(frames);
  film.maxPoint = static_cast<std::uint16_t>(points);
  film.xmax = xmax;
}

// Equal to the last bit, NaN included; the padding of a long double is not compared.
bool SameBits(long double a, long double b) {
  // Unlike ==, this tells +0 from -0.
  return std::memcmp(&a, &b, 10) == 0;
}

// Compares all 81 entries, whatever the film's maxCoefficient, so a change past the part in use is
// noticed too.
bool SameVector(const std::array<Complex, 81>& a, const std::array<Complex, 81>& b) {
  for (int n = 0; n <= 80; ++n) {
    if (!SameBits(a[n].re, b[n].re) || !SameBits(a[n].im, b[n].im)) return false;
  }
  return true;
}

long double X(const Film& film, int j) {
  // The order of operations matters: multiply, divide, then add -xmax. A rearranged formula may
  // round differently and break the exact comparisons with Compute. With xmax 6 and maxPoint 127,
  // sample 63 lies at 12 * 63 / 127 - 6 = -0.0472. maxPoint must not be 0.
  return ((film.xmax * 2) * j) / film.maxPoint + -film.xmax;
}

// The position on the 0..255 scale as a coordinate.
long double PositionX(const Film& film, int p) {
  // Position 0 is -xmax and 255 is +xmax, so with xmax 6 one step is 12 / 255, about 0.047.
  return -film.xmax + 2 * film.xmax * p / 255;
}

// The film as the plain algorithm forms it, one Phi evaluation per term, from the coefficients
// that Compute left normalised in the film.
struct DirectFilm {
  // One array per frame; entries beyond maxPoint stay 0.
  std::vector<std::array<float, 256>> densities;
  std::vector<std::array<std::uint8_t, 256>> levels;
};

// Works in two passes, since a level is relative to the largest density of the whole film and that
// is known only after the last frame.
DirectFilm Direct(const Film& film, bool numberStates) {
  DirectFilm out;
  long double globalMax = 0;
  for (int i = 0; i <= film.maxFrame; ++i) {
    std::array<Complex, 81> c = film.coefficients;
    // Frame i shows the unit vector i, whatever the film's coefficients are. A frame beyond 80
    // keeps the zero vector; one beyond maxCoefficient has its 1 outside the sums below. Both come
    // out with density 0.
    if (numberStates) {
      c.fill(Complex(0, 0));
      if (i <= 80) c[i] = Complex(1, 0);
    }
    // Dividing by maxFrame + 1 leaves out the frame that would repeat frame 0: with maxFrame 15
    // the step is a sixteenth of the period.
    const long double t = (kTwoPi / (film.maxFrame + 1)) * i;
    std::array<Complex, 81> a{};
    for (int n = 0; n <= film.maxCoefficient; ++n) {
      a[n].Assign(c[n]);
      Complex cis;
      // The oscillator's energy is n + 1/2, but the half gives every term the same phase, which
      // drops out of |ψ|².
      cis.SetCis(-(n * t));
      a[n].Multiply(cis);
    }
    std::array<float, 256> d{};
    for (int j = 0; j <= film.maxPoint; ++j) {
      const long double x = X(film, j);
      Complex psi(0, 0);
      for (int k = 0; k <= film.maxCoefficient; ++k) {
        // A copy, because a[k] is needed unscaled for the next sample.
        Complex term = a[k];
        term.Scale(Phi(static_cast<std::uint8_t>(k), x));
        psi.Add(term);
      }
      // Rounded to float before it is compared with the maximum. The largest density therefore
      // divides by itself exactly and gets level 255.
      d[j] = static_cast<float>(psi.AbsSquared());
      if (globalMax < d[j]) globalMax = d[j];
    }
    out.densities.push_back(d);
  }
  for (const auto& d : out.densities) {
    std::array<std::uint8_t, 256> l{};
    for (int j = 0; j <= film.maxPoint; ++j) {
      // Needs some density above 0 in the film, otherwise this is 0 / 0.
      l[j] = static_cast<std::uint8_t>(std::nearbyint(d[j] / globalMax * 255));
    }
    out.levels.push_back(l);
  }
  return out;
}

struct FilmCase {
  std::string name;
  // Called on a fresh film, and in the double-double test on two of them, so it must depend on
  // nothing but the film it is given.
  std::function<void(Film&)> prepare;
  bool numberStates;
  bool fastEigenfunctions;  // every φ_k(x_j) lies within the range of doubles
};

class FilmVsDirect : public ::testing::TestWithParam<FilmCase> {};

// Compares floats and levels with plain equality. The status is asserted first because the frames
// mean nothing after a refusal.
TEST_P(FilmVsDirect, Computed_SameBitForBit) {
  const FilmCase& c = GetParam();
  auto film = PlayerFilm();
  c.prepare(*film);
  ASSERT_EQ(Compute(*film, c.numberStates, TestWorkers()), ComputeStatus::Done);
  EXPECT_EQ(film->eigenSamples->splitExact, c.fastEigenfunctions);
  const DirectFilm direct = Direct(*film, c.numberStates);
  for (int i = 0; i <= film->maxFrame; ++i) {
    for (int j = 0; j <= film->maxPoint; ++j) {
      ASSERT_EQ(film->frames[i]->densities[j], direct.densities[i][j]) << i << " " << j;
      ASSERT_EQ(film->frames[i]->levels[j], direct.levels[i][j]) << i << " " << j;
    }
  }
}

// Summed in double-double, as where long double is a software quad, every film has the levels,
// shapes and extreme frames of long double's, and densities within a float's last bits (where
// no cancellation leaves only rounding errors); films
// whose values leave double-double's range are summed in long double and agree to the bit.
TEST_P(FilmVsDirect, DoubleDouble_SameLevelsAndShapes) {
  const FilmCase& c = GetParam();
  auto film = PlayerFilm();
  auto pairs = PlayerFilm();
  c.prepare(*film);
  c.prepare(*pairs);
  // The empty fourth argument is the preview callback, which this test does not need.
  ASSERT_EQ(Compute(*film, c.numberStates, TestWorkers(), {}, FilmArithmetic::LongDouble),
            ComputeStatus::Done);
  ASSERT_EQ(Compute(*pairs, c.numberStates, TestWorkers(), {}, FilmArithmetic::DoubleDouble),
            ComputeStatus::Done);
  // Eigenfunctions beyond double's range are beyond double-double's too.
  EXPECT_EQ(pairs->eigenSamples->inDoubleDoubleRange, c.fastEigenfunctions);
  EXPECT_EQ(pairs->extremePeakFrame, film->extremePeakFrame);
  EXPECT_EQ(pairs->extremeWidthFrame, film->extremeWidthFrame);
  // Differences are counted over the whole film, so one failure reports how many there are instead
  // of one message each.
  int levels = 0, shapes = 0;
  for (int i = 0; i <= film->maxFrame; ++i) {
    // Adds at most 1 per frame, however many of the three positions differ.
    shapes += pairs->shapes[i].peak != film->shapes[i].peak ||
              pairs->shapes[i].left != film->shapes[i].left ||
              pairs->shapes[i].right != film->shapes[i].right;
    for (int j = 0; j <= film->maxPoint; ++j) {
      levels += pairs->frames[i]->levels[j] != film->frames[i]->levels[j];
      // The tolerance has a relative part of 1e-6, some eight float steps, and an absolute part
      // for densities near 0. There an error of about 1e-17 in ψ squares to about 1e-34, well
      // under 1e-30.
      const float d = film->frames[i]->densities[j];
      // Far out ψ is a sum that cancels to the x87 sums' last bits, some 1e-17 of its terms.
      ASSERT_NEAR(pairs->frames[i]->densities[j], d, 1e-6 * d + 1e-30) << i << " " << j;
    }
  }
  EXPECT_EQ(levels, 0);
  EXPECT_EQ(shapes, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FilmVsDirect,
    ::testing::Values(
        FilmCase{"DefaultSqueezed", [](Film& f) { MakeSqueezedState(f); }, false, true},
        FilmCase{"CoherentAllIndices",
                 [](Film& f) {
                   // Index 255 fills the 256 entries of a buffer completely.
                   SetCounts(f, 80, 20, 255);
                   f.alpha = Complex(2, -1);
                   MakeCoherentState(f);
                 },
                 false, true},
        // Far out the eigenfunctions fall below the range of doubles.
        FilmCase{"WideOddSampleCount",
                 [](Film& f) {
                   // At x = 45 the ground state is about e^(-45²/2) = e^(-1012.5), near 1e-440,
                   // while doubles end near 1e-324. The 255 samples also put one exactly at x = 0.
                   SetCounts(f, 80, 3, 254, 45);
                   MakeSqueezedState(f);
                 },
                 false, false},
        // Coefficients near 1e-300 and below.
        FilmCase{"TinyCoefficients",
                 [](Film& f) {
                   SetCounts(f, 80, 5, 100);
                   // |α|² is 1.25e-6, so |α|^80 / √(80!) comes to roughly 1e-236 / 1e59, or about
                   // 1e-295.
                   f.alpha = Complex(0.001L, 0.0005L);
                   MakeCoherentState(f);
                 },
                 false, true},
        FilmCase{"NumberStates", [](Film& f) { SetCounts(f, 80, 80, 63); }, true, true},
        FilmCase{"OddCoefficientsOddPoints",
                 [](Film& f) {
                   // 202 samples, an even number, so none falls on x = 0.
                   SetCounts(f, 79, 30, 201, 7.25L);
                   f.alpha = Complex(-1.5L, 2);
                   MakeCoherentState(f);
                 },
                 false, true},
        // Every sample has its mirror image: the grid is symmetric to the last bit.
        FilmCase{"SymmetricGrid",
                 [](Film& f) {
                   // Division by 128 is exact here: sample 32 lies at 3 - 6 = -3 and sample 96 at
                   // 9 - 6 = 3.
                   SetCounts(f, 80, 12, 128);
                   MakeSqueezedState(f);
                 },
                 false, true},
        FilmCase{"TwoSamples",
                 [](Film& f) {
                   // Only the ground state is left, sampled at -6 and 6.
                   SetCounts(f, 0, 4, 1);
                   f.alpha = Complex(1, 0);
                   MakeCoherentState(f);
                 },
                 false, true},
        FilmCase{"ThreeSamples",
                 [](Film& f) {
                   // The samples are -3, 0 and 3, one mirror pair and a centre.
                   SetCounts(f, 1, 9, 2, 3);
                   f.alpha = Complex(0.3L, 0.2L);
                   MakeCoherentState(f);
                 },
                 false, true}),
    [](const auto& info) { return info.param.name; });

// The sampled eigenfunctions the film keeps are those evaluated at each sample, the samples
// whose rows were formed as mirror images included.
TEST(EigenSamples, EverySample_EqualsPhiUpTo) {
  struct Case {
    int n, points;
    long double xmax;
  };
  // Covers even and odd sample counts, an exactly symmetric grid (128), values below the range of
  // doubles (xmax 45) and a film of just two samples.
  for (const Case& c :
       {Case{80, 255, 6}, Case{59, 127, 6}, Case{70, 128, 6}, Case{80, 254, 45}, Case{3, 1, 2}}) {
    SCOPED_TRACE(testing::Message() << "N " << c.n << " P " << c.points);
    auto film = PlayerFilm();
    SetCounts(*film, c.n, 2, c.points, c.xmax);
    MakeSqueezedState(*film);
    ASSERT_EQ(Compute(*film, false, TestWorkers()), ComputeStatus::Done);
    const EigenSamples& e = *film->eigenSamples;
    std::array<long double, 81> row{};
    for (int j = 0; j <= c.points; ++j) {
      // The row is reused between samples, so only entries 0 to n, written anew by this call, may
      // be compared.
      PhiUpTo(static_cast<std::uint8_t>(c.n), X(*film, j), row);
      for (int k = 0; k <= c.n; ++k) ASSERT_EQ(e.phi[j][k], row[k]) << j << " " << k;
    }
  }
}

// The player's default film computed as number states, with the levels each frame was
// previewed with.
struct NumberStates {
  // Compute runs in the constructor body, after the member initialisers have made the film and the
  // empty preview list. The callback copies the levels because Compute later replaces them with
  // the final ones: sample 63 of frame 0 is previewed as 72 and ends as 255.
  NumberStates() {
    status = Compute(*film, true, TestWorkers(),
                     [&](const FrameBuffer& f) { preview.push_back(f.levels); });
  }
  std::unique_ptr<Film> film = PlayerFilm();
  std::vector<std::array<std::uint8_t, 256>> preview;
  ComputeStatus status;
};

TEST(NumberStateFilm, Default_KnownLevels) {
  const NumberStates computed;
  ASSERT_EQ(computed.status, ComputeStatus::Done);
  const Film& film = *computed.film;
  const FrameBuffer& first = *film.frames[0];
  // The 128 samples have no centre; 63 and 64 are mirror images at -0.0472 and +0.0472. The ground
  // state's density there is e^(-x²) / √π = 0.5642 * 0.99777 = 0.56293.
  EXPECT_EQ(first.densities[63], first.densities[64]);
  EXPECT_NEAR(first.densities[63], 0.5629317f, 1e-7f);
  EXPECT_NEAR(X(film, 63), -0.0472441L, 1e-7L);
  ASSERT_EQ(computed.preview.size(), 16u);
  // The preview level is 128 times the density: 128 * 0.5629 = 72.05, hence 72.
  EXPECT_EQ(computed.preview[0][63], 72);
  // Final levels are relative to the film's largest density, which is the ground state's at the
  // centre. Sample 62 has 0.9823 of it, and 0.9823 * 255 gives 250.
  const std::vector<int> centre = {229, 242, 250, 255, 255, 250, 242, 229};
  for (int j = 60; j <= 67; ++j) EXPECT_EQ(first.levels[j], centre[j - 60]) << j;
}

TEST(NumberStateFilm, Default_KnownShapes) {
  const NumberStates computed;
  ASSERT_EQ(computed.status, ComputeStatus::Done);
  const Film& film = *computed.film;
  const std::vector<std::array<int, 3>> shapes = {
      {110, 126, 145}, {93, 106, 117}, {82, 94, 104}, {73, 84, 93}, {65, 76, 85}, {58, 68, 77},
      {52, 62, 70},    {46, 56, 64},   {41, 50, 58},  {36, 46, 53}, {31, 40, 48}, {27, 36, 43},
      {22, 32, 39},    {18, 28, 34},   {14, 22, 30},  {10, 18, 26}};
  for (int i = 0; i <= 15; ++i) {
    // Positions are on the 0..255 scale. In frame 0 sample 63 gives 63 / 127 * 255 = 126.5, stored
    // as 126, and the half-height points x = ±0.8326 give 110 and 145. Where two mirrored humps
    // are equally high the left one counts, so the peaks move towards 0.
    const FrameShape& s = film.shapes[i];
    EXPECT_EQ((std::array<int, 3>{s.left, s.peak, s.right}), shapes[i]) << "frame " << i;
    EXPECT_EQ(film.frames[i]->maxPoint, 127);
  }
  // Frame 15 has the outermost peak, at 18, and frame 0 the widest hump, 145 - 110 = 35.
  EXPECT_EQ(film.extremePeakFrame, 15);
  EXPECT_EQ(film.extremeWidthFrame, 0);
}

TEST(NumberStateFilm, Default_KnownStatistics) {
  const NumberStates computed;
  ASSERT_EQ(computed.status, ComputeStatus::Done);
  const Film& film = *computed.film;
  // After a number-state run the film holds the vector of its last frame, here the unit vector 15,
  // so the mean is exactly 15 with no variance.
  EXPECT_EQ(film.meanN, 15);
  EXPECT_EQ(film.varN, 0);
  EXPECT_EQ(film.kind, Kind::NumberStates);
  EXPECT_EQ(film.coefficients[15].re, 1);
  EXPECT_EQ(film.coefficients[14].re, 0);
}

TEST(NumberStateFilm, FramesBeyondN_Empty) {
  struct Case {
    int n, frames;
  };
  // In the first case the extra frames still have an index inside the 81 entries; in the other two
  // the frame index runs past the array. Frame 254 is the last a full pool can hold.
  for (const Case& c : {Case{59, 70}, Case{80, 120}, Case{10, 254}}) {
    SCOPED_TRACE(testing::Message() << "N " << c.n << " F " << c.frames);
    auto film = PlayerFilm();
    SetCounts(*film, c.n, c.frames, 127);
    // The 7s are a marker: Compute must leave the saved vector alone even when frame indices pass
    // 80.
    for (Complex& s : film->savedCoefficients) s = Complex(7, 7);
    ASSERT_EQ(Compute(*film, true, TestWorkers()), ComputeStatus::Done);
    for (int i = c.n + 1; i <= c.frames; ++i) {
      // With every density 0 the first sample is the peak and none lies below half of it, so the
      // hump spans the whole scale.
      const FrameShape& s = film->shapes[i];
      EXPECT_EQ((std::array<int, 3>{s.left, s.peak, s.right}), (std::array<int, 3>{0, 0, 255}))
          << i;
      for (int j = 0; j <= 127; ++j) ASSERT_EQ(film->frames[i]->levels[j], 0) << i << " " << j;
    }
    // The last frame has no coefficient within range, so its statistics are 0 rather than its
    // index.
    EXPECT_EQ(film->meanN, 0);
    EXPECT_EQ(film->varN, 0);
    for (const Complex& s : film->savedCoefficients) EXPECT_EQ(s.re, 7);  // nothing beyond 80
  }
}

// Coherent films of amplitudes that move differently, with their frame counts.
struct MovingCase {
  Complex alpha;
  int frames;
};
// The largest amplitude is |α| = 2.5, so the packet swings to √2 * 2.5 = 3.54 and stays well
// within ±6.
const MovingCase kMoving[] = {{{2, 1}, 15}, {{-1.5L, 2}, 40}, {{0.5L, 0}, 7}};

// The computed coherent film of c.
std::unique_ptr<Film> CoherentFilmOf(const MovingCase& c) {
  auto film = PlayerFilm();
  SetCounts(*film, 59, c.frames, 127);
  film->alpha = c.alpha;
  MakeCoherentState(*film);
  // EXPECT, not ASSERT: gtest's ASSERT macros return without a value and do not compile in a
  // function that returns one.
  EXPECT_EQ(Compute(*film, false, TestWorkers()), ComputeStatus::Done);
  return film;
}

TEST(CoherentFilm, Peak_FollowsClassicalMotion) {
  for (const MovingCase& c : kMoving) {
    const auto film = CoherentFilmOf(c);
    for (int i = 0; i <= c.frames; ++i) {
      const long double t = kTwoPi * i / (c.frames + 1);
      // The mean position is √2 Re(α e^(-it)). For α = 2 + i it starts at 2.83 and reaches 1.41 in
      // frame 4 of 16, where t is π/2.
      const long double classical =
          std::sqrt(2.0L) * (c.alpha.re * std::cos(t) + c.alpha.im * std::sin(t));
      // The nearest sample may be 0.047 away and a step of the position scale is another 0.047,
      // together just under the tolerance of 0.1.
      EXPECT_NEAR(PositionX(*film, film->shapes[i].peak), classical, 0.1L) << i;
    }
  }
}

TEST(CoherentFilm, Packet_KeepsItsWidth) {
  for (const MovingCase& c : kMoving) {
    const auto film = CoherentFilmOf(c);
    for (int i = 0; i <= c.frames; ++i) {
      // Half width of a coherent state is √(ln 2) ≈ 0.83.
      const FrameShape& s = film->shapes[i];
      // The full width is 2 * 0.8326 = 1.665, about 35 steps of the scale, and has to stay so in
      // every frame while the packet moves.
      EXPECT_NEAR(PositionX(*film, s.right) - PositionX(*film, s.left),
                  2 * std::sqrt(std::log(2.0L)), 0.1L)
          << i;
    }
  }
}

// A coherent film of every index and few samples, whose mean number is 2.
std::unique_ptr<Film> SmallCoherentFilm() {
  auto film = PlayerFilm();
  SetCounts(*film, 80, 3, 31);
  film->alpha = Complex(1, 1);
  MakeCoherentState(*film);
  EXPECT_EQ(Compute(*film, false, TestWorkers()), ComputeStatus::Done);
  return film;
}

// The number distribution of a coherent state is Poissonian, with mean and variance both |α|² = 2.
// The part cut off above index 80 is far too small to show at 1e-15.
TEST(CoherentFilm, Statistics_Poissonian) {
  const auto film = SmallCoherentFilm();
  EXPECT_NEAR(film->meanN, 2, 1e-15L);
  EXPECT_NEAR(film->varN, 2, 1e-15L);
}

TEST(CoherentFilm, Compute_NormalisesVector) {
  const auto film = SmallCoherentFilm();
  long double norm = 0;
  for (int n = 0; n <= 80; ++n) norm += film->coefficients[n].AbsSquared();
  EXPECT_NEAR(norm, 1, 1e-17L);
}

struct RefusalCase {
  std::string name;
  // Spoils a film that has already been computed once, so that the refusal has earlier results to
  // preserve.
  std::function<void(Film&)> prepare;
  bool numberStates;
  ComputeStatus expected;
};

class ComputeRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ComputeRefusal, Refused_NothingChanged) {
  const RefusalCase& c = GetParam();
  // Plays a heap with room for ten buffers above a reserve of 20000 bytes. Each query reports the
  // free size and then takes one buffer off; the eleventh sees exactly 20000, which is not enough,
  // so maxBuffer is 9.
  auto film = PlayerFilm([free = std::size_t{20000 + 10 * sizeof(FrameBuffer)}]() mutable {
    const std::size_t now = free;
    free -= sizeof(FrameBuffer);
    return now;
  });
  ASSERT_EQ(film->maxBuffer, 9);
  SetCounts(*film, 59, 9, 127);
  MakeSqueezedState(*film);
  ASSERT_EQ(Compute(*film, false, TestWorkers()), ComputeStatus::Done);
  c.prepare(*film);

  // The snapshot comes after prepare, which may itself change the coefficients and the kind; only
  // changes made by the refused Compute count.
  const auto coefficients = film->coefficients;
  const auto shapes = film->shapes;
  const auto levels = film->frames[0]->levels;
  const long double meanN = film->meanN;
  const StateKind kind = film->kind;
  bool shown = false;
  EXPECT_EQ(
      Compute(*film, c.numberStates, TestWorkers(), [&](const FrameBuffer&) { shown = true; }),
      c.expected);
  // A refusal must come before the first frame is handed to the preview.
  EXPECT_FALSE(shown);
  EXPECT_EQ(film->kind, kind);
  // Compared by bits, because in the NotANumber case a coefficient is unequal to itself under ==.
  EXPECT_TRUE(SameVector(film->coefficients, coefficients));
  EXPECT_EQ(std::memcmp(&film->shapes, &shapes, sizeof shapes), 0);
  EXPECT_EQ(film->frames[0]->levels, levels);
  EXPECT_TRUE(SameBits(film->meanN, meanN));
  EXPECT_STRNE(ComputeStatusText(c.expected), ComputeStatusText(ComputeStatus::Done));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ComputeRefusal,
    ::testing::Values(RefusalCase{"ZeroVector",
                                  [](Film& f) {
                                    for (Complex& c : f.coefficients) c = Complex(0, 0);
                                  },
                                  false, ComputeStatus::ZeroNorm},
                      RefusalCase{"NotANumber",
                                  [](Film& f) { f.coefficients[3].re = std::nanl(""); }, false,
                                  ComputeStatus::ZeroNorm},
                      RefusalCase{"InfiniteNorm", [](Film& f) { f.coefficients[0].im = 1e4000L; },
                                  false, ComputeStatus::ZeroNorm},
                      // A squeeze beyond the range of extended reals leaves no usable vector.
                      RefusalCase{"SqueezeBeyondRange",
                                  [](Film& f) {
                                    // For scale, e^12000 is above 1e5211, while long double ends
                                    // near 1e4932.
                                    f.squeezeDegree = 12000;
                                    MakeSqueezedState(f);
                                  },
                                  false, ComputeStatus::ZeroNorm},
                      // e^{−|α|²/2} underflows: every coefficient of the coherent state is 0.
                      RefusalCase{"AmplitudeBeyondRange",
                                  [](Film& f) {
                                    // |α|²/2 is 20000, and e^(-20000) is near 1e-8686, below the
                                    // smallest long double of about 1e-4951.
                                    f.alpha = Complex(200, 0);
                                    MakeCoherentState(f);
                                  },
                                  false, ComputeStatus::ZeroNorm},
                      RefusalCase{"NoPointsBeyondTheFirst", [](Film& f) { f.maxPoint = 0; }, false,
                                  ComputeStatus::BadPointCount},
                      RefusalCase{"MorePointsThanABufferHolds", [](Film& f) { f.maxPoint = 256; },
                                  true, ComputeStatus::BadPointCount},
                      RefusalCase{"MoreFramesThanThePool", [](Film& f) { f.maxFrame = 10; }, true,
                                  ComputeStatus::TooManyFrames},
                      RefusalCase{"MoreCoefficientsThanTheArray",
                                  [](Film& f) { f.maxCoefficient = 81; }, false,
                                  ComputeStatus::TooManyCoefficients}),
    [](const auto& info) { return info.param.name; });

// Number states do not use the film's vector, so a zero vector, refused for an ordinary film,
// gives the same peak and mean as the default.
TEST(NumberStateFilm, ZeroVector_StillComputed) {
  auto film = PlayerFilm();
  for (Complex& c : film->coefficients) c = Complex(0, 0);
  ASSERT_EQ(Compute(*film, true, TestWorkers()), ComputeStatus::Done);
  EXPECT_EQ(film->shapes[0].peak, 126);
  EXPECT_EQ(film->meanN, 15);
}

// The packet sits at or beyond the left edge, so the hump has no left crossing and keeps 0, while
// the right one is interpolated between samples 0 and 1.
TEST(HalfHeight, EdgeHump_RightAtCrossing) {
  struct Case {
    long double xmax, alphaRe;
    int n, points;
  };
  for (const Case& c :
       {Case{6, -4 / std::sqrt(2.0L), 59, 2}, Case{6, -6.5L / std::sqrt(2.0L), 59, 8}}) {
    SCOPED_TRACE(c.points);
    auto film = PlayerFilm();
    // With maxFrame 0 the film is the single frame at t = 0, before the packet moves.
    SetCounts(*film, c.n, 0, c.points, c.xmax);
    film->alpha = Complex(c.alphaRe, 0);
    MakeCoherentState(*film);
    ASSERT_EQ(Compute(*film, false, TestWorkers()), ComputeStatus::Done);
    const auto& d = film->frames[0]->densities;
    const long double h = static_cast<long double>(d[0]) / 2;
    for (int j = 1; j <= c.points; ++j) ASSERT_LT(d[j], h) << j;  // only sample 0 reaches h
    const FrameShape& s = film->shapes[0];
    EXPECT_EQ(s.peak, 0);
    EXPECT_EQ(s.left, 0);
    // Linear interpolation of the half height. In the first case d[1] is almost 0, so the crossing
    // is half way to sample 1: 0.5 / 2 * 255 = 63.75, hence 64. In the second d[1] is 0.0235 of
    // d[0], giving 0.512 / 8 * 255 = 16.3, hence 16.
    const long double crossing =
        ((1 - (d[1] - h) / (d[1] - static_cast<long double>(d[0]))) / c.points) * 255;
    EXPECT_EQ(s.right, std::nearbyint(crossing));
    EXPECT_LE(s.right, 255 / c.points);
  }
}

TEST(HalfHeight, AllAboveHalf_SpansScale) {
  struct Case {
    int points;
    long double xmax;
    std::array<int, 3> shape;
  };
  // The ground state is flat enough over [−0.5, 0.5]; two samples at ±6 are equal.
  for (const Case& c : {Case{126, 0.5L, {0, 127, 255}}, Case{1, 6, {0, 0, 255}}}) {
    auto film = PlayerFilm();
    SetCounts(*film, 0, 0, c.points, c.xmax);
    ASSERT_EQ(Compute(*film, true, TestWorkers()), ComputeStatus::Done);
    const FrameShape& s = film->shapes[0];
    EXPECT_EQ((std::array<int, 3>{s.left, s.peak, s.right}), c.shape) << c.points;
  }
}

TEST(PreviewLevels, StrongSqueeze_HeldAtTop) {
  auto film = PlayerFilm();
  SetCounts(*film, 80, 15, 127);
  film->alpha = Complex(0, 0);
  film->squeezeDegree = 1.5L;
  MakeSqueezedState(*film);
  // These counters keep the test from passing emptily, with no frame previewed or no density high
  // enough to be held.
  int clamped = 0;
  int frames = 0;
  ASSERT_EQ(Compute(*film, false, TestWorkers(),
                    [&](const FrameBuffer& f) {
                      ++frames;
                      EXPECT_EQ(f.maxPoint, 127);
                      for (int j = 0; j <= 127; ++j) {
                        const long double scaled = 128 * static_cast<long double>(f.densities[j]);
                        // A density of 2 gives 256, more than a byte holds. Just below, 255.7
                        // rounds to 256 while the level may be 255, which the tolerance of 1
                        // allows.
                        if (scaled >= 256) {
                          ++clamped;
                          EXPECT_EQ(f.levels[j], 255) << j;
                        } else {
                          EXPECT_NEAR(f.levels[j], std::nearbyint(scaled), 1) << j;
                        }
                      }
                    }),
            ComputeStatus::Done);
  EXPECT_EQ(frames, 16);
  EXPECT_GT(clamped, 0);
  // Once Compute has returned, the levels are scaled to the film's own maximum, so 255 must occur
  // in some frame.
  int top = 0;
  for (int i = 0; i <= 15; ++i) {
    for (int j = 0; j <= 127; ++j) top = std::max<int>(top, film->frames[i]->levels[j]);
  }
  EXPECT_EQ(top, 255);
}

}  // namespace

}  // namespace filmview
