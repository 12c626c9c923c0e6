#include "display/TracePanel.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "TestSurface.hpp"
#include "film/Moments.hpp"
#include "film/States.hpp"
#include "language/Language.hpp"
#include "numerics/ComplexMath.hpp"  // kTwoPi

namespace filmview {

using namespace testsurface;

namespace {

constexpr Box kTimePanel{460, 20, 639, 146};  // what the time panel clears

std::unique_ptr<Film> CoherentFilm() {
  auto film = MakePlayerFilm();
  film->alpha = Complex(2, 1);
  MakeCoherentState(*film);
  Normalise(*film);
  return film;
}

// Whether a pixel of the colour lies in column x within one row of row.
bool NearRow(const Graphics& g, int x, int row, Colour colour) {
  for (int y = row - 1; y <= row + 1; ++y) {
    if (At(g, x, y) == colour) return true;
  }
  return false;
}

TEST(TracePanel, Texts_TimeAsShareOfPeriodAndFrame) {
  const auto film = MakePlayerFilm();  // 16 frames
  EXPECT_EQ(TraceTimeText(*film, 0), "t = 0.00 T");
  EXPECT_EQ(TraceTimeText(*film, 4), "t = 0.25 T");
  EXPECT_EQ(TraceTimeText(*film, 15), "t = 0.94 T");
  EXPECT_EQ(TraceFrameText(4), "Bild 4");
  EXPECT_LE(NoTracesMessage().size(), 80u) << "one line of the message strip";
  const LanguageScope english("en");
  EXPECT_EQ(TraceFrameText(4), "frame 4");
  EXPECT_EQ(NoTracesMessage(), "Eigenstates have no time: each frame is another state at t = 0");
}

// The means follow their closed forms column by column, drawn on the time panel's scale of
// ±xmax; the product of a coherent state lies on the line at ½; the cursor marks the frame.
TEST(TracePanel, Coherent_MeansOnTheirRowsProductOnHalf) {
  const auto film = CoherentFilm();
  Graphics g;
  FillPage(g, kGrey);
  DrawTracePanel(g, film->timeRect, *film, 4);
  const TraceLayout layout = MakeTraceLayout(film->timeRect);
  const PanelRect& plot = layout.plot;
  const long double half = (plot.y2 - plot.y1) / 2.0L;
  int checked = 0;
  for (int x = plot.x1 + 3; x <= plot.x2; x += 7) {
    const long double t = kTwoPi * (x - plot.x1) / (plot.x2 - plot.x1);
    const long double meanX = std::sqrt(2.0L) * (2 * std::cos(t) + std::sin(t));
    const long double meanP = std::sqrt(2.0L) * (std::cos(t) - 2 * std::sin(t));
    const int rowX = layout.timeAxis - static_cast<int>(std::lround(meanX / film->xmax * half));
    const int rowP = layout.timeAxis - static_cast<int>(std::lround(meanP / film->xmax * half));
    EXPECT_TRUE(NearRow(g, x, rowX, kTraceXColour)) << "<x> at column " << x;
    if (std::abs(rowX - rowP) > 3) {
      EXPECT_TRUE(NearRow(g, x, rowP, kTracePColour)) << "<p> at column " << x;
      ++checked;
    }
  }
  EXPECT_GT(checked, 15);
  // Δx·Δp = ½ throughout: one flat magenta curve on the row of ½.
  const int halfRow = plot.y2 - static_cast<int>(std::lround(0.5L / 2 * (plot.y2 - plot.y1)));
  EXPECT_GT(CountColour(g, {plot.x1 + 2, halfRow, plot.x2, halfRow}, kTraceProductColour), 100);
  EXPECT_EQ(CountColour(g, {plot.x1, plot.y1, plot.x2, halfRow - 2}, kTraceProductColour), 0);
  // The cursor: frame 4 of 16 a quarter across.
  const int cursor = plot.x1 + (plot.x2 - plot.x1) * 4 / 16;
  EXPECT_GT(CountColour(g, {cursor, plot.y1, cursor, plot.y2}, Colour::Black), 40);
  EXPECT_EQ(CountColour(g, {cursor + 3, plot.y1, cursor + 3, plot.y1 + 20}, Colour::Black), 0);
  // Inside the time panel only.
  EXPECT_EQ(CountColour(g, {0, 0, 639, 349}, kGrey) - CountColour(g, kTimePanel, kGrey),
            kScreenWidth * kScreenHeight - 180 * 127);
  EXPECT_EQ(CountColour(g, kTimePanel, kGrey), 0);
}

// The cursor moves with the frame and nothing else does.
TEST(TracePanel, OtherFrame_OnlyCursorAndTextsMove) {
  const auto film = CoherentFilm();
  Graphics a, b;
  DrawTracePanel(a, film->timeRect, *film, 2);
  DrawTracePanel(b, film->timeRect, *film, 9);
  const TraceLayout layout = MakeTraceLayout(film->timeRect);
  int differing = 0;
  for (int y = layout.plot.y1; y <= 146; ++y) {
    for (int x = 460; x <= 639; ++x) differing += At(a, x, y) != At(b, x, y);
  }
  EXPECT_GT(differing, 0);
  EXPECT_LT(differing, 2 * (layout.plot.y2 - layout.plot.y1 + 1));
}

// A squeezed state's product breathes above ½ and stays inside the plot.
TEST(TracePanel, Squeezed_ProductAboveHalfInsidePlot) {
  auto film = MakePlayerFilm();
  film->alpha = Complex(0, 0);
  film->squeezeDegree = 2.5L;
  MakeSqueezedState(*film);
  Graphics g;
  FillPage(g, kGrey);
  DrawTracePanel(g, film->timeRect, *film, 0);
  const TraceLayout layout = MakeTraceLayout(film->timeRect);
  const Box product = BoundingBox(g, kTraceProductColour);
  EXPECT_GE(product.y1, layout.legendRow);
  EXPECT_LE(product.y2, 146);
  EXPECT_EQ(CountColour(g, {0, 0, 639, 349}, kGrey) - CountColour(g, kTimePanel, kGrey),
            kScreenWidth * kScreenHeight - 180 * 127);
  // The curve climbs well above the line at ½, to near the top of the plot.
  EXPECT_GT(CountColour(g, {layout.plot.x1, layout.plot.y1, layout.plot.x2, layout.plot.y1 + 15},
                        kTraceProductColour),
            0);
}

// A packet that swings far beyond ±xmax leaves the plot at its edges: the curves neither cross
// the lines of text nor leave the time panel.
TEST(TracePanel, WideSwing_CurvesHeldToThePlot) {
  auto film = MakePlayerFilm();
  film->maxCoefficient = 80;
  film->alpha = Complex(13, 0);
  MakeCoherentState(*film);
  Graphics g;
  FillPage(g, kGrey);
  DrawTracePanel(g, film->timeRect, *film, 0);
  const TraceLayout layout = MakeTraceLayout(film->timeRect);
  for (const Colour c : {kTraceXColour, kTracePColour}) {
    EXPECT_EQ(CountColour(g, {460, 20, 639, layout.plot.y1 - 1}, c),
              CountColour(g, {460, layout.legendRow, 639, layout.plot.y1 - 1}, c))
        << "only the legend above the plot, colour " << static_cast<int>(c);
    EXPECT_GT(CountColour(g, {470, layout.plot.y1, 639, layout.plot.y1 + 1}, c), 10)
        << "along the top edge, colour " << static_cast<int>(c);
  }
  EXPECT_EQ(CountColour(g, {0, 0, 639, 349}, kGrey) - CountColour(g, kTimePanel, kGrey),
            kScreenWidth * kScreenHeight - 180 * 127);
}

TEST(TracePanel, NoTime_ClearedOnly) {
  auto film = MakePlayerFilm();
  film->kind = Kind::NumberStates;
  Graphics g;
  FillPage(g, kGrey);
  DrawTracePanel(g, film->timeRect, *film, 3);
  EXPECT_EQ(CountColour(g, kTimePanel, Colour::White), 180 * 127);
  auto empty = MakePlayerFilm();
  empty->kind = Kind::CoefficientFile;  // every coefficient 0
  FillPage(g, kGrey);
  DrawTracePanel(g, empty->timeRect, *empty, 0);
  EXPECT_EQ(CountColour(g, kTimePanel, Colour::White), 180 * 127);
}

}  // namespace

}  // namespace filmview
