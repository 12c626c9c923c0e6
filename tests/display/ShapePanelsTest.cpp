/*
 * Checks the two panels drawn from a film's stored shapes: the time panel, which plots left edge,
 * peak and right edge against the frame, and the phase panel, which shows a pointer and an
 * ellipse. The coordinate functions are tested first, then whole drawings, whose expected pixels
 * follow from those coordinates. For the phase panel the path runs from MakePhasePlane and
 * ComputePhaseFigures to DrawPhasePanel. Most drawing tests start from FilmWithShapes and change
 * single frames or fields. Damaged sizes must still end in clipped coordinates.
 */
#include "display/ShapePanels.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "TestSurface.hpp"
#include "platform/StrokeFont.hpp"  // StrokeCellHeight

namespace filmview {

using namespace testsurface;

namespace {

// A coherent film whose frames all share one shape.
std::unique_ptr<Film> FilmWithShapes(FrameShape shape, int maxFrame = 15) {
  auto film = MakePlayerFilm();
  film->kind = Kind::Coherent;
  film->maxFrame = static_cast<std::uint8_t>(maxFrame);
  // Every slot gets the shape, including those beyond maxFrame, so a test that changes one frame
  // knows what the others hold.
  film->shapes.fill(shape);
  film->extremePeakFrame = 0;
  film->extremeWidthFrame = 0;
  return film;
}

TEST(TimePanel, FramesAndPositions_Coordinates) {
  auto film = MakePlayerFilm();
  struct Case {
    int i;
    int x;
  };
  // The 16 frames share the 169 pixels from 470 to 639. One step is 10.56, cut to 10, and 15 steps
  // are 158.4, cut to 158; step 16 closes the period at the right edge.
  for (const Case& c : {Case{0, 470}, Case{1, 480}, Case{15, 628}, Case{16, 639}}) {
    EXPECT_EQ(TimeX(*film, c.i), c.x) << c.i;
  }
  struct YCase {
    int v;
    int y;
  };
  // Screen rows grow downwards, so larger values lie higher. The rows fit 145 - v · 125 / 256 with
  // the product cut to a whole number: 128 gives 62.5, cut to 62, hence 83.
  for (const YCase& c : {YCase{0, 145}, YCase{255, 21}, YCase{128, 83}}) {
    EXPECT_EQ(TimeY(*film, static_cast<std::uint8_t>(c.v)), c.y) << c.v;
  }
  // With a single frame, step 1 already spans the full width.
  film->maxFrame = 0;
  EXPECT_EQ(TimeX(*film, 1), 639);
}

TEST(TimePanel, Drawn_AxesLabelsThreeCurves) {
  // left 0 → y 145, peak 20 → y 136, right 40 → y 126; frame 15's peak 100 → y 97.
  auto film = FilmWithShapes({0, 20, 40});
  film->shapes[15].peak = 100;
  Graphics g;
  FillPage(g, kGrey);
  DrawTimePanel(g, *film);
  ExpectPixels(g, {{500, 82, Colour::Black, "time axis"},
                   {500, 81, Colour::Black, "thick"},
                   {500, 83, Colour::Black, "thick"},
                   {500, 80, Colour::White, "above the axis"},
                   {470, 30, Colour::Black, "position axis"},
                   {471, 60, Colour::Black, "thick"},
                   {472, 60, Colour::White, "right of it"},
                   {500, 145, Colour::Red, "left"},
                   {500, 136, Colour::Green, "peak"},
                   {500, 126, Colour::Red, "right"},
                   {628, 97, Colour::Green, "frame 15"},
                   {639, 136, Colour::Green, "closed with frame 0"},
                   {639, 146, Colour::Red, "row below the panel, cleared and drawn"},
                   {460, 146, Colour::White, "margin"},
                   {459, 100, kGrey, "outside"},
                   {460, 147, kGrey, "outside"}});
  EXPECT_GT(CountColour(g, {461, 20, 467, 30}, Colour::Black), 0) << "label E";
  EXPECT_GT(CountColour(g, {629, 85, 639, 95}, Colour::Black), 0) << "label Phi";
}

// The label is drawn alone on a second page, and each of its black pixels must be black in the
// panel too. Were the curves drawn after the label, red or green would show through it.
TEST(TimePanel, Labels_OverTheCurves) {
  // All three curves run level through the "Φ" at (629, 82): v 117 lies at y 88.
  auto film = FilmWithShapes({117, 117, 117});
  Graphics g;
  FillPage(g, Colour::White);
  DrawTimePanel(g, *film);
  Graphics label;
  FillPage(label, Colour::White);
  label.SetColor(Colour::Black);
  label.SetTextStyle(kLabelTextSize);
  label.OutTextXY(629, 82, "\xE8");
  int inked = 0;
  for (int y = 82; y < 82 + StrokeCellHeight(kLabelTextSize); ++y) {
    for (int x = 629; x < 640; ++x) {
      if (At(label, x, y) != Colour::Black) continue;
      ++inked;
      EXPECT_EQ(At(g, x, y), Colour::Black) << "label pixel (" << x << ", " << y << ")";
    }
  }
  // Guards against an empty label, with which the loop above would pass without checking anything.
  EXPECT_GT(inked, 5);
  EXPECT_EQ(At(g, 600, 88), Colour::Red) << "the curves are there";
}

// A single frame still gives lines from edge to edge, as it is joined to its own repetition at
// 639.
TEST(TimePanel, OneFrame_HorizontalLines) {
  auto film = FilmWithShapes({0, 20, 40}, 0);
  Graphics g;
  FillPage(g, Colour::White);
  DrawTimePanel(g, *film);
  for (int x : {470, 555, 639}) {
    EXPECT_EQ(At(g, x, 136), Colour::Green) << x;
    EXPECT_EQ(At(g, x, 126), Colour::Red) << x;
  }
}

TEST(ShapePanels, NotShown_OnlyAreasCleared) {
  struct Case {
    StateKind kind;
    bool flags;
    bool drawn;
  };
  // A coefficient film is drawn only with its flags set, a squeezed one even without them. None,
  // number states and the unknown kind 7 stay blank although the flags are on.
  for (const Case& c :
       {Case{Kind::None, true, false}, Case{Kind::NumberStates, true, false},
        Case{Kind::CoefficientFile, false, false}, Case{Kind::CoefficientFile, true, true},
        Case{Kind::Squeezed, false, true}, Case{7, true, false}}) {
    auto film = FilmWithShapes({60, 127, 190});
    film->kind = c.kind;
    film->showTimePanel = film->showPhasePanel = c.flags;
    Graphics g;
    FillPage(g, kGrey);
    DrawTimePanel(g, *film);
    DrawPhasePanel(g, *film);
    const int white = CountColour(g, {0, 0, 639, 349}, Colour::White);
    if (c.drawn) {
      EXPECT_GT(CountColour(g, {0, 0, 639, 349}, Colour::Black), 0) << int{c.kind};
    } else {
      // The two cleared areas are 460..639 by 20..146 and 469..639 by 150..280. The exact sum
      // shows that nothing was drawn in them and that the rows between stayed untouched.
      EXPECT_EQ(white, 180 * 127 + 171 * 131) << int{c.kind};
      EXPECT_EQ(BoundingBox(g, Colour::White), (Box{460, 20, 639, 280})) << int{c.kind};
    }
  }
}

TEST(PhasePanel, Plane_RoundsHalfwayEvenClips) {
  auto film = MakePlayerFilm();
  const PhasePlane plane = MakePhasePlane(*film);
  EXPECT_EQ(plane.sx, 84.5f);
  EXPECT_EQ(plane.sy, 65.0f);
  EXPECT_EQ(plane.cx, 554);
  EXPECT_EQ(plane.cy, 215);
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float v;
    int x, y;
  };
  // The offset is rounded before it is added to the centre: 6 gives 84.5, rounded to the even 84,
  // so x is 638. For 3 the vertical offset 32.5 becomes 32, and y is 215 - 32 = 183. NaN counts as
  // offset 0, and infinities are clipped to the 16-bit range.
  for (const Case& c : {Case{6, 638, 150}, Case{-6, 470, 280}, Case{0, 554, 215}, Case{3, 596, 183},
                        Case{nan, 554, 215}, Case{inf, 32767, -32768}, Case{-inf, -32768, 32767},
                        Case{3e38f, 32767, -32768}}) {
    EXPECT_EQ(plane.PhaseX(c.v), c.x) << c.v;
    EXPECT_EQ(plane.PhaseY(c.v), c.y) << c.v;
  }
  PhasePlane flat = plane;
  flat.xmax = 0;  // refused by the readers; still no division by zero
  EXPECT_EQ(flat.PhaseX(5), 554);
  EXPECT_EQ(flat.PhaseY(5), 215);
}

// A shape holds left edge, peak and right edge. The amplitude is (peak - 127) / 127 · 6 at frame
// k1, and the semi-axes are (peak - left) / 128 · 6 at k2 and at j, a quarter of the ring later.
// In the wrapping case j = (14 + 4) mod 16 = 2, a = 64 · 6 / 128 = 3 and b = 32 · 6 / 128 = 1.5.
// The angle is k1's share of a full turn, 4 of 16 or π/2, and phi is -(14 - 4) · 2π / 16.
TEST(PhasePanel, Figures_FromExtremeFrames) {
  struct Case {
    const char* what;
    int maxFrame, k1, k2;
    std::vector<std::pair<int, FrameShape>> shapes;  // the others are {100, 127, 150}
    float amp, ang, a;
    int j;
    float b, phi;
  };
  const float pi = static_cast<float>(3.14159265358979323846L);
  // The common shape has peak 127 and left edge 100, a distance of 27.
  const float defaultWidth = 27 * 6.0f / 128;
  for (const Case& c :
       {Case{"peak on the right edge",
             15,
             0,
             0,
             {{0, {254, 254, 255}}},
             6,
             0,
             0,
             4,
             defaultWidth,
             0},
        Case{"peak on the left edge", 15, 0, 0, {{0, {0, 0, 10}}}, -6, 0, 0, 4, defaultWidth, 0},
        Case{"a quarter period after k2 wraps round the ring",
             15,
             4,
             14,
             {{4, {100, 254, 200}}, {14, {63, 127, 150}}, {2, {95, 127, 150}}},
             6,
             pi / 2,
             3,
             2,
             1.5f,
             -pi * 10 / 8},
        Case{"one frame", 0, 0, 0, {{0, {126, 190, 200}}}, 6.0f * 63 / 127, 0, 3, 0, 3, 0},
        Case{"extremes beyond the film count round it",
             3,
             9,
             6,
             {{1, {127, 127, 127}}, {2, {127, 127, 127}}},
             0,
             pi / 2,
             0,
             3,
             defaultWidth,
             -pi / 2}}) {
    // In the last case k1 = 9 and k2 = 6 lie beyond the four frames and act as 1 and 2; j is then
    // 3.
    auto film = FilmWithShapes({100, 127, 150}, c.maxFrame);
    film->extremePeakFrame = static_cast<std::uint8_t>(c.k1);
    film->extremeWidthFrame = static_cast<std::uint8_t>(c.k2);
    for (const auto& [frame, shape] : c.shapes) film->shapes[frame] = shape;
    const PhaseFigures f = ComputePhaseFigures(*film);
    EXPECT_EQ(f.j, c.j) << c.what;
    EXPECT_NEAR(f.amp, c.amp, 1e-5) << c.what;
    EXPECT_NEAR(f.ang, c.ang, 1e-6) << c.what;
    EXPECT_NEAR(f.a, c.a, 1e-6) << c.what;
    EXPECT_NEAR(f.b, c.b, 1e-6) << c.what;
    EXPECT_NEAR(f.phi, c.phi, 1e-6) << c.what;
    EXPECT_NEAR(f.px, std::cos(c.ang) * c.amp, 1e-5) << c.what;
    EXPECT_NEAR(f.py, std::sin(c.ang) * c.amp, 1e-5) << c.what;
  }
}

TEST(PhasePanel, Drawn_AxesCrossPointerToTip) {
  for (int peak : {254, 0}) {
    auto film = FilmWithShapes({127, 127, 127});  // widths 0: the ellipse shrinks to the tip
    // Peak and left edge are equal, so the width is 0 even though the right edge differs. Peak 254
    // gives amplitude 6 and peak 0 gives -6, at the two ends of the axis.
    film->shapes[0] = {static_cast<std::uint8_t>(peak), static_cast<std::uint8_t>(peak), 255};
    Graphics g;
    FillPage(g, kGrey);
    DrawPhasePanel(g, *film);
    const int tip = peak == 0 ? 470 : 638;
    const Box pointer = BoundingBox(g, Colour::Green);
    EXPECT_EQ(pointer.y1, 214);
    EXPECT_EQ(pointer.y2, 216);
    EXPECT_EQ(peak == 0 ? pointer.x2 : pointer.x1, 554) << "from the origin";
    EXPECT_LE(std::abs((peak == 0 ? pointer.x1 : pointer.x2) - tip), 2) << "to the tip";
    const Box ellipse = BoundingBox(g, Colour::Red);
    EXPECT_FALSE(ellipse.Empty());
    EXPECT_GE(ellipse.x1, tip - 1);
    EXPECT_LE(ellipse.x2, tip + 1);
    EXPECT_GE(ellipse.y1, 214);
    EXPECT_LE(ellipse.y2, 216);
    // On the tip's side the green pointer covers the axis, so black can only be expected on the
    // other side.
    const int behind = peak == 0 ? 600 : 500;  // the axis on the side away from the tip
    ExpectPixels(g,
                 {{554, 150, Colour::Black},
                  {554, 280, Colour::Black},
                  {553, 200, Colour::Black},
                  {555, 200, Colour::Black},
                  {554, 149, kGrey},
                  {469, 150, Colour::White},
                  {468, 215, kGrey},
                  {600, 213, Colour::White},
                  {500, 217, Colour::White},
                  {behind, 214, Colour::Black},
                  {behind, 216, Colour::Black}},
                 "peak " + std::to_string(peak));
    // The thick ellipse at the tip may reach this column, so the test rules out black instead of
    // asking for white.
    EXPECT_NE(At(g, 469, 215), Colour::Black) << "axis starts at 470";
    EXPECT_NE(At(g, 639, 215), Colour::Black) << "axis ends at 638";
  }
}

TEST(PhasePanel, EqualSemiAxes_Circle) {
  auto film = MakePlayerFilm();
  const PhasePlane plane = MakePhasePlane(*film);
  Graphics g;
  FillPage(g, Colour::White);
  g.SetColor(Colour::Red);
  g.SetLineStyle(LineThickness::Thick);
  // With equal semi-axes the turn of 1.0 must not change the outline. The columns are 554 ± 42 and
  // the rows 215 ± 32, each widened by one pixel.
  DrawPhaseEllipse(g, plane, 0, 0, 1.0f, 3, 3);
  // Radius 3 of 6: 42.25 by 32.5 pixels, rounded; the thick curve adds one pixel outside.
  EXPECT_EQ(BoundingBox(g, Colour::Red), (Box{511, 182, 597, 248}));
  // Closed: every column between the extremes is crossed above and below the centre.
  for (int x = 514; x <= 594; x += 4) {
    EXPECT_GT(CountColour(g, {x, 170, x, 214}, Colour::Red), 0) << x;
    EXPECT_GT(CountColour(g, {x, 216, x, 260}, Colour::Red), 0) << x;
  }
}

TEST(PhasePanel, DamagedFigures_Clipped) {
  const long double inf = std::numeric_limits<long double>::infinity();
  // 1e-4000L and 1e4000L are finite as extended long doubles but become 0 and infinity as float,
  // so they reach the drawing by another way than the plain 0 and inf.
  for (long double xmax : {0.0L, 1e-4000L, inf, -inf, std::nanl(""), 1e4000L}) {
    auto film = FilmWithShapes({0, 255, 255});
    film->xmax = xmax;
    Graphics g;
    DrawPhasePanel(g, *film);  // must neither fault nor hang
    DrawTimePanel(g, *film);
    const PhaseFigures f = ComputePhaseFigures(*film);
    (void)f;
  }
}

}  // namespace

}  // namespace filmview
