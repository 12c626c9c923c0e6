#include "display/TwinMarks.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "TestSurface.hpp"
#include "display/ShapePanels.hpp"  // MakePhasePlane

namespace filmview {

using namespace testsurface;

namespace {

constexpr PanelRect kArea{35, 25, 450, 230};  // the density panel's figure area

TEST(TwinMarks, Columns_AcrossThePositionRange) {
  const struct {
    long double v;
    bool inside;
    int column;
  } cases[] = {
      {-6, true, 35},     {6, true, 450}, {0, true, 243},  {3, true, 346},
      {-6.01L, false, 0}, {7, false, 0},  {NAN, false, 0}, {INFINITY, false, 0},
  };
  for (const auto& c : cases) {
    int column = 0;
    EXPECT_EQ(TwinColumn(kArea, 6, c.v, column), c.inside) << c.v;
    if (c.inside) {
      EXPECT_EQ(column, c.column) << c.v;
    }
  }
  int column = 0;
  EXPECT_FALSE(TwinColumn(kArea, 0, 0, column));  // a film without width
}

// A triangle pointing up at the axis, below it and above the labels' baseline.
TEST(TwinMarks, Marker_TriangleBelowTheAxis) {
  Graphics g;
  FillPage(g, kGrey);
  DrawTwinMarker(g, kArea, 6, 3);
  EXPECT_EQ(BoundingBox(g, kTwinColour), (Box{341, 236, 351, 241}));
  EXPECT_EQ(CountColour(g, {0, 0, 639, 349}, kTwinColour), 36);  // 1 + 3 + … + 11
  EXPECT_EQ(At(g, 346, 236), kTwinColour);
  EXPECT_EQ(At(g, 345, 236), kGrey);
  FillPage(g, kGrey);
  DrawTwinMarker(g, kArea, 6, 6.5L);  // beyond the range: no marker
  EXPECT_TRUE(BoundingBox(g, kTwinColour).Empty());
}

// A disc with a black rim at (x, p) of the phase plane, cut off by the box it belongs to.
TEST(TwinMarks, Dot_AtThePointInsideTheBox) {
  auto film = MakePlayerFilm();
  const PhasePlane plane = MakePhasePlane(*film);
  const ClipBox panel{470, 150, 639, 280};
  Graphics g;
  FillPage(g, kGrey);
  DrawTwinDot(g, plane, panel, {3, -3, true});
  const int x = plane.PhaseX(3), y = plane.PhaseY(-3);
  EXPECT_EQ(BoundingBox(g, kTwinColour), (Box{x - 2, y - 2, x + 2, y + 2}));
  EXPECT_EQ(At(g, x, y - 3), Colour::Black);
  EXPECT_EQ(At(g, x - 3, y), Colour::Black);
  EXPECT_EQ(g.Clip().x1, 0) << "the clip is given back";

  FillPage(g, kGrey);
  DrawTwinDot(g, plane, panel, {6, 6, true});  // the panel's corner: only its inside quarter
  const Box drawn = BoundingBox(g, kTwinColour);
  EXPECT_FALSE(drawn.Empty());
  EXPECT_LE(drawn.x2, 639);
  EXPECT_GE(drawn.y1, 150);
  EXPECT_EQ(CountColour(g, {0, 0, 639, 149}, Colour::Black), 0);

  FillPage(g, kGrey);
  DrawTwinDot(g, plane, panel, {});
  EXPECT_EQ(CountColour(g, {0, 0, 639, 349}, kGrey), kScreenWidth * kScreenHeight);
}

}  // namespace

}  // namespace filmview
