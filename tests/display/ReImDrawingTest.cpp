#include "display/ReImDrawing.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "TestSurface.hpp"
#include "film/WaveFunction.hpp"

namespace filmview {

using namespace testsurface;

namespace {

constexpr PanelRect kArea{35, 37, 450, 230};  // the density panel below the figures line

// A wave whose parts are constant: Re = re and Im = im at every sample.
WaveSamples FlatWave(long double re, long double im, int points = 127) {
  WaveSamples w;
  w.maxPoint = points;
  w.valid = true;
  for (int j = 0; j <= points; ++j) {
    w.re[j] = re;
    w.im[j] = im;
  }
  return w;
}

TEST(ReImDrawing, Rows_SymmetricAboutZero) {
  const struct {
    long double scale, v;
    int row;
  } cases[] = {
      {2, 0, 133},  {2, 2, 37},  {2, -2, 229}, {2, 1, 85},         {2, -1, 181},
      {2, 5, -108}, {0, 1, 133}, {-1, 1, 133}, {INFINITY, 1, 133}, {2, NAN, 133},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReImRow(kArea, c.scale, c.v), c.row) << c.scale << " " << c.v;
}

// Re green and Im red thick at their rows, the envelope thin at ±|ψ|, the zero line black; the
// area and one more column and row cleared, nothing else touched.
TEST(ReImDrawing, Frame_CurvesEnvelopeAndZeroLine) {
  Graphics g;
  FillPage(g, kGrey);
  const WaveSamples wave = FlatWave(0.6L, -0.8L);  // |ψ| = 1
  DrawReImFrame(g, kArea, wave, 2, true);
  ExpectPixels(g, {{200, ReImRow(kArea, 2, 0.6L), kRealPartColour, "Re"},
                   {200, ReImRow(kArea, 2, 0.6L) + 1, kRealPartColour, "Re, thick"},
                   {200, ReImRow(kArea, 2, -0.8L), kImaginaryPartColour, "Im"},
                   {200, ReImRow(kArea, 2, 1), kModulusColour, "+|psi|"},
                   {200, ReImRow(kArea, 2, -1), kModulusColour, "-|psi|"},
                   {200, 133, Colour::Black, "zero line"},
                   {200, 60, Colour::White, "cleared"},
                   {451, 231, Colour::White, "the extra corner"},
                   {452, 100, kGrey, "right of the area"},
                   {200, 36, kGrey, "above the area"}});
  EXPECT_EQ(CountColour(g, {0, 0, 639, 349}, kGrey),
            kScreenWidth * kScreenHeight - (452 - 35) * (232 - 37));
}

TEST(ReImDrawing, Overlay_CurvesOnly) {
  Graphics g;
  FillPage(g, kGrey);
  DrawReImFrame(g, kArea, FlatWave(1, 0.5L), 2, false);
  EXPECT_EQ(CountColour(g, {0, 0, 639, 349}, Colour::White), 0);
  EXPECT_EQ(CountColour(g, {0, 0, 639, 349}, kModulusColour), 0);
  EXPECT_EQ(BoundingBox(g, kRealPartColour), (Box{35, 84, 450, 86}));
  EXPECT_EQ(BoundingBox(g, kImaginaryPartColour), (Box{35, 108, 450, 110}));
}

// Values beyond the scale leave what a frame clears, and are cut off there.
TEST(ReImDrawing, BeyondTheScale_HeldToTheArea) {
  Graphics g;
  FillPage(g, kGrey);
  DrawReImFrame(g, kArea, FlatWave(5, -5), 1, true);
  EXPECT_EQ(CountColour(g, {0, 0, 639, 349}, kGrey),
            kScreenWidth * kScreenHeight - (452 - 35) * (232 - 37));
  EXPECT_TRUE(BoundingBox(g, kRealPartColour).Empty());
}

// A wave without a state (a number-state frame beyond N) leaves the zero line alone.
TEST(ReImDrawing, NoState_ZeroLineOnly) {
  Graphics g;
  FillPage(g, kGrey);
  WaveSamples none;
  none.maxPoint = 127;
  DrawReImFrame(g, kArea, none, 1, true);
  EXPECT_EQ(BoundingBox(g, Colour::Black), (Box{35, 133, 450, 133}));
  EXPECT_TRUE(BoundingBox(g, kRealPartColour).Empty());
  EXPECT_TRUE(BoundingBox(g, kImaginaryPartColour).Empty());
}

TEST(ReImDrawing, Labels_InTheMarginInTheirColours) {
  Graphics g;
  FillPage(g, kGrey);
  DrawReImLabels(g, {35, 25, 450, 230});
  for (const Colour c : {kRealPartColour, kImaginaryPartColour, kModulusColour}) {
    const Box box = BoundingBox(g, c);
    EXPECT_FALSE(box.Empty()) << static_cast<int>(c);
    EXPECT_GE(box.x1, 0);
    EXPECT_LE(box.x2, 31) << "clear of the axis at x = 33";
  }
  EXPECT_LT(BoundingBox(g, kRealPartColour).y2, BoundingBox(g, kImaginaryPartColour).y1);
  EXPECT_LT(BoundingBox(g, kImaginaryPartColour).y2, BoundingBox(g, kModulusColour).y1);
}

}  // namespace

}  // namespace filmview
