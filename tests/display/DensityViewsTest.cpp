#include "display/DensityViews.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "TestSurface.hpp"
#include "film/FilmCompute.hpp"
#include "film/States.hpp"
#include "numerics/OscEigen.hpp"

namespace filmview {

using namespace testsurface;

namespace {

constexpr Box kPanel{35, 25, 451, 231};  // the density panel with the column and row it clears

std::unique_ptr<Film> SqueezedFilm() {
  InitOscEigen();
  auto film = MakePlayerFilm();
  MakeSqueezedState(*film);
  EXPECT_EQ(Compute(*film, false), ComputeStatus::Done);
  return film;
}

TEST(DensityViews, Cycle_PositionMomentumWigner) {
  EXPECT_EQ(NextView(DensityView::Position), DensityView::Momentum);
  EXPECT_EQ(NextView(DensityView::Momentum), DensityView::Wigner);
  EXPECT_EQ(NextView(DensityView::Wigner), DensityView::Position);
  EXPECT_EQ(ViewName(DensityView::Position), "");
  EXPECT_EQ(ViewName(DensityView::Momentum), "Impuls");
  EXPECT_EQ(ViewName(DensityView::Wigner), "Wigner");
}

TEST(DensityViews, WignerColours_DivergingBands) {
  const double unit = 1 / std::numbers::pi;  // the largest |W| a state can have
  const struct {
    double w;
    Colour colour;
  } cases[] = {
      {0, Colour::White},
      {0.04 * unit, Colour::White},
      {-0.04 * unit, Colour::White},
      {0.06 * unit, Colour::Yellow},
      {0.3 * unit, Colour::LightRed},
      {0.6 * unit, Colour::Red},
      {unit, Colour::Magenta},
      {-0.1 * unit, Colour::LightCyan},
      {-0.3 * unit, Colour::Cyan},
      {-0.6 * unit, Colour::LightBlue},
      {-unit, Colour::Blue},
      {-5.0, Colour::Blue},
      {NAN, Colour::White},
  };
  for (const auto& c : cases) EXPECT_EQ(WignerColour(c.w), PaletteIndex(c.colour)) << c.w;
}

TEST(DensityViews, WignerLayout_SquareOnScreenBelowFigures) {
  const auto film = MakePlayerFilm();
  const WignerLayout map = MakeWignerLayout(*film);
  EXPECT_EQ(map.left, 37);
  EXPECT_EQ(map.top, 37);
  EXPECT_EQ(map.height, 194);  // rows 37..230
  EXPECT_EQ(map.width, 266);   // 194 · 480/350: square on the 4:3 screen
}

TEST(DensityViews, MomentsText_OneLineOfFigures) {
  Moments m;
  m.meanX = 1.4142L;
  m.meanP = -0.5L;
  m.deltaX = 0.7071L;
  m.deltaP = 0.75L;
  m.valid = true;
  EXPECT_EQ(MomentsText(m), "<x>= 1.41  <p>=-0.50  \xEBx=0.71  \xEBp=0.75  \xEBx\xFA\xEBp=0.53");
}

// Both new views of the squeezed film draw inside the density panel only, and the position
// view draws what DrawCurrentFrame draws.
TEST(DensityViews, EveryView_StaysInsideDensityPanel) {
  for (const DensityView view :
       {DensityView::Position, DensityView::Momentum, DensityView::Wigner}) {
    const auto film = SqueezedFilm();
    Graphics g;
    FillPage(g, kGrey);
    DensityViews views;
    views.SetView(view);
    film->currentFrame = 3;
    views.DrawCurrentFrame(g, *film, true);
    EXPECT_EQ(film->currentFrame, 4);
    const int outside =
        kScreenWidth * kScreenHeight - (kPanel.x2 - kPanel.x1 + 1) * (kPanel.y2 - kPanel.y1 + 1);
    EXPECT_EQ(CountColour(g, {0, 0, 639, 349}, kGrey) - CountColour(g, kPanel, kGrey), outside)
        << static_cast<int>(view);
    // The Wigner view's frames fill the map; the legend beside it belongs to the axes.
    const Box filled = view == DensityView::Wigner ? Box{37, 37, 302, 230} : kPanel;
    EXPECT_EQ(CountColour(g, filled, kGrey), 0) << static_cast<int>(view);
  }
}

// Coefficients without a norm (a damaged or all-zero film) give empty new views, no figures.
TEST(DensityViews, NoNorm_EmptyPanelNoFigures) {
  InitOscEigen();
  auto film = MakePlayerFilm();
  film->kind = Kind::CoefficientFile;  // all coefficients 0
  film->coefficients[2] = Complex(NAN, 0);
  for (const DensityView view : {DensityView::Momentum, DensityView::Wigner}) {
    Graphics g;
    FillPage(g, kGrey);
    DensityViews views;
    views.SetView(view);
    views.DrawCurrentFrame(g, *film, true);
    EXPECT_EQ(views.MomentumFilm(*film), nullptr);
    const Box filled = view == DensityView::Wigner ? Box{37, 37, 302, 230} : kPanel;
    EXPECT_EQ(CountColour(g, filled, Colour::White),
              (filled.x2 - filled.x1 + 1) * (filled.y2 - filled.y1 + 1))
        << static_cast<int>(view);
  }
}

// The pointer, the ellipse and the mean's marks over the Wigner map stay inside it, for states
// whose sketch reaches far beyond ±xmax: the legend, the figures line, the title and the time
// panel keep what the axes drew.
TEST(DensityViews, WignerOverlays_StayInsideTheMapForWideStates) {
  InitOscEigen();
  const struct {
    const char* name;
    StateKind kind;
    Complex alpha;
    long double s, xmax;
    int n;
  } cases[] = {
      {"coherent of alpha 13", Kind::Coherent, Complex(13, 0), 0, 6, 80},
      {"squeezed of s 3 in xmax 0.001", Kind::Squeezed, Complex(1, 1), 3, 0.001L, 59},
  };
  const Box map{37, 37, 302, 230};
  const Box figures{35, 25, 451, 36};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto film = MakePlayerFilm();
    film->alpha = c.alpha;
    film->squeezeDegree = c.s;
    film->xmax = c.xmax;
    film->maxCoefficient = static_cast<std::uint8_t>(c.n);
    if (c.kind == Kind::Coherent) MakeCoherentState(*film);
    if (c.kind == Kind::Squeezed) MakeSqueezedState(*film);
    ASSERT_EQ(Compute(*film, false), ComputeStatus::Done);
    Graphics g;
    FillPage(g, kGrey);
    DensityViews views;
    views.SetView(DensityView::Wigner);
    views.DrawAxes(g, *film);
    const Page axes = g.PagePixels(0);
    for (int frame = 0; frame <= film->maxFrame; frame += 3) {
      film->currentFrame = static_cast<std::uint8_t>(frame);
      views.DrawCurrentFrame(g, *film, true);
      views.DrawCurrentFrame(g, *film, false);  // a later frame of an overlay
    }
    int changed = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const auto in = [x, y](Box b) { return x >= b.x1 && x <= b.x2 && y >= b.y1 && y <= b.y2; };
        if (in(map) || in(figures)) continue;
        const std::size_t i = static_cast<std::size_t>(y) * kScreenWidth + x;
        if (g.PagePixels(0)[i] != axes[i]) ++changed;
      }
    }
    EXPECT_EQ(changed, 0);
  }
}

TEST(DensityViews, WignerAxes_LegendOfEveryBand) {
  const auto film = MakePlayerFilm();
  Graphics g;
  FillPage(g, kGrey);
  DensityViews views;
  views.SetView(DensityView::Wigner);
  views.DrawAxes(g, *film);
  for (const Colour c : {Colour::Magenta, Colour::Red, Colour::LightRed, Colour::Yellow,
                         Colour::LightCyan, Colour::Cyan, Colour::LightBlue, Colour::Blue}) {
    EXPECT_EQ(CountColour(g, {310, 25, 450, 230}, c), 100) << static_cast<int>(c);  // 10 × 10
  }
}

}  // namespace

}  // namespace filmview
