// The builder screen's picture: each clock's hand points where its coefficient says, the
// chosen and the held clock are marked, the density is drawn in its area, the texts say the
// figures and the chosen level.
#include "display/BuilderScreen.hpp"

#include <gtest/gtest.h>

#include "TestSurface.hpp"
#include "TestWorkers.hpp"
#include "display/BuilderLayout.hpp"
#include "display/StateBuilder.hpp"
#include "language/Language.hpp"  // LanguageScope: the English texts
#include "numerics/OscEigen.hpp"

namespace filmview {

namespace {

using namespace testsurface;

class BuilderScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    InitOscEigen();
    builder_.SetGrid(6, 127, TestWorkers());
    builder_.SetZeroPlusOne();  // c_0 = c_1 = 1/√2, both at phase 0
    // The point on top of the rim stands for length 1 at phase 90°, since screen rows grow
    // downwards. The state is left unnormalised: |c_0|² + |c_1|² + |c_2|² = 0.5 + 0.5 + 1 = 2.
    const PicturePoint two = ClockCentre(2);
    builder_.SetFromPoint(2, two.x, two.y - kClockRadiusY);  // c_2 = i
  }
  StateBuilder builder_;
  Graphics graphics_;
};

// Each probe is placed to hit one thing: level 2's hand points up, so ten pixels to its right the
// bare face shows; level 3's coefficient is 0.
TEST_F(BuilderScreen, Clocks_HandsFacesAndLabels) {
  FillPage(graphics_, kGrey);
  DrawBuilderScreen(graphics_, builder_);
  const PicturePoint c0 = ClockCentre(0), c2 = ClockCentre(2), c3 = ClockCentre(3);
  ExpectPixels(graphics_, {
                              {c0.x + 10, c0.y, Colour::Blue, "level 0's hand, to the right"},
                              {c0.x, c0.y - 10, Colour::LightCyan, "the chosen clock's face"},
                              {c2.x, c2.y - 14, Colour::Blue, "level 2's hand, upwards"},
                              {c2.x + 10, c2.y, Colour::LightGray, "a face without hand"},
                              {c3.x, c3.y + kClockRadiusY, Colour::Black, "a rim"},
                              {c3.x + kClockRadius - 3, c3.y, Colour::Black, "the mark of phase 0"},
                              {c3.x + kClockRadius + 2, c3.y, Colour::White, "beside the rim"},
                          });
  EXPECT_EQ(CountColour(graphics_, {0, 0, 639, 349}, kGrey), 0) << "the screen is all drawn";
  const PanelRect label = ClockCell(4);
  EXPECT_GT(CountColour(graphics_, {label.x1, label.y1, label.x2, label.y1 + 10}, Colour::Black), 0)
      << "the level's number above its clock";
}

TEST_F(BuilderScreen, HeldClock_Marked) {
  const PicturePoint c5 = ClockCentre(5);
  // The lowest point of the rim gives a hand at 270°. ASSERT, because without a held clock the
  // colours below would tell nothing.
  ASSERT_TRUE(builder_.Press(c5.x, c5.y + kClockRadiusY));
  DrawBuilderClocks(graphics_, builder_);
  EXPECT_EQ(At(graphics_, c5.x - 10, c5.y), Colour::Yellow);
  EXPECT_EQ(At(graphics_, c5.x, c5.y + 15), Colour::Blue) << "its hand, downwards";
}

TEST_F(BuilderScreen, Density_InItsArea) {
  DrawBuilderScreen(graphics_, builder_);
  const PanelRect& a = kBuilderDensityArea;
  const Box red = BoundingBox(graphics_, Colour::Red);
  // An empty box has no meaningful edges, hence ASSERT. The box covers the whole page, so red
  // anywhere else fails too; the extra pixel right and below leaves room for the line's thickness.
  ASSERT_FALSE(red.Empty());
  EXPECT_GE(red.x1, a.x1);
  EXPECT_LE(red.x2, a.x2 + 1);
  EXPECT_GE(red.y1, a.y1);
  EXPECT_LE(red.y2, a.y2 + 1);
}

// Mean and variance are divided by the norm: <N> = (0·0.5 + 1·0.5 + 2·1)/2 = 1.25, shown as 1.3,
// and Var(N) = (0.5 + 4)/2 − 1.25² = 0.69, shown as 0.7.
TEST_F(BuilderScreen, Texts_FiguresAndChosenLevel) {
  EXPECT_EQ(BuilderFiguresText(builder_), "Norm=2.00 <N>=1.3 Var(N)=0.7");
  builder_.SelectLevel(2);
  EXPECT_EQ(BuilderFooterText(builder_),
            "Seite 1/4: n=0 bis 21   n=2: L\x84nge 1.00, Phase 90\xF8");
  const LanguageScope english("en");
  // With 22 clocks a page, level 70 is on the fourth, which starts at 3·22 = 66 and stops at the
  // last level, 80, instead of 87.
  builder_.SelectLevel(70);
  EXPECT_EQ(BuilderFooterText(builder_), "Page 4/4: n=66 to 80   n=70: length 0.00, phase 0\xF8");
}

TEST_F(BuilderScreen, LongestTexts_FitBothLanguages) {
  // Every hand at full length, the phase of the chosen one at 345°: the widest figures.
  for (int n = 0; n <= kMaxCoefficientIndex; ++n) {
    builder_.SelectLevel(n);
    for (int step = 0; step < 20; ++step) builder_.StepLength(+1);
  }
  // The loop leaves the last level chosen, so this turns its hand one step back, from 0° to 345°.
  builder_.StepPhase(-1);
  for (const char* language : {"de", "en"}) {
    const LanguageScope scope(language);
    // TextWidth measures in the style set last, so each text's style is set before it is measured.
    graphics_.SetTextStyle(kTitleTextSize);
    const int headingRight = graphics_.TextWidth(Tr("Zustand bauen"));
    const int figuresLeft =
        kBuilderTitleRect.x2 - graphics_.TextWidth(BuilderFiguresText(builder_));
    EXPECT_LT(headingRight + 10, figuresLeft) << language;
    graphics_.SetTextStyle(kLabelTextSize);
    EXPECT_LE(graphics_.TextWidth(BuilderFooterText(builder_)), kBuilderFooterRect.x2 - 4)
        << language << ": " << BuilderFooterText(builder_);
  }
}

}  // namespace

}  // namespace filmview
