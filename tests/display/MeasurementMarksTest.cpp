/*
 * Draws the marks of measured outcomes onto an in-memory surface and checks single pixels,
 * bounding boxes and pixel counts by colour. The tests first fill the page with one background
 * colour, so whatever a mark touches stands out; where a mark has to meet a bar or a curve, that
 * panel is drawn before it. Expected rows for energies come from the panel's own column and scale
 * functions, those for positions from integer arithmetic on the rectangle. Films and surfaces are
 * built anew in the tests, but the oscillator tables and the language are shared by the whole
 * program.
 */
#include "display/MeasurementMarks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSurface.hpp"
#include "display/CoefficientPanel.hpp"
#include "display/DensityPanel.hpp"
#include "language/Language.hpp"
#include "numerics/OscEigen.hpp"

namespace filmview {

using namespace testsurface;

namespace {

// |0> + |1> on the player's film: two bars of 1/2.
std::unique_ptr<Film> TwoLevelFilm() {
  auto film = MakePlayerFilm();
  film->kind = Kind::CoefficientFile;
  film->maxCoefficient = 1;
  // The squares are 0.36 and 0.64 and sum to 1, so the vector needs no normalising. Tests below
  // use 0.36 for the height of bar 0.
  film->coefficients[0] = {0.6L, 0};
  film->coefficients[1] = {0.8L, 0};
  return film;
}

// The rows of the count's text at the top of rect: what the histogram tests leave out.
Box WithoutCount(PanelRect rect) {
  // The text takes the 14 rows from y1 on, so the first row kept is y1 + 14.
  return {rect.x1, rect.y1 + 14, rect.x2 + 3, rect.y2 + 4};
}

Box BoxOf(PanelRect r) {
  return {r.x1, r.y1, r.x2, r.y2};
}

// Bars of 1/2, 1/4 and 1/4, and outcomes in the same shares.
TEST(EnergyHistogram, CapsMeetTheBarsWhereFrequencyAndProbabilityAgree) {
  auto film = TwoLevelFilm();
  film->maxCoefficient = 2;
  film->coefficients[0] = {std::sqrt(0.5L), 0};
  film->coefficients[1] = {0.5L, 0};
  film->coefficients[2] = {0, 0.5L};
  EnergyHistogram h;
  for (int i = 0; i < 250; ++i) {
    // Four outcomes per round, 1000 in all: 500, 250 and 250, the same shares as the squares 0.5,
    // 0.25 and 0.25.
    for (const int n : {0, 0, 1, 2}) h.Add(n);
  }
  Graphics g;
  FillPage(g, kGrey);
  DrawCoefficientPanel(g, *film);
  DrawEnergyHistogram(g, *film, h);
  const CoefficientScale scale = FitCoefficientScale(*film);
  // Levels 1 and 2 share the probability 0.25 and so one cap row, although c_2 is imaginary: the
  // height depends on the modulus alone.
  for (const int n : {1, 2}) {
    const int bar = CoefficientColumn(*film, n) + 8;
    const int top = scale.CoefficientY(0.25);
    EXPECT_EQ(At(g, bar, top), Colour::Magenta) << "cap across bar " << n;
    EXPECT_EQ(At(g, bar, top - 1), Colour::White) << "above bar " << n;
    EXPECT_EQ(At(g, bar + 3, top + 10), Colour::Magenta) << "line beside bar " << n;
    EXPECT_EQ(At(g, bar, top + 10), Colour::Blue) << "bar " << n << " itself";
    EXPECT_EQ(At(g, bar + 4, top + 10), Colour::White) << "right of the line " << n;
  }
}

TEST(EnergyHistogram, OnlyBesideTheOutcomesFound) {
  auto film = TwoLevelFilm();
  Graphics g;
  FillPage(g, kGrey);
  DrawCoefficientPanel(g, *film);
  EnergyHistogram h;
  h.Add(1);
  DrawEnergyHistogram(g, *film, h);
  const Box below = WithoutCount(film->coefficientRect);
  // The cap sits at the panel's top, within the count's rows, so whitening them removes both cap
  // and text and leaves the line's single column at bar + 3. This happens on a second surface
  // because the checks further down still read those rows of g.
  const Box magenta = [&] {
    Graphics copy;
    copy.PagePixels(0) = g.PagePixels(0);
    copy.SetColor(Colour::White);
    copy.Bar(0, 0, kScreenWidth - 1, below.y1 - 1);  // the count's rows
    return BoundingBox(copy, Colour::Magenta);
  }();
  const int bar = CoefficientColumn(*film, 1) + 8;
  EXPECT_EQ(magenta.x1, bar + 3) << "only the line below the count's rows";
  EXPECT_EQ(magenta.x2, bar + 3);
  // A frequency of 1 above a bar of 0.64: held at the panel's top.
  EXPECT_EQ(At(g, bar - 2, film->coefficientRect.y1), Colour::Magenta);
  EXPECT_GT(CountColour(g, {0, 0, kScreenWidth - 1, below.y1 - 1}, Colour::Magenta), 0)
      << "the count";
  // A mark held at the panel's top must not spill into the density panel's labels above it.
  EXPECT_EQ(CountColour(g, {0, 0, kScreenWidth - 1, film->coefficientRect.y1 - 1}, Colour::Magenta),
            0);
}

// Without outcomes there is no total to divide by, so neither marks nor a count may appear. No
// panel is drawn first, which lets the whole page be compared with the background.
TEST(EnergyHistogram, EmptyDrawsNothing) {
  auto film = TwoLevelFilm();
  Graphics g;
  FillPage(g, kGrey);
  DrawEnergyHistogram(g, *film, EnergyHistogram{});
  EXPECT_EQ(CountColour(g, {0, 0, kScreenWidth - 1, kScreenHeight - 1}, kGrey),
            kScreenWidth * kScreenHeight);
}

TEST(EnergyOutcome, PointerAboveTheBar) {
  auto film = TwoLevelFilm();
  Graphics g;
  FillPage(g, kGrey);
  DrawCoefficientPanel(g, *film);
  DrawEnergyOutcome(g, *film, 0);
  const int bar = CoefficientColumn(*film, 0) + 8;
  const int top = FitCoefficientScale(*film).CoefficientY(0.36L);
  // The pointer is 7 columns wide and 4 rows high, and its tip at top - 3 leaves two free rows
  // above the bar.
  EXPECT_EQ(BoundingBox(g, Colour::Brown), (Box{bar - 3, top - 6, bar + 3, top - 3}));
  // Level 5 lies above maxCoefficient = 1, so the box around the brown pixels must stay as it was.
  DrawEnergyOutcome(g, *film, 5);  // not shown: no pointer
  EXPECT_EQ(BoundingBox(g, Colour::Brown), (Box{bar - 3, top - 6, bar + 3, top - 3}));
}

FrameBuffer FlatFrame(int level) {
  FrameBuffer frame(127);
  // The cast keeps the low 8 bits, so level has to lie in 0 to 255.
  frame.levels.fill(static_cast<std::uint8_t>(level));
  return frame;
}

// Outcomes at the middle of every bin, count times each, or only in the left half.
GridHistogram SpreadOutcomes(PanelRect rect, int count, bool leftHalfOnly) {
  const int bins = (rect.x2 - rect.x1) / kHistogramBinColumns;
  GridHistogram h;
  for (int i = 0; i < (leftHalfOnly ? bins / 2 : bins); ++i) {
    // Positions are fractions of the rectangle's width. The half step keeps them off the bin
    // edges, where rounding could move an outcome to the neighbour: with 80 bins the first is 0.5
    // / 80 = 0.00625.
    for (int k = 0; k < count; ++k) h.Add((i + 0.5) / bins);
  }
  return h;
}

// 400 columns: 80 bins, of which half hold 1/40 of the outcomes each.
constexpr PanelRect kCurveRect{35, 25, 435, 230};

TEST(GridHistogram, EvenOutcomesLieOnAFlatCurve) {
  const PanelRect r = kCurveRect;
  const FrameBuffer frame = FlatFrame(128);
  Graphics g;
  FillPage(g, kGrey);
  Draw(g, frame, r, /*clear=*/true);
  // Integer division truncates: 205 * 128 / 256 = 102, so the curve lies on row 230 - 102 = 128.
  const int curveRow = r.y2 - (r.y2 - r.y1) * 128 / 256;
  // The curve has to be there beforehand, or the magenta row below would not show that the
  // histogram lands on it.
  ASSERT_EQ(At(g, r.x1 + 100, curveRow), Colour::Red);
  // 3 outcomes in each of 80 bins make 240, a share of 1/80 per bin, which is what the flat curve
  // predicts.
  DrawGridHistogram(g, r, frame, SpreadOutcomes(r, 3, false));
  for (int x = r.x1; x <= r.x2; ++x) {
    ASSERT_EQ(At(g, x, curveRow), Colour::Magenta) << "column " << x;
  }
  EXPECT_EQ(At(g, r.x1 + 100, curveRow - 1), Colour::Red);  // the thick curve shows around it
}

TEST(GridHistogram, TwiceTheFrequencyTwiceAsHigh) {
  const PanelRect r = kCurveRect;
  const FrameBuffer frame = FlatFrame(64);
  Graphics g;
  FillPage(g, Colour::White);
  // 40 outcomes in 40 of the 80 bins give each filled bin 1/40 instead of 1/80. The curve itself
  // is not drawn, so the frame serves just as the scale.
  DrawGridHistogram(g, r, frame, SpreadOutcomes(r, 1, true));
  const int height = r.y2 - r.y1;
  // Half the bins hold everything: twice the flat level of 64.
  EXPECT_EQ(At(g, r.x1 + 10, r.y2 - height * 128 / 256), Colour::Magenta);
  EXPECT_EQ(At(g, r.x2 - 10, r.y2), Colour::White) << "empty bins draw no line";
  // 40 bins of 5 columns end at x1 + 200, where the step falls back to the axis.
  EXPECT_EQ(At(g, r.x1 + 200, r.y2 - 1), Colour::Magenta) << "the last full bin's edge";
  // The region starts 14 rows down to stay clear of the count's text.
  EXPECT_EQ(CountColour(g, {r.x2 - 150, r.y1 + 14, r.x2 - 1, r.y2 - 1}, Colour::Magenta), 0);
  EXPECT_TRUE(BoundingBox(g, Colour::Magenta).x1 >= r.x1);
  EXPECT_TRUE(BoundingBox(g, Colour::Magenta).x2 <= r.x2);
}

TEST(GridOutcome, PinStandsOnTheAxisInItsOwnColour) {
  auto film = MakePlayerFilm();
  const PanelRect r = film->densityRect;
  Graphics g;
  FillPage(g, kGrey);
  DrawGridOutcome(g, r, 0.25);
  // 415 * 0.25 = 103.75, rounded to the nearest column.
  const int x = r.x1 + 104;  // a quarter of 415 columns
  EXPECT_EQ(BoundingBox(g, Colour::Brown), (Box{x - 3, r.y2 - 14, x + 3, r.y2 + 1}));
  // Rows y2 - 10 to y2 + 1 are 12, filled 3 columns wide. The 7 columns of the box above come from
  // the pointer's head.
  EXPECT_EQ(CountColour(g, {x - 3, r.y2 - 10, x + 3, r.y2 + 1}, Colour::Brown), 3 * 12)
      << "a thick line below the pointer";
  EXPECT_EQ(At(g, x, r.y2 + 2), kGrey) << "the axis row is left alone";
}

TEST(OutcomeText, NamesTheOutcomeInEachLanguage) {
  struct Case {
    Outcome outcome;
    const char* german;
    const char* english;
  };
  // The printed number is the last field, not the fraction 0.25 or 0.5 before it. A positive
  // momentum keeps a blank where the minus sign would stand.
  const std::vector<Case> cases = {
      {{Observable::Energy, 3, 0, 3}, "Energie gemessen: n=3", "Energy measured: n=3"},
      {{Observable::Position, 0, 0.25, -1.25L},
       "Ort gemessen: x=-1.25",
       "Position measured: x=-1.25"},
      {{Observable::Momentum, 0, 0.5, 0.5L},
       "Impuls gemessen: p= 0.50",
       "Momentum measured: p= 0.50"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OutcomeText(c.outcome), c.german);
    // The scope ends with the loop body, so the next case and the text after the loop are German
    // again.
    const LanguageScope english("en");
    EXPECT_EQ(OutcomeText(c.outcome), c.english);
  }
  EXPECT_EQ(PreparationsText(1000), "Messungen: 1000");
}

TEST(OutcomeTitle, WrittenInTheTitleLineOnly) {
  auto film = MakePlayerFilm();
  Graphics g;
  FillPage(g, kGrey);
  DrawOutcomeTitle(g, film->titleRect, Outcome{Observable::Energy, 2, 0, 2});
  const Box title = BoxOf(film->titleRect);
  EXPECT_GT(CountColour(g, title, Colour::Black), 0);
  // No grey left means that the title's background was cleared over its full width, not just
  // behind the letters.
  EXPECT_EQ(CountColour(g, title, kGrey), 0);
  const Box black = BoundingBox(g, Colour::Black);
  EXPECT_LT(black.x2, 300) << "a short text at the left";
}

TEST(CollapsedState, EigenstateCurveFilmUnchanged) {
  // The eigenfunctions are read from tables that have to be filled before a state is drawn.
  InitOscEigen();
  auto film = MakePlayerFilm();
  // A frame other than 0 makes it visible if drawing the eigenstate moved the film.
  film->currentFrame = 7;
  const PanelRect r = film->densityRect;
  Graphics g;
  FillPage(g, kGrey);
  DrawCollapsedState(g, r, *film, 1);
  EXPECT_EQ(film->currentFrame, 7);
  const int centre = r.x1 + (r.x2 - r.x1) / 2;
  EXPECT_EQ(At(g, centre, r.y2), Colour::Red) << "|φ_1|² is 0 at x = 0";
  // Level 255 gives 205 * 255 / 256 = 204, so row 26; the thick line adds one row above it, which
  // is y1 = 25.
  EXPECT_EQ(BoundingBox(g, Colour::Red).y1, r.y1) << "its peaks at level 255, thick";
}

}  // namespace

}  // namespace filmview
