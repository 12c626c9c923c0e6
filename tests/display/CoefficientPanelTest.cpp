/*
 * Checks how a film's coefficients become bars: how many are shown, the scale fitted to them, and
 * the pixels drawn. Most tests take the player's film, override its kind, coefficients and flags,
 * then ask FitCoefficientScale for numbers or let DrawCoefficientPanel paint a Graphics. The page
 * is usually filled with grey first, so that white shows what the panel cleared and grey what it
 * left alone. The panel's values run over 94 rows, from y 255 down to 349.
 */
#include "display/CoefficientPanel.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <vector>

#include "TestSurface.hpp"

namespace filmview {

using namespace testsurface;

namespace {

// The two-coefficient film of the panel's examples: c0 = 0.6, c1 = ±0.8i.
std::unique_ptr<Film> TwoCoefficientFilm(long double im1, bool showReIm) {
  // The squares 0.36 and 0.64 add up to 1. The sign of im1 decides whether the Im bar of c1 points
  // up or down once Re and Im are shown.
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
  std::vector<PixelCheck> pixels;
};

// GoogleTest calls this to name the parameter in its messages; otherwise it would print the
// struct's raw bytes.
void PrintTo(const BarCase& c, std::ostream* os) {
  *os << c.what;
}

class CoefficientBars : public ::testing::TestWithParam<BarCase> {};

TEST_P(CoefficientBars, Bars_OnZeroLineFitted) {
  const BarCase& c = GetParam();
  auto film = TwoCoefficientFilm(c.im1, c.showReIm);
  Graphics g;
  FillPage(g, kGrey);
  DrawCoefficientPanel(g, *film);
  // The fitted scale is checked apart from the drawing, so a failure tells whether the fit or the
  // painting is off.
  EXPECT_EQ(FitCoefficientScale(*film).CoefficientY(0), c.zeroLine) << c.what;
  ExpectPixels(g, c.pixels, c.what);
}

// Without Re and Im the largest value, 0.64, fills the 94 rows, so bar 0 ends at 349 −
// 94·0.36/0.64 = 349 − 53 = 296. With them the values run from −0.8 to 0.64, a span of 1.44: the
// zero line lies at 349 − 94·0.8/1.44 = 349 − 52 = 297, and the green bar of Re c0 = 0.6 rises 39
// rows to 258.
INSTANTIATE_TEST_SUITE_P(Coefficients, CoefficientBars,
                         ::testing::Values(BarCase{"|c|² only: zero line on y2, bars at 48 and 253",
                                                   0.8L,
                                                   false,
                                                   349,
                                                   {{48, 296, Colour::Blue},
                                                    {48, 295, Colour::White},
                                                    {47, 320, Colour::Blue},
                                                    {49, 320, Colour::Blue},
                                                    {50, 320, Colour::White},
                                                    {253, 255, Colour::Blue},
                                                    {253, 254, kGrey},
                                                    {300, 349, Colour::Black},
                                                    {300, 348, Colour::Black},
                                                    {33, 255, Colour::Black},
                                                    {33, 349, Colour::Black},
                                                    {33, 254, kGrey},
                                                    {0, 255, Colour::White},
                                                    {453, 300, Colour::White},
                                                    {454, 300, kGrey}}},
                                           BarCase{
                                               "with Re and Im: zero line at 297, bars up and down",
                                               -0.8L,
                                               true,
                                               297,
                                               {{300, 297, Colour::Black},
                                                {300, 296, Colour::Black},
                                                {300, 298, Colour::Black},
                                                {300, 295, Colour::White},
                                                {249, 349, Colour::Red},
                                                {249, 320, Colour::Red},
                                                {40, 258, Colour::Green},
                                                {40, 257, Colour::White},
                                                {253, 255, Colour::Blue},
                                                {253, 260, Colour::Blue},
                                                {249, 280, Colour::White}}}));

// A zero line at 349 is the page's last row, which leaves no room below, so the label goes above
// it. The label boxes stop short of the black line itself, whose pixels would otherwise count as
// label.
TEST(CoefficientPanel, AxisLabel_UnderLineIfRoom) {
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
    EXPECT_GT(CountColour(g, c.label, Colour::Black), 0) << "no label in its place";
    EXPECT_EQ(CountColour(g, c.empty, Colour::Black), 0) << "label outside its place";
  }
}

TEST(CoefficientScale, Halfway_RoundsToEven) {
  // vmax 1, vmin 0: H·v exact, so the halfway cases show the rounding.
  const CoefficientScale scale{349, 94, 1, 0, 0};
  struct Case {
    long double v;
    int y;
  };
  // 94·0.25 = 23.5 goes to 24 and 94·0.75 = 70.5 to 70, both to the even neighbour; rounding half
  // up would give 71 for the second. The negative value goes to −24, below the zero line.
  for (const Case& c : {Case{0, 349}, Case{1, 255}, Case{0.25L, 349 - 24}, Case{0.75L, 349 - 70},
                        Case{0.5L, 349 - 47}, Case{-0.25L, 349 + 24}}) {
    EXPECT_EQ(scale.CoefficientY(c.v), c.y) << static_cast<double>(c.v);
  }
}

// With all values 0 there is no span to divide by, so every value, even ±1, has to land on the
// zero line at 349.
TEST(CoefficientScale, AllZero_BarsOfHeightZero) {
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
    EXPECT_EQ(At(g, 300, 349), Colour::Black) << "zero line";
    EXPECT_EQ(At(g, 33, 260), Colour::Black) << "vertical axis";
    // The box ends at row 347 because a bar of height zero is still drawn with a thick line, which
    // marks rows 348 and 349.
    EXPECT_EQ(CountColour(g, {40, 255, 450, 347}, Colour::Blue), 0) << "a bar with height";
    EXPECT_GT(CountColour(g, {47, 348, 49, 349}, Colour::Blue), 0) << "bar 0 on the zero line";
  }
}

