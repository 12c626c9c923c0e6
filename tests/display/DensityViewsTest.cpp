#include "display/DensityViews.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "TestSurface.hpp"
#include "TestWorkers.hpp"  // the test program's frame workers
#include "display/MomentumView.hpp"
#include "display/PhaseDrawing.hpp"  // the colour wheel
#include "display/ReImDrawing.hpp"   // the curves' colours
#include "display/ShapePanels.hpp"   // the time and phase panels themselves
#include "display/TracePanel.hpp"    // the traces' colours
#include "display/TwinMarks.hpp"     // the twin's colour and column
#include "display/WignerView.hpp"
#include "film/FilmCompute.hpp"
#include "film/States.hpp"
#include "film/Traces.hpp"           // ClassicalTwin
#include "numerics/ComplexMath.hpp"  // kPi
#include "numerics/OscEigen.hpp"

namespace filmview {

using namespace testsurface;

namespace {

constexpr Box kPanel{35, 25, 451, 231};  // the density panel with the column and row it clears

std::unique_ptr<Film> SqueezedFilm() {
  InitOscEigen();
  auto film = MakePlayerFilm();
  MakeSqueezedState(*film);
  EXPECT_EQ(Compute(*film, false, TestWorkers()), ComputeStatus::Done);
  return film;
}

constexpr ViewIndex kMomentum = 1, kWigner = 2, kReIm = 3, kPhase = 4;

TEST(DensityViews, Cycle_PositionMomentumWignerReImPhase) {
  DensityViews views(TestWorkers());
  const struct {
    std::string_view option;
    std::string titleWord;
  } cycle[] = {{"position", ""},  {"momentum", "Impuls"}, {"wigner", "Wigner"},
               {"reim", "Re/Im"}, {"phase", "Phase"},     {"position", ""}};
  for (const auto& expected : cycle) {
    EXPECT_EQ(views.view().OptionName(), expected.option);
    EXPECT_EQ(views.view().TitleWord(), expected.titleWord);
    EXPECT_EQ(FindView(expected.option), views.shown());
    views.ShowNext();
  }
  EXPECT_EQ(FindView("Wigner"), std::nullopt);
  EXPECT_EQ(ViewChoices(), "position, momentum, wigner, reim or phase");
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
  // The inputs lie inside the bands, not on their limits: 0.04 of the unit is still white and 0.06
  // already yellow. A value beyond the range, -5.0, takes the end colour, and NaN takes white.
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
  // The means keep a place for the sign, the spreads do not. The last figure is the product of the
  // two spreads: 0.7071 · 0.75 = 0.5303, written 0.53.
  EXPECT_EQ(MomentsText(m), "<x>= 1.41  <p>=-0.50  \xEBx=0.71  \xEBp=0.75  \xEBx\xFA\xEBp=0.53");
}

// Every view of the table draws its frames of the squeezed film inside the density panel
// only, its axes inside the panel with its margins, and its title word in the title line
// before the statistics; the position view draws what DrawCurrentFrame draws.
TEST(DensityViews, EveryView_StaysInsideItsPanels) {
  const Box axes{0, 25, 450, 245};  // the density panel with its label margins
  const auto everywhere = [](const Graphics& g) { return CountColour(g, {0, 0, 639, 349}, kGrey); };
  const auto area = [](Box b) { return (b.x2 - b.x1 + 1) * (b.y2 - b.y1 + 1); };
  const auto film = SqueezedFilm();
  DensityViews views(TestWorkers());
  for (ViewIndex view = 0; view < MakeViews().size(); ++view) {
    views.Show(view);
    const std::string name(views.view().OptionName());
    Graphics g;
    FillPage(g, kGrey);
    film->currentFrame = 3;
    views.DrawCurrentFrame(g, *film, true);
    EXPECT_EQ(film->currentFrame, 4) << name;
    EXPECT_EQ(everywhere(g) - CountColour(g, kPanel, kGrey),
              kScreenWidth * kScreenHeight - area(kPanel))
        << name;
    // The Wigner view's frames fill the map; the legend beside it belongs to the axes.
    const Box filled = name == "wigner" ? Box{37, 37, 302, 230} : kPanel;
    if (view <= kWigner) {
      EXPECT_EQ(CountColour(g, filled, kGrey), 0) << name;
    }

    FillPage(g, kGrey);
    views.DrawAxes(g, *film);
    EXPECT_EQ(everywhere(g) - CountColour(g, axes, kGrey),
              kScreenWidth * kScreenHeight - area(axes))
        << name;
    EXPECT_EQ(CountColour(g, axes, kGrey), 0) << name << ": the axes clear the whole panel";

    FillPage(g, kGrey);
    views.DrawTitle(g, *film);
    const Box word{0, 0, 455, 20};  // the title line up to the word's right edge
    EXPECT_EQ(CountColour(g, {456, 0, 459, 20}, Colour::Black), 0) << name << ": the gap stays";
    EXPECT_EQ(everywhere(g), kScreenWidth * kScreenHeight - area({0, 0, 639, 20})) << name;
    EXPECT_GT(CountColour(g, word, Colour::Black), 0) << name;
  }
}

// Coefficients without a norm (a damaged or all-zero film) give empty new views, no figures.
TEST(DensityViews, NoNorm_EmptyPanelNoFigures) {
  InitOscEigen();
  auto film = MakePlayerFilm();
  film->kind = Kind::CoefficientFile;  // all coefficients 0
  film->coefficients[2] = Complex(NAN, 0);
  MomentumView momentum;
  EXPECT_EQ(momentum.MomentumFilm(*film, TestWorkers()), nullptr);
  for (const ViewIndex view : {kMomentum, kWigner, kReIm, kPhase}) {
    Graphics g;
    FillPage(g, kGrey);
    DensityViews views(TestWorkers());
    views.Show(view);
    views.DrawCurrentFrame(g, *film, true);
    const Box filled = view == kWigner ? Box{37, 37, 302, 230} : kPanel;
    // The Re/Im view keeps its zero line, the phase view the uncoloured outline of the empty
    // frame on the axis: columns 35..450 of one row.
    const int line = view == kReIm || view == kPhase ? 416 : 0;
    EXPECT_EQ(CountColour(g, filled, Colour::White),
              (filled.x2 - filled.x1 + 1) * (filled.y2 - filled.y1 + 1) - line)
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
    ASSERT_EQ(Compute(*film, false, TestWorkers()), ComputeStatus::Done);
    Graphics g;
    FillPage(g, kGrey);
    DensityViews views(TestWorkers());
    views.Show(*FindView("wigner"));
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

// A number-state film's frame n is the eigenstate φ_n at t = 0, a real function with n nodes:
// the Re/Im view's imaginary part stays on its zero line, and the phase view fills the density in
// the colours of 0° and 180° only, changing from one to the other at each of the n nodes.
TEST(DensityViews, NumberStates_RealEigenstateAndItsSign) {
  InitOscEigen();
  auto film = MakePlayerFilm();
  ASSERT_EQ(Compute(*film, true, TestWorkers()), ComputeStatus::Done);
  ASSERT_EQ(film->kind, Kind::NumberStates);
  const Box below{35, 37, 451, 231};
  for (const int n : {0, 1, 4, 9}) {
    SCOPED_TRACE(n);
    DensityViews views(TestWorkers());
    Graphics g;
    views.Show(*FindView("reim"));
    film->currentFrame = static_cast<std::uint8_t>(n);
    views.DrawCurrentFrame(g, *film, true);
    EXPECT_GT(CountColour(g, below, kRealPartColour), 300);
    // Im ψ = 0: its thick line lies on the zero line, row 133, and nowhere else.
    EXPECT_GT(CountColour(g, {35, 132, 451, 134}, kImaginaryPartColour), 0);
    EXPECT_EQ(CountColour(g, {35, 37, 451, 131}, kImaginaryPartColour), 0);
    EXPECT_EQ(CountColour(g, {35, 135, 451, 231}, kImaginaryPartColour), 0);

    views.Show(*FindView("phase"));
    film->currentFrame = static_cast<std::uint8_t>(n);
    views.DrawCurrentFrame(g, *film, true);
    const std::uint8_t positive = PaletteIndex(PhaseColour(0));
    const std::uint8_t negative = PaletteIndex(PhaseColour(kPi));
    int signChanges = 0;
    std::uint8_t last = 0;
    const int row = below.y2 - 2;  // just above the axis, where every lobe is filled
    for (int x = below.x1; x <= below.x2; ++x) {
      const std::uint8_t c = g.PagePixels(0)[row * kScreenWidth + x];
      if (c != positive && c != negative) continue;
      if (last != 0 && c != last) ++signChanges;
      last = c;
    }
    EXPECT_EQ(signChanges, n);
    for (const Colour c : kPhaseWheel) {
      if (c != PhaseColour(0) && c != PhaseColour(kPi)) {
        EXPECT_EQ(CountColour(g, below, c), 0) << static_cast<int>(c);
      }
    }
  }
}

// The classical twin, off at start, in every view: a marker below the axis at x_cl (p_cl in
// the momentum view), and over the Wigner map a dot at (⟨x⟩, ⟨p⟩) held inside it. A frame
// drawn anew takes the last frame's marker away; an overlay's frames pile them up.
TEST(DensityViews, Twin_MarkerOrDotInEveryView) {
  const auto film = SqueezedFilm();
  const Box map{37, 37, 302, 230};
  for (ViewIndex view = 0; view < MakeViews().size(); ++view) {
    DensityViews views(TestWorkers());
    views.Show(view);
    const std::string name(views.view().OptionName());
    SCOPED_TRACE(name);
    Graphics g;
    FillPage(g, kGrey);
    film->currentFrame = 4;
    views.DrawCurrentFrame(g, *film, true);
    EXPECT_TRUE(BoundingBox(g, kTwinColour).Empty()) << "off at start";

    views.ShowTwin(true);
    film->currentFrame = 2;
    views.DrawCurrentFrame(g, *film, true);
    film->currentFrame = 4;
    views.DrawCurrentFrame(g, *film, true);
    const PhasePoint twin = ClassicalTwin(*film, 4);
    const Box drawn = BoundingBox(g, kTwinColour);
    if (view == kWigner) {
      const WignerLayout layout = MakeWignerLayout(*film);
      const long double xmax = film->xmax;
      const long double x = layout.left + (twin.x + xmax) / (2 * xmax) * layout.width;
      const long double y = layout.top + (xmax - twin.p) / (2 * xmax) * layout.height;
      EXPECT_NEAR((drawn.x1 + drawn.x2) / 2.0, x, 1.5);
      EXPECT_NEAR((drawn.y1 + drawn.y2) / 2.0, y, 1.5);
      EXPECT_LE(drawn.x2 - drawn.x1, 6) << "one dot";
      EXPECT_TRUE(drawn.x1 >= map.x1 && drawn.x2 <= map.x2 && drawn.y1 >= map.y1 &&
                  drawn.y2 <= map.y2);
    } else {
      int column = 0;
      ASSERT_TRUE(
          TwinColumn(film->densityRect, film->xmax, view == kMomentum ? twin.p : twin.x, column));
      EXPECT_EQ(drawn, (Box{column - 5, 230 + 6, column + 5, 230 + 11})) << "one marker";
    }
    // An overlay's later frames add their marks.
    film->currentFrame = 6;
    views.DrawCurrentFrame(g, *film, false);
    EXPECT_GT(BoundingBox(g, kTwinColour).x2 - BoundingBox(g, kTwinColour).x1, drawn.x2 - drawn.x1);
  }
}

// The side panels as the switches have them: the time and phase panels themselves, or the
// traces in the time panel's rectangle (films with time only) and the twin's dot over the
// phase panel (where the film shows it).
TEST(DensityViews, SidePanels_TracesAndTwinWhereTheFilmHasThem) {
  const auto film = SqueezedFilm();
  film->currentFrame = 4;
  const Box time{460, 20, 639, 145};
  const Box phase{470, 150, 639, 280};
  const auto sidePanels = [](const Film& f, bool traces, bool twin) {
    auto g = std::make_unique<Graphics>();
    FillPage(*g, kGrey);
    DensityViews views(TestWorkers());
    views.ShowTraces(traces);
    views.ShowTwin(twin);
    views.DrawSidePanels(*g, f);
    return g;
  };
  const auto plain = [](const Film& f) {
    auto g = std::make_unique<Graphics>();
    FillPage(*g, kGrey);
    DrawTimePanel(*g, f);
    DrawPhasePanel(*g, f);
    return g;
  };
  EXPECT_EQ(sidePanels(*film, false, false)->PagePixels(0), plain(*film)->PagePixels(0));
  const auto both = sidePanels(*film, true, true);
  EXPECT_GT(CountColour(*both, time, kTracePColour), 50);
  EXPECT_GT(CountColour(*both, time, kTraceProductColour), 50);
  EXPECT_GT(CountColour(*both, phase, kTwinColour), 10);
  EXPECT_EQ(CountColour(*both, {0, 0, 459, 349}, kTwinColour), 0);

  InitOscEigen();
  auto numbers = MakePlayerFilm();
  ASSERT_EQ(Compute(*numbers, true, TestWorkers()), ComputeStatus::Done);
  EXPECT_EQ(sidePanels(*numbers, true, true)->PagePixels(0), plain(*numbers)->PagePixels(0))
      << "a number-state film has neither traces nor a phase panel";
}

TEST(DensityViews, WignerAxes_LegendOfEveryBand) {
  const auto film = MakePlayerFilm();
  Graphics g;
  FillPage(g, kGrey);
  WignerView().DrawAxes(g, *film);
  for (const Colour c : {Colour::Magenta, Colour::Red, Colour::LightRed, Colour::Yellow,
                         Colour::LightCyan, Colour::Cyan, Colour::LightBlue, Colour::Blue}) {
    EXPECT_EQ(CountColour(g, {310, 25, 450, 230}, c), 100) << static_cast<int>(c);  // 10 × 10
  }
}

}  // namespace

}  // namespace filmview
