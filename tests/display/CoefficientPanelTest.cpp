#include "display/CoefficientPanel.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <vector>

#include "TestSurface.hpp"

namespace filmview {

using namespace testsurface;

namespace {

constexpr int kBlack = 0, kBlue = 1, kGreen = 2, kRed = 4, kWhite = 15;

// The two-coefficient film of the panel's examples: c0 = 0.6, c1 = ±0.8i.
std::unique_ptr<Film> TwoCoefficientFilm(long double im1, bool showReIm) {
  auto film = MakePlayerFilm();
  film->kind = Kind::Coherent;
  film->maxCoefficient = 1;
  film->coefficients[0] = {0.6L, 0};
  film->coefficients[1] = {0, im1};
  film->showReIm = showReIm;
  return film;
}

struct BarCase {
  const char* what;
  long double im1;
  bool showReIm;
  int zeroLine;
  std::vector<std::array<int, 3>> pixels;  // x, y, colour
};

void PrintTo(const BarCase& c, std::ostream* os) {
  *os << c.what;
}

class CoefficientBarsTest : public ::testing::TestWithParam<BarCase> {};

TEST_P(CoefficientBarsTest, BarsStandOnTheZeroLineWithTheirFittedLengths) {
  const BarCase& c = GetParam();
  auto film = TwoCoefficientFilm(c.im1, c.showReIm);
  Graphics g;
  FillPage(g, kGrey);
  DrawCoefficientPanel(g, *film);
  EXPECT_EQ(FitCoefficientScale(*film).CoefficientY(0), c.zeroLine) << c.what;
  for (const auto& [x, y, colour] : c.pixels) {
    EXPECT_EQ(At(g, x, y), colour) << c.what << " at (" << x << ", " << y << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Coefficients, CoefficientBarsTest,
                         ::testing::Values(BarCase{"|c|² only: zero line on y2, bars at 48 and 253",
                                                   0.8L,
                                                   false,
                                                   349,
                                                   {{48, 296, kBlue},
                                                    {48, 295, kWhite},
                                                    {47, 320, kBlue},
                                                    {49, 320, kBlue},
                                                    {50, 320, kWhite},
                                                    {253, 255, kBlue},
                                                    {253, 254, kGrey},
                                                    {300, 349, kBlack},
                                                    {300, 348, kBlack},
                                                    {33, 255, kBlack},
                                                    {33, 349, kBlack},
                                                    {33, 254, kGrey},
                                                    {0, 255, kWhite},
                                                    {451, 300, kGrey}}},
                                           BarCase{
                                               "with Re and Im: zero line at 297, bars up and down",
                                               -0.8L,
                                               true,
                                               297,
                                               {{300, 297, kBlack},
                                                {300, 296, kBlack},
                                                {300, 298, kBlack},
                                                {300, 295, kWhite},
                                                {249, 349, kRed},
                                                {249, 320, kRed},
                                                {40, 258, kGreen},
                                                {40, 257, kWhite},
                                                {253, 255, kBlue},
                                                {253, 260, kBlue},
                                                {249, 280, kWhite}}}));

TEST(CoefficientPanel, AxisLabelStandsUnderTheZeroLineWhenThereIsRoomElseOverIt) {
  struct Case {
    long double im1;
    bool showReIm;
    Box label;
    Box empty;
  };
  // "n" at (440, 334) over the bottom zero line, at (440, 299) under the line at 297.
  for (const Case& c : {Case{0.8L, false, {440, 334, 449, 346}, {440, 318, 449, 333}},
                        Case{-0.8L, true, {440, 299, 449, 310}, {440, 311, 449, 330}}}) {
    auto film = TwoCoefficientFilm(c.im1, c.showReIm);
    Graphics g;
    FillPage(g, kGrey);
    DrawCoefficientPanel(g, *film);
    EXPECT_GT(CountColour(g, c.label, kBlack), 0) << "no label in its place";
    EXPECT_EQ(CountColour(g, c.empty, kBlack), 0) << "label outside its place";
  }
}

TEST(CoefficientScale, RoundsHalfwayHeightsToTheEvenPixel) {
  // vmax 1, vmin 0: H·v exact, so the halfway cases show the rounding.
  const CoefficientScale scale{349, 94, 1, 0, 0};
  struct Case {
    long double v;
    int y;
  };
  for (const Case& c : {Case{0, 349}, Case{1, 255}, Case{0.25L, 349 - 24}, Case{0.75L, 349 - 70},
                        Case{0.5L, 349 - 47}, Case{-0.25L, 349 + 24}}) {
    EXPECT_EQ(scale.CoefficientY(c.v), c.y) << static_cast<double>(c.v);
  }
}

TEST(CoefficientScale, AllZeroValuesGiveBarsOfHeightZero) {
  auto film = MakePlayerFilm();
  film->kind = Kind::CoefficientFile;
  for (bool reIm : {false, true}) {
    film->showReIm = reIm;
    const CoefficientScale scale = FitCoefficientScale(*film);
    EXPECT_EQ(scale.zeroShift, 0);
    for (long double v : {0.0L, 1.0L, -1.0L}) EXPECT_EQ(scale.CoefficientY(v), 349);
    Graphics g;
    FillPage(g, kGrey);
    DrawCoefficientPanel(g, *film);
    EXPECT_EQ(At(g, 300, 349), kBlack) << "zero line";
    EXPECT_EQ(At(g, 33, 260), kBlack) << "vertical axis";
    EXPECT_EQ(CountColour(g, {40, 255, 450, 347}, kBlue), 0) << "a bar with height";
    EXPECT_GT(CountColour(g, {47, 348, 49, 349}, kBlue), 0) << "bar 0 on the zero line";
  }
}

TEST(CoefficientScale, ValuesThatAreNotFiniteNeverReachTheConversion) {
  const long double inf = std::numeric_limits<long double>::infinity();
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  for (Complex c : {Complex{inf, 0}, Complex{nan, nan}, Complex{-inf, inf}, Complex{1e4000L, 0}}) {
    auto film = MakePlayerFilm();
    film->kind = Kind::CoefficientFile;
    film->showReIm = true;
    film->coefficients[3] = c;
    const CoefficientScale scale = FitCoefficientScale(*film);
    for (long double v : {c.re, c.im, 0.0L, 1.0L}) {
      const int y = scale.CoefficientY(v);
      EXPECT_GE(y, -32768);
      EXPECT_LE(y, 32767);
    }
    Graphics g;
    DrawCoefficientPanel(g, *film);  // must neither fault nor hang
  }
}

TEST(CoefficientPanel, ShowsAsManyCoefficientsAsFitUpToTheFilmsOwn) {
  struct Case {
    bool showReIm;
    int maxCoefficient;
    int shown;
  };
  for (const Case& c : {Case{false, 59, 59}, Case{true, 59, 20}, Case{false, 80, 68},
                        Case{true, 5, 5}, Case{false, 0, 0}}) {
    auto film = MakePlayerFilm();
    film->showReIm = c.showReIm;
    film->maxCoefficient = static_cast<std::uint8_t>(c.maxCoefficient);
    EXPECT_EQ(ShownCoefficients(*film), c.shown);
  }
}

TEST(CoefficientPanel, ScaleIgnoresCoefficientsBeyondThoseShown) {
  auto film = TwoCoefficientFilm(0.8L, false);
  film->maxCoefficient = 59;
  film->showReIm = true;  // 0..20 shown
  film->coefficients[30] = {5, -5};
  const CoefficientScale scale = FitCoefficientScale(*film);
  EXPECT_EQ(scale.vmax, 0.8L);  // the imaginary part of c1
  EXPECT_EQ(scale.vmin, 0);
}

TEST(CoefficientPanel, NumberStateFilmLeavesOnlyTheClearedArea) {
  auto film = TwoCoefficientFilm(0.8L, true);
  film->kind = Kind::NumberStates;
  Graphics g;
  FillPage(g, kGrey);
  DrawCoefficientPanel(g, *film);
  EXPECT_EQ(CountColour(g, {0, 255, 450, 349}, kWhite), 451 * 95);
  EXPECT_EQ(BoundingBox(g, kWhite), (Box{0, 255, 450, 349}));
}

}  // namespace

}  // namespace filmview
