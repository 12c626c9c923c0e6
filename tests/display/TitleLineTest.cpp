#include "display/TitleLine.hpp"

#include <gtest/gtest.h>

#include "TestSurface.hpp"

namespace filmview {

using namespace testsurface;

namespace {

constexpr int kBlack = 0, kWhite = 15;

TEST(TitleLine, StateTextAtTheLeftAndStatisticsFrom460) {
  struct Case {
    StateKind kind;
    bool stateText;
  };
  for (const Case& c : {Case{Kind::Coherent, true}, Case{Kind::Squeezed, true},
                        Case{Kind::NumberStates, true}, Case{Kind::None, false}}) {
    auto film = MakePlayerFilm();
    film->kind = c.kind;
    film->meanN = 2;
    film->varN = 2;
    Graphics g;
    FillPage(g, kGrey);
    DrawTitleLine(g, *film);
    EXPECT_EQ(BoundingBox(g, kGrey), (Box{0, 21, 639, 349})) << "the line is cleared, no more";
    const Box text = BoundingBox(g, kBlack);
    EXPECT_LE(text.y2, 20);
    EXPECT_GT(CountColour(g, {460, 0, 639, 20}, kBlack), 0) << "statistics";
    EXPECT_EQ(CountColour(g, {0, 0, 459, 20}, kBlack) > 0, c.stateText) << int{c.kind};
    if (c.stateText) {
      EXPECT_LE(text.x1, 2);
    }
    EXPECT_EQ(g.GetColor(), kBlack);
  }
}

TEST(TitleLine, NumberStateFilmTakesTheStatisticsOfItsCurrentEigenstate) {
  auto film = MakePlayerFilm();
  film->kind = Kind::NumberStates;
  film->meanN = 3.5L;
  film->varN = 1.25L;
  film->currentFrame = 7;
  Graphics g;
  DrawTitleLine(g, *film);
  EXPECT_EQ(film->meanN, 7);
  EXPECT_EQ(film->varN, 0);

  film->kind = Kind::Coherent;  // other kinds keep what the computation left
  film->meanN = 3.5L;
  DrawTitleLine(g, *film);
  EXPECT_EQ(film->meanN, 3.5L);
}

TEST(DensityAxes, AxesTickAndLabelsAroundTheDensityPanel) {
  auto film = MakePlayerFilm();
  Graphics g;
  FillPage(g, kGrey);
  DrawDensityAxes(g, *film);
  EXPECT_EQ(BoundingBox(g, kWhite), (Box{0, 25, 450, 245})) << "cleared area";
  struct Case {
    int x, y, colour;
    const char* what;
  };
  for (const Case& c :
       {Case{33, 233, kBlack, "corner of the axes"}, Case{450, 233, kBlack, "position axis to x2"},
        Case{450, 232, kBlack, "thick"}, Case{450, 234, kBlack, "thick"},
        Case{451, 233, kGrey, "not beyond"}, Case{33, 25, kBlack, "density axis"},
        Case{32, 100, kBlack, "thick"}, Case{34, 100, kBlack, "thick"},
        Case{35, 100, kWhite, "inside"}, Case{33, 24, kGrey, "not above"},
        Case{242, 245, kBlack, "tick"}, Case{241, 240, kBlack, "thick tick"},
        Case{242, 246, kGrey, "tick ends at 245"}, Case{100, 231, kWhite, "panel"},
        Case{100, 236, kWhite, "margin"}}) {
    EXPECT_EQ(At(g, c.x, c.y), c.colour) << c.what << " at (" << c.x << ", " << c.y << ")";
  }
  // Labels by their top-left corners: "p(E)" at (1, 30), "E" at (430, 235), "0" at (247, 233).
  for (const Box& label : {Box{1, 30, 31, 40}, Box{430, 235, 440, 245}, Box{247, 235, 255, 245}}) {
    EXPECT_GT(CountColour(g, label, kBlack), 0) << label.x1 << ", " << label.y1;
  }
  for (const Box& empty : {Box{0, 25, 31, 29}, Box{400, 236, 429, 245}, Box{244, 236, 246, 245}}) {
    EXPECT_EQ(CountColour(g, empty, kBlack), 0) << empty.x1 << ", " << empty.y1;
  }
}

}  // namespace

}  // namespace filmview
