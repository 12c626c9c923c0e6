/*
 * Checks how the phase of ψ is turned into colour: first the mapping from angle to colour, then
 * whole frames and the legend, read back from an in-memory surface. Frames take their height from
 * the density levels and their colour from the wave samples, so SignChange supplies a matching
 * pair of both. The last argument of DrawPhaseFrame selects between a cleared, filled frame with a
 * black outline and an overlay that draws just the coloured outline.
 */
#include "display/PhaseDrawing.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "TestSurface.hpp"
#include "film/WaveFunction.hpp"
#include "numerics/ComplexMath.hpp"  // kPi

namespace filmview {

using namespace testsurface;

namespace {

constexpr PanelRect kArea{35, 37, 450, 230};

TEST(PhaseDrawing, Colours_SectorsOfTheWheel) {
  const long double degree = kPi / 180;
  // Six sectors of 60° are centred on multiples of 60°, so red ends at 30°: 29° is red, 31°
  // yellow. Angles outside one turn wrap, 7π to π, and NaN falls back to the colour of 0.
  const struct {
    long double arg;
    Colour colour;
  } cases[] = {
      {0, Colour::LightRed},
      {29 * degree, Colour::LightRed},
      {31 * degree, Colour::Yellow},
      {kPi / 3, Colour::Yellow},
      {2 * kPi / 3, Colour::LightGreen},
      {kPi, Colour::LightCyan},
      {-kPi, Colour::LightCyan},
      {-2 * kPi / 3, Colour::LightBlue},
      {-kPi / 3, Colour::LightMagenta},
      {-29 * degree, Colour::LightRed},
      {2 * kPi, Colour::LightRed},
      {7 * kPi, Colour::LightCyan},
      {NAN, Colour::LightRed},
  };
  for (const auto& c : cases) EXPECT_EQ(PhaseColour(c.arg), c.colour) << c.arg / degree << "°";
}

// A box-shaped density, positive ψ on the left half and negative on the right: filled in the
// colours of 0° and 180° up to the curve, white above it, outlined in black.
struct SignChange {
  FrameBuffer frame{127};
  WaveSamples wave;
  SignChange() {
    wave.maxPoint = 127;
    wave.valid = true;
    for (int j = 0; j <= 127; ++j) {
      // 64 of the 128 samples carry density. ψ is nonzero outside them as well, so a missing
      // colour there is due to the level and not to the wave.
      frame.levels[j] = j >= 32 && j <= 95 ? 128 : 0;
      wave.re[j] = j < 64 ? 1 : -1;
    }
  }
};

TEST(PhaseDrawing, Frame_FilledByPhaseUnderTheCurve) {
  const SignChange s;
  Graphics g;
  FillPage(g, kGrey);
  DrawPhaseFrame(g, kArea, s.frame, s.wave, true);
  // 193 * 128 / 256 truncates to 96, so the row is 134.
  const int top = 230 - 193 * 128 / 256;  // the curve's row at level 128
  // A column x shows sample (x - 35) * 127 / 415: 180 is near 44 and 320 near 87, both inside the
  // box, while 80 is near 14 and outside.
  ExpectPixels(g, {{180, 200, Colour::LightRed, "positive half"},
                   {180, top + 1, Colour::LightRed, "just under the curve"},
                   {320, 200, Colour::LightCyan, "negative half"},
                   {180, top, Colour::Black, "the outline"},
                   {180, top - 1, Colour::White, "above the curve"},
                   {80, 229, Colour::White, "no density, no colour"},
                   {80, 230, Colour::Black, "the outline along the axis"},
                   {451, 231, Colour::White, "the extra corner"},
                   {452, 100, kGrey, "beside the area"}});
  const Box red = BoundingBox(g, Colour::LightRed);
  const Box cyan = BoundingBox(g, Colour::LightCyan);
  // The fill stops one row above the axis, because row 230 belongs to the outline.
  EXPECT_EQ(red.y2, 229);
  EXPECT_EQ(cyan.y2, 229);
  EXPECT_LT(red.x2, cyan.x1);
  EXPECT_EQ(red.x2 + 1, cyan.x1);  // the sign changes between two neighbouring columns
}

TEST(PhaseDrawing, Overlay_OutlineInPhaseColoursOnly) {
  const SignChange s;
  Graphics g;
  FillPage(g, kGrey);
  DrawPhaseFrame(g, kArea, s.frame, s.wave, false);
  EXPECT_EQ(CountColour(g, {0, 0, 639, 349}, Colour::White), 0);
  EXPECT_EQ(CountColour(g, {0, 0, 639, 349}, Colour::Black), 0);
  // Columns 241 to 249 are left out, since the sign change falls near column 242.
  EXPECT_GT(CountColour(g, {35, 37, 240, 231}, Colour::LightRed), 300);
  EXPECT_GT(CountColour(g, {250, 37, 451, 231}, Colour::LightCyan), 300);
}

TEST(PhaseDrawing, NoState_OutlineWithoutFill) {
  SignChange s;
  // Default samples are not valid and have no phase; the density is still there, so the black
  // outline remains.
  s.wave = WaveSamples{};
  Graphics g;
  FillPage(g, kGrey);
  DrawPhaseFrame(g, kArea, s.frame, s.wave, true);
  for (const Colour c : kPhaseWheel) EXPECT_TRUE(BoundingBox(g, c).Empty());
  EXPECT_FALSE(BoundingBox(g, Colour::Black).Empty());
}

TEST(PhaseDrawing, Legend_EveryColourInTheMargin) {
  Graphics g;
  FillPage(g, kGrey);
  DrawPhaseLegend(g, {35, 25, 450, 230});
  int previous = 0;
  for (const Colour c : kPhaseWheel) {
    const Box box = BoundingBox(g, c);
    EXPECT_EQ(CountColour(g, {0, 0, 639, 349}, c), 49) << static_cast<int>(c);  // 7 × 7
    // Starting below the end of the previous square proves both the order down the margin and that
    // no two overlap.
    EXPECT_GT(box.y1, previous);
    previous = box.y2;
  }
  EXPECT_LE(BoundingBox(g, Colour::Black).x2, 31) << "clear of the axis at x = 33";
}

}  // namespace

}  // namespace filmview
