// The builder's model: presses and drags at picture points give the coefficients their clocks
// show, the keyboard path steps lengths and phases, the presets and start points give their
// vectors, and the figures and the density follow the state.
#include "display/StateBuilder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PlayerFilm.hpp"   // MakePlayerFilm: films to start from
#include "TestWorkers.hpp"  // the test program's frame workers
#include "film/States.hpp"  // MakeSqueezedState
#include "numerics/OscEigen.hpp"

namespace filmview {

namespace {

// The casts are needed because EXPECT_NEAR compares doubles; the tolerance is absolute, which
// suits parts of size 1 or less.
void ExpectCoefficient(const Complex& c, long double re, long double im, const std::string& what) {
  EXPECT_NEAR(static_cast<double>(c.re), static_cast<double>(re), 1e-12) << what;
  EXPECT_NEAR(static_cast<double>(c.im), static_cast<double>(im), 1e-12) << what;
}

// GoogleTest builds a new fixture for each test, so builder_ starts empty on page 0 with level 0
// selected. The tables are filled before the grid is set, and the grid runs from x = -6 to 6 in
// 127 steps, 128 samples.
class Builder : public ::testing::Test {
 protected:
  void SetUp() override {
    InitOscEigen();
    builder_.SetGrid(6, 127, TestWorkers());
  }
  StateBuilder builder_;
};

/// One pointer action at an offset from the centre of a slot's clock on the page shown.
struct PointerStep {
  // A drag belongs to the clock that was pressed, so Move and Release name the same slot even when
  // the point lies far outside it.
  enum Kind { Press, Move, Release } kind;
  int slot;
  int dx, dy;  // picture pixels from the clock's centre, y downwards
};

// On page 0 slot and level are the same number, so level repeats the slot of the steps.
struct PointerCase {
  const char* what;
  std::vector<PointerStep> steps;
  int level;  // the level whose coefficient is checked
  long double re, im;
};

TEST_F(Builder, PressesAndDrags_SetTheLevelUnderThePointer) {
  // The two axes have their own radii: dx / r gives the real part and -dy / ry the imaginary part,
  // as y grows downwards. Longer vectors are cut to length 1, so (r, -ry) becomes (1, 1) and then
  // (s, s). An offset of 2 pixels from the centre counts as 0, one of 3 gives 3 / r.
  const int r = kClockRadius, ry = kClockRadiusY;
  const long double s = 1 / std::sqrt(2.0L);
  const std::vector<PointerCase> cases = {
      {"press on the rim to the right", {{PointerStep::Press, 0, r, 0}}, 0, 1, 0},
      {"press half way up", {{PointerStep::Press, 3, 0, -ry / 2}}, 3, 0, 0.5L},
      {"press to the left, beyond the rim", {{PointerStep::Press, 5, -r - 6, 0}}, 5, -1, 0},
      {"press down-left on the rim",
       {{PointerStep::Press, 21, -11, ry / 2}},
       21,
       -11.0L / r,
       -11.0L / r},
      {"press near the centre", {{PointerStep::Press, 2, 2, 0}}, 2, 0, 0},
      {"press just outside the dead centre", {{PointerStep::Press, 2, 3, 0}}, 2, 3.0L / r, 0},
      {"drag from the rim to the top",
       {{PointerStep::Press, 1, r, 0},
        {PointerStep::Move, 1, 0, -r},
        {PointerStep::Release, 1, 0, -r}},
       1,
       0,
       1},
      {"drag out of the clock into the next keeps the held one",
       {{PointerStep::Press, 4, 0, 0}, {PointerStep::Move, 4, 60, 0}},
       4,
       1,
       0},
      {"release sets the last point",
       {{PointerStep::Press, 6, r, 0}, {PointerStep::Release, 6, 0, r}},
       6,
       0,
       -1},
      {"drag back into the centre clears",
       {{PointerStep::Press, 7, r, 0}, {PointerStep::Move, 7, 1, 1}},
       7,
       0,
       0},
      {"45 degrees on the rim", {{PointerStep::Press, 8, r, -ry}}, 8, s, s},
  };
  for (const PointerCase& c : cases) {
    // Coefficients of the case before would otherwise raise HighestLevel. Some cases end without a
    // release; the next press then takes hold of its own clock.
    builder_.Clear();
    for (const PointerStep& step : c.steps) {
      const PicturePoint centre = ClockCentre(step.slot);
      const int x = centre.x + step.dx, y = centre.y + step.dy;
      if (step.kind == PointerStep::Press) {
        EXPECT_TRUE(builder_.Press(x, y)) << c.what;
      }
      if (step.kind == PointerStep::Move) builder_.Move(x, y);
      if (step.kind == PointerStep::Release) builder_.Release(x, y);
    }
    ExpectCoefficient(builder_.coefficients()[c.level], c.re, c.im, c.what);
    EXPECT_EQ(builder_.selected(), c.level) << c.what;
    // A coefficient of exactly 0 does not count as occupied, so cases ending in the centre report
    // -1, the value of an empty state.
    EXPECT_EQ(builder_.HighestLevel(), c.re == 0 && c.im == 0 ? -1 : c.level) << c.what;
  }
}

TEST_F(Builder, PressOffTheClocks_ChangesNothing) {
  EXPECT_FALSE(builder_.Press(300, 100));                            // on the density
  EXPECT_FALSE(builder_.Press(639, 250));                            // right of the last column
  // The point is on the rim of clock 0 and would set c_0 = 1 if one of the refused presses had
  // left a clock held.
  builder_.Move(ClockCentre(0).x + kClockRadius, ClockCentre(0).y);  // nothing held
  EXPECT_EQ(builder_.HighestLevel(), -1);
}

TEST_F(Builder, LastPage_PressesBeyondLevel80Refused) {
  builder_.TurnPage(+3);
  EXPECT_EQ(builder_.page(), 3);
  // ClockCentre takes a slot on the page, so the page's first level is subtracted.
  const PicturePoint level80 = ClockCentre(80 - FirstLevelOfPage(3));
  EXPECT_TRUE(builder_.Press(level80.x + kClockRadius, level80.y));
  ExpectCoefficient(builder_.coefficients()[80], 1, 0, "level 80");
  // The last page has room for more clocks than there are levels; the place after level 80 must
  // not accept a press, since no coefficient belongs to it.
  const PicturePoint beyond = ClockCentre(81 - FirstLevelOfPage(3));
  EXPECT_FALSE(builder_.Press(beyond.x, beyond.y));
}

TEST_F(Builder, Keyboard_StepsLengthAndPhase) {
  builder_.SelectNext();  // level 1
  // A step is 0.05, so four give 0.2. Stepping up from 0 starts on the real axis.
  for (int i = 0; i < 4; ++i) builder_.StepLength(+1);
  ExpectCoefficient(builder_.coefficients()[1], 0.2L, 0, "four steps up");
  // A step is 15°, a 24th of a turn, so six make 90°.
  for (int i = 0; i < 6; ++i) builder_.StepPhase(+1);
  ExpectCoefficient(builder_.coefficients()[1], 0, 0.2L, "turned by 90 degrees");
  builder_.StepPhase(-1);
  // 90° - 15° = 75°, whose cosine is the sine of 15°, hence sine and cosine in exchanged places.
  ExpectCoefficient(builder_.coefficients()[1], 0.2L * std::sin(kTwoPi / 24),
                    0.2L * std::cos(kTwoPi / 24), "turned back 15 degrees");
  // 30 steps would lead from 0.2 to 1.7; the length stops at 1.
  for (int i = 0; i < 30; ++i) builder_.StepLength(+1);
  EXPECT_NEAR(static_cast<double>(builder_.coefficients()[1].AbsSquared()), 1, 1e-15)
      << "held at 1";
  for (int i = 0; i < 20; ++i) builder_.StepLength(-1);
  // Compared exactly, because a rounding remainder after 20 steps of 0.05 would keep the level
  // occupied.
  EXPECT_EQ(builder_.coefficients()[1].AbsSquared(), 0) << "20 steps down end on 0 exactly";
  builder_.StepLength(+1);
  builder_.ClearSelected();
  EXPECT_EQ(builder_.HighestLevel(), -1);
}

TEST_F(Builder, Keyboard_SelectionWrapsAndThePageFollows) {
  // Going back from level 0 wraps to the last level, 80, and shows its page; one step forward
  // wraps to 0 again.
  builder_.SelectPrevious();
  EXPECT_EQ(builder_.selected(), 80);
  EXPECT_EQ(builder_.page(), 3);
  builder_.SelectNext();
  EXPECT_EQ(builder_.selected(), 0);
  // One step past the page's last clock selects the first level of page 1.
  for (int i = 0; i < kClocksPerPage; ++i) builder_.SelectNext();
  EXPECT_EQ(builder_.selected(), kClocksPerPage);
  EXPECT_EQ(builder_.page(), 1);
  // Turning the page takes the selection along, so that keys act on a clock that is visible.
  builder_.TurnPage(-1);
  EXPECT_EQ(builder_.selected(), 0);
}

TEST_F(Builder, Presets_GiveTheirVectors) {
  builder_.SetNumberState(3);
  EXPECT_EQ(builder_.HighestLevel(), 3);
  ExpectCoefficient(builder_.coefficients()[3], 1, 0, "|3>");
  EXPECT_NEAR(static_cast<double>(builder_.Figures().meanN), 3, 1e-15);
  EXPECT_NEAR(static_cast<double>(builder_.Figures().varN), 0, 1e-15);

  builder_.SetZeroPlusOne();
  const long double s = 1 / std::sqrt(2.0L);
  ExpectCoefficient(builder_.coefficients()[0], s, 0, "|0>+|1>, level 0");
  ExpectCoefficient(builder_.coefficients()[1], s, 0, "|0>+|1>, level 1");
  EXPECT_NEAR(static_cast<double>(builder_.Figures().meanN), 0.5, 1e-15);
  // N² has the mean (0 + 1) / 2 = 0.5, so the variance is 0.5 - 0.5² = 0.25.
  EXPECT_NEAR(static_cast<double>(builder_.Figures().varN), 0.25, 1e-15);

  for (const CatParity parity : {CatParity::Even, CatParity::Odd}) {
    ASSERT_TRUE(builder_.SetCat({2, 0}, parity));
    // The remainder n % 2 of the levels a cat leaves empty: 1 for the even cat, 0 for the odd.
    // They must be exactly 0, not merely small.
    const int empty = parity == CatParity::Even ? 1 : 0;
    long double norm = 0;
    for (int n = 0; n <= kMaxCoefficientIndex; ++n) {
      norm += builder_.coefficients()[n].AbsSquared();
      if (n % 2 == empty) {
        EXPECT_EQ(builder_.coefficients()[n].AbsSquared(), 0) << n;
      }
    }
    EXPECT_NEAR(static_cast<double>(norm), 1, 1e-15);
    // ⟨N⟩ of the cats of α = 2: 4 tanh 4 (even) and 4 coth 4 (odd).
    const long double expected =
        parity == CatParity::Even ? 4 * std::tanh(4.0L) : 4 / std::tanh(4.0L);
    // About 3.9973 for the even cat and 4.0027 for the odd, either side of α² = 4.
    EXPECT_NEAR(static_cast<double>(builder_.Figures().meanN), static_cast<double>(expected),
                1e-12);
  }
  // A known state is set first, so that the refusal can be seen to keep it. For α = 0 the two
  // halves of the odd cat cancel, and a zero vector cannot be normalised.
  builder_.SetZeroPlusOne();
  EXPECT_FALSE(builder_.SetCat({0, 0}, CatParity::Odd)) << "no norm";
  ExpectCoefficient(builder_.coefficients()[1], s, 0, "a refused cat changes nothing");

  builder_.Clear();
  EXPECT_EQ(builder_.HighestLevel(), -1);
  EXPECT_EQ(builder_.Figures().norm, 0);
}

TEST_F(Builder, Figures_NormBeforeNormalising) {
  builder_.SetFromPoint(0, ClockCentre(0).x + kClockRadius, ClockCentre(0).y);  // c_0 = 1
  builder_.SetFromPoint(2, ClockCentre(2).x + kClockRadius, ClockCentre(2).y);  // c_2 = 1
  // The norm is the plain sum 1 + 1 = 2, whereas mean and variance are divided by it: (0 + 2) / 2
  // = 1 and (0 + 4) / 2 - 1² = 1.
  EXPECT_NEAR(static_cast<double>(builder_.Figures().norm), 2, 1e-15);
  EXPECT_NEAR(static_cast<double>(builder_.Figures().meanN), 1, 1e-15);
  EXPECT_NEAR(static_cast<double>(builder_.Figures().varN), 1, 1e-15);
}

TEST_F(Builder, StartPoints_FromTheFilmShown) {
  auto film = MakePlayerFilm();
  film->maxCoefficient = 20;
  MakeSqueezedState(*film);
  builder_.StartFrom(*film, 0);
  for (int n = 0; n <= kMaxCoefficientIndex; ++n) {
    // Levels above the film's maxCoefficient of 20 must come out as 0 rather than keep or read
    // other values.
    const Complex expected = n <= 20 ? film->coefficients[n] : Complex{};
    ExpectCoefficient(builder_.coefficients()[n], expected.re, expected.im,
                      "squeezed, level " + std::to_string(n));
  }
  // The squeezed coefficients are still in the film, but for number states the frame number alone
  // picks the level.
  film->kind = Kind::NumberStates;
  builder_.StartFrom(*film, 7);
  EXPECT_EQ(builder_.HighestLevel(), 7);
  ExpectCoefficient(builder_.coefficients()[7], 1, 0, "|7> of frame 7");
  builder_.StartFrom(*film, 90);
  EXPECT_EQ(builder_.HighestLevel(), -1) << "no level 90";
}

TEST_F(Builder, Density_FollowsTheState) {
  builder_.SetNumberState(0);
  const FrameBuffer& d = builder_.density();
  EXPECT_EQ(d.maxPoint, 127);
  // As frame 0 of the number-state film on this grid: |φ_0|² at x = ∓0.0472441.
  EXPECT_NEAR(d.densities[63], 0.5629317, 1e-7);
  // No sample falls on x = 0; 63 and 64 lie at -6/127 and +6/127, and the density is symmetric, so
  // they agree exactly.
  EXPECT_EQ(d.densities[63], d.densities[64]);
  // The scale's top lies just above the peak of |φ_0|², 1/√π = 0.5642.
  EXPECT_EQ(builder_.DensityScaleTop(), 0.6L);
  builder_.SetNumberState(1);
  // At these samples |φ_1|² is 2x² times |φ_0|², about 0.0025, close to zero but not equal to it.
  EXPECT_LT(builder_.density().densities[63], 0.01) << "|1> vanishes at x = 0";
  builder_.Clear();
  for (int j = 0; j <= 127; ++j) EXPECT_EQ(builder_.density().levels[j], 0) << j;
  // A damaged film's NaN coefficients give no density to draw.
  auto damaged = MakePlayerFilm();
  damaged->kind = Kind::CoefficientFile;
  damaged->maxCoefficient = 1;
  // One NaN is enough to make the norm NaN, even with c_1 = 1. Levels are integers, and converting
  // NaN to an integer is undefined in C++, so they have to be 0 here.
  damaged->coefficients[0].SetValue(std::nanl(""), 0);
  damaged->coefficients[1].SetValue(1, 0);
  builder_.StartFrom(*damaged, 0);
  for (int j = 0; j <= 127; ++j) EXPECT_EQ(builder_.density().levels[j], 0) << "NaN, " << j;
}

}  // namespace

}  // namespace filmview
