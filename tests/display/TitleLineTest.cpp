/*
 * Checks the title line above the panels and the axes of the density panel, pixel by pixel.
 * DrawTitleLine clears the top rows, writes the state text at the left and the statistics from x =
 * 460; DrawComputingTitleLine leaves the statistics out. For number states, drawing also writes
 * the statistics into the film. The axes are tested by their edges, so that a shift of one pixel
 * fails.
 */
#include "display/TitleLine.hpp"

#include <gtest/gtest.h>

#include "TestSurface.hpp"
#include "display/PanelText.hpp"    // TitleStateText
#include "language/Language.hpp"    // LanguageScope: the title in each language
#include "platform/StrokeFont.hpp"  // StrokeTextWidth

namespace filmview {

using namespace testsurface;

namespace {

TEST(TitleLine, Drawn_StateLeftStatisticsAt460) {
  struct Case {
    StateKind kind;
    bool stateText;
  };
  // A film of kind None has no state text but still gets its statistics.
  for (const Case& c : {Case{Kind::Coherent, true}, Case{Kind::Squeezed, true},
                        Case{Kind::NumberStates, true}, Case{Kind::None, false}}) {
    auto film = MakePlayerFilm();
    film->kind = c.kind;
    film->meanN = 2;
    film->varN = 2;
    Graphics g;
    FillPage(g, kGrey);
    DrawTitleLine(g, *film);
    // Grey beginning at row 21 means that rows 0 to 20 were overwritten across the full width.
    EXPECT_EQ(BoundingBox(g, kGrey), (Box{0, 21, 639, 349})) << "the line is cleared, no more";
    const Box text = BoundingBox(g, Colour::Black);
    EXPECT_LE(text.y2, 20);
    EXPECT_GT(CountColour(g, {460, 0, 639, 20}, Colour::Black), 0) << "statistics";
    EXPECT_EQ(CountColour(g, {0, 0, 459, 20}, Colour::Black) > 0, c.stateText) << int{c.kind};
    if (c.stateText) {
      EXPECT_LE(text.x1, 2);
    }
    EXPECT_EQ(g.GetColor(), Colour::Black);
  }
}

// The widest state texts end before the statistics at x = 460 in every language.
TEST(TitleLine, EveryLanguage_StateLeftOfStatistics) {
  // Values chosen for long texts: two digits and a minus in both parts of the amplitude, 6.2
  // radians for a three-digit angle of 355 degrees, and frame 254 for a three-digit n. One record
  // serves the three kinds, as each text reads only the fields of its kind.
  GeneratorRecord state(6.0L, 59, 254, 127);
  state.alpha = Complex{-99.9L, -99.9L};
  state.squeezeDegree = -9.9L;
  state.squeezeAngle = 6.2L;
  state.currentFrame = 254;
  for (const std::string_view language : AvailableLanguages()) {
    // Must stand before the texts are made: it sets the language for this pass of the loop.
    const LanguageScope scope(language);
    for (const StateKind kind : {Kind::Coherent, Kind::Squeezed, Kind::NumberStates}) {
      state.kind = kind;
      const std::string text = TitleStateText(state);
      EXPECT_LT(StrokeTextWidth(kTitleTextSize, text), 460) << language << ": " << text;
    }
  }
}

TEST(TitleLine, Computing_StateWithoutStatistics) {
  auto film = MakePlayerFilm();
  film->kind = Kind::Squeezed;
  film->meanN = 2;
  film->varN = 2;
  Graphics full, computing;
  FillPage(full, kGrey);
  FillPage(computing, kGrey);
  DrawTitleLine(full, *film);
  DrawComputingTitleLine(computing, *film);
  EXPECT_EQ(BoundingBox(computing, kGrey), (Box{0, 21, 639, 349})) << "the whole line cleared";
  EXPECT_EQ(CountColour(computing, {460, 0, 639, 20}, Colour::Black), 0) << "no statistics";
  // The finished title serves as the measure for the other one. The check for more than 0 keeps
  // two empty lines from passing as equal.
  const int state = CountColour(full, {0, 0, 459, 20}, Colour::Black);
  EXPECT_GT(state, 0);
  EXPECT_EQ(CountColour(computing, {0, 0, 459, 20}, Colour::Black), state) << "the state text";
}

// A number state has exactly n quanta, so mean and variance are n and 0. Drawing stores them in
// the film, replacing 3.5 and 1.25, which are set here so that a missing update shows.
TEST(TitleLine, NumberStates_StatsOfFrame) {
  auto film = MakePlayerFilm();
  film->kind = Kind::NumberStates;
  film->meanN = 3.5L;
  film->varN = 1.25L;
  film->currentFrame = 7;
  Graphics g;
  DrawTitleLine(g, *film);
  EXPECT_EQ(film->meanN, 7);
  EXPECT_EQ(film->varN, 0);
}

// The frame is 7 here as well, so a mean taken from it by mistake would differ from 3.5.
TEST(TitleLine, OtherKinds_StatisticsKept) {
  auto film = MakePlayerFilm();
  film->kind = Kind::Coherent;  // other kinds keep what the computation left
  film->meanN = 3.5L;
  film->currentFrame = 7;
  Graphics g;
  DrawTitleLine(g, *film);
  EXPECT_EQ(film->meanN, 3.5L);
}

TEST(DensityAxes, Drawn_AxesTickAndLabels) {
  auto film = MakePlayerFilm();
  Graphics g;
  FillPage(g, kGrey);
  DrawDensityAxes(g, *film);
  // The cleared area ends at column 450 and takes in the tick's last row, 245.
  EXPECT_EQ(BoundingBox(g, Colour::White), (Box{0, 25, 450, 245})) << "cleared area";
  ExpectPixels(g, {{33, 233, Colour::Black, "corner of the axes"},
                   {450, 233, Colour::Black, "position axis to x2"},
                   {450, 232, Colour::Black, "thick"},
                   {450, 234, Colour::Black, "thick"},
                   {451, 233, kGrey, "not beyond"},
                   {33, 25, Colour::Black, "density axis"},
                   {32, 100, Colour::Black, "thick"},
                   {34, 100, Colour::Black, "thick"},
                   {35, 100, Colour::White, "inside"},
                   {33, 24, kGrey, "not above"},
                   {242, 245, Colour::Black, "tick"},
                   {241, 240, Colour::Black, "thick tick"},
                   {242, 246, kGrey, "tick ends at 245"},
                   {100, 231, Colour::White, "panel"},
                   {100, 236, Colour::White, "margin"}});
  // Labels by their top-left corners: "p(E)" at (1, 30), "E" at (430, 235), "0" at (247, 233).
  for (const Box& label : {Box{1, 30, 31, 40}, Box{430, 235, 440, 245}, Box{247, 235, 255, 245}}) {
    EXPECT_GT(CountColour(g, label, Colour::Black), 0) << label.x1 << ", " << label.y1;
  }
  // These strips end right before the labels: row 29 above "p(E)", column 429 before "E" and
  // column 246 before "0". Together with the boxes above they pin the labels' corners.
  for (const Box& empty : {Box{0, 25, 31, 29}, Box{400, 236, 429, 245}, Box{244, 236, 246, 245}}) {
    EXPECT_EQ(CountColour(g, empty, Colour::Black), 0) << empty.x1 << ", " << empty.y1;
  }
}

}  // namespace

}  // namespace filmview