TEST(CoefficientScale, NonFinite_NeverConverted) {
  const long double inf = std::numeric_limits<long double>::infinity();
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  // 1e4000L is finite in 80-bit long double, but its square overflows to infinity, so finite input
  // can reach the scale as a non-finite |c|².
  for (Complex c : {Complex{inf, 0}, Complex{nan, nan}, Complex{-inf, inf}, Complex{1e4000L, 0}}) {
    auto film = MakePlayerFilm();
    film->kind = Kind::CoefficientFile;
    film->showReIm = true;
    film->coefficients[3] = c;
    const CoefficientScale scale = FitCoefficientScale(*film);
    for (long double v : {c.re, c.im, 0.0L, 1.0L}) {
      const int y = scale.CoefficientY(v);
      // Converting a NaN or an out-of-range value to int is undefined behaviour in C++, so the
      // result has to be caught before the conversion; the bounds are those of a 16-bit integer.
      EXPECT_GE(y, -32768);
      EXPECT_LE(y, 32767);
    }
    Graphics g;
    DrawCoefficientPanel(g, *film);  // must neither fault nor hang
  }
}

TEST(CoefficientPanel, Shown_AsManyAsFitUpToN) {
  struct Case {
    bool showReIm;
    int maxCoefficient;
    int shown;
  };
  // The result is the index of the last coefficient shown, not a count: 68 stands for 69 bars and
  // 0 for c0 alone. Re and Im bars take room, which lowers the limit from 68 to 20; a smaller
  // maxCoefficient wins over either.
  for (const Case& c : {Case{false, 59, 59}, Case{true, 59, 20}, Case{false, 80, 68},
                        Case{true, 5, 5}, Case{false, 0, 0}}) {
    auto film = MakePlayerFilm();
    film->showReIm = c.showReIm;
    film->maxCoefficient = static_cast<std::uint8_t>(c.maxCoefficient);
    EXPECT_EQ(ShownCoefficients(*film), c.shown);
  }
}

TEST(CoefficientPanel, Scale_IgnoresUnshown) {
  auto film = TwoCoefficientFilm(0.8L, false);
  film->maxCoefficient = 59;
  film->showReIm = true;  // 0..20 shown
  // If c30 were counted, |c|² = 50 would become vmax and −5 vmin.
  film->coefficients[30] = {5, -5};
  const CoefficientScale scale = FitCoefficientScale(*film);
  EXPECT_EQ(scale.vmax, 0.8L);  // the imaginary part of c1
  EXPECT_EQ(scale.vmin, 0);
}

TEST(CoefficientPanel, NumberStates_OnlyCleared) {
  auto film = TwoCoefficientFilm(0.8L, true);
  film->kind = Kind::NumberStates;
  Graphics g;
  FillPage(g, kGrey);
  DrawCoefficientPanel(g, *film);
  // 454 columns by 95 rows is the whole box, so not one pixel of axis, bar or label remains. The
  // bounding box then shows that no white was painted outside it.
  EXPECT_EQ(CountColour(g, {0, 255, 453, 349}, Colour::White), 454 * 95);
  EXPECT_EQ(BoundingBox(g, Colour::White), (Box{0, 255, 450 + kCoefficientBarReach, 349}));
}

TEST(CoefficientPanel, LongSpectrumThenReIm_NoStub) {
  // 69 shown coefficients put the last blue bar at x 452, its thick line at 451..453; the
  // panel drawn again with fewer bars must not leave those columns standing.
  auto film = MakePlayerFilm();
  // Equal coefficients make all the bars full height, so row 340 cuts through the last one.
  film->kind = Kind::Coherent;
  film->maxCoefficient = 80;
  for (auto& c : film->coefficients) c = {0.1L, 0};
  Graphics g;
  FillPage(g, kGrey);
  DrawCoefficientPanel(g, *film);
  EXPECT_EQ(ShownCoefficients(*film), 68);
  EXPECT_EQ(At(g, 453, 340), Colour::Blue) << "the last bar reaches 453";
  EXPECT_EQ(At(g, 454, 340), kGrey);
  // Draws on the same page without refilling it, so anything the panel fails to clear stays
  // visible. All 3 × 95 pixels of the last columns must turn white.
  for (const bool reIm : {true, false}) {
    film->showReIm = reIm;
    film->maxCoefficient = reIm ? 80 : 3;
    DrawCoefficientPanel(g, *film);
    EXPECT_EQ(CountColour(g, {451, 255, 453, 349}, Colour::Blue), 0) << reIm;
    EXPECT_EQ(CountColour(g, {451, 255, 453, 349}, Colour::White), 3 * 95) << reIm;
  }
}

}  // namespace

}  // namespace filmview
