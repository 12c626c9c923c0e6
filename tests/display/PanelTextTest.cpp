/*
 * Checks the short texts that describe a film's state in the title line and in the catalog,
 * compared byte for byte in code page 437. Both start from the same amplitude, squeezing and kind,
 * but the title drops negligible parts while the catalog keeps fixed columns. Blanks and signs in
 * the expected strings therefore matter: a blank holds the sign's place for positive numbers, and
 * zero is written with a minus.
 */
#include "display/PanelText.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "files/FilmCatalog.hpp"
#include "numerics/ComplexMath.hpp"

namespace filmview {

namespace {

struct AmplitudeCase {
  Complex alpha;
  const char* title;    // the title line leaves out small parts
  const char* catalog;  // the catalog always writes both
};

TEST(PanelText, Amplitude_TitleAndCatalogDiffer) {
  for (const AmplitudeCase& c : {
           AmplitudeCase{{1, 1}, " 1.0+i1.0", " 1.0+i1.0"},
           AmplitudeCase{{2, 0}, " 2.0", " 2.0-i0.0"},
           AmplitudeCase{{0, -0.5L}, "-i0.5", "-0.0-i0.5"},
           AmplitudeCase{{0.03L, 0.02L}, " 0.0", " 0.0+i0.0"},
           AmplitudeCase{{-2, -0.3L}, "-2.0-i0.3", "-2.0-i0.3"},
           AmplitudeCase{{3, 0}, " 3.0", " 3.0-i0.0"},
           AmplitudeCase{{0, 0}, "-0.0", "-0.0-i0.0"},
           AmplitudeCase{{12.34L, 0.06L}, " 12.3+i0.1", " 12.3+i0.1"},
           // an imaginary part of exactly the threshold is not written
           AmplitudeCase{{1, 0.05L}, " 1.0", " 1.0+i0.1"},
           AmplitudeCase{{0.01L, 0.05L}, "", " 0.0+i0.1"},
           AmplitudeCase{{-0.04L, -0.7L}, "-i0.7", "-0.0-i0.7"},
       }) {
    EXPECT_EQ(TitleAmplitudeText(c.alpha), c.title)
        << static_cast<double>(c.alpha.re) << " " << static_cast<double>(c.alpha.im);
    EXPECT_EQ(CatalogAmplitudeText(c.alpha), c.catalog)
        << static_cast<double>(c.alpha.re) << " " << static_cast<double>(c.alpha.im);
  }
}

// The number is padded to three places, so 0 gives two blanks and a digit; -360 needs four and
// simply grows.
TEST(PanelText, Angles_WholeDegrees) {
  struct Case {
    long double angle;
    const char* text;
  };
  for (const Case& c : {Case{0, "  0"}, Case{kPi / 4, " 45"}, Case{-kPi / 6, "-30"},
                        Case{kPi / 2, " 90"}, Case{kPi, "180"}, Case{-kTwoPi, "-360"}}) {
    EXPECT_EQ(DegreesText(c.angle), c.text);
  }
}

struct StateCase {
  const char* what;
  StateKind kind;
  Complex alpha;
  long double s, theta;
  int frame;
  const char* text;
};

// The kind decides which fields count. Number states take n from currentFrame, padded to two
// places, and a kind that is None or unknown gives an empty text even with an amplitude set. A
// squeezing degree of 0 reads "-0.0", like a zero amplitude.
TEST(PanelText, TitleState_ByKind) {
  for (const StateCase& c : {
           StateCase{
               "coherent", Kind::Coherent, {1, 1}, 0, 0, 0, "Koh\x84renter Zustand \xE0= 1.0+i1.0"},
           StateCase{"coherent, negative",
                     Kind::Coherent,
                     {-2, -0.3L},
                     0,
                     0,
                     0,
                     "Koh\x84renter Zustand \xE0=-2.0-i0.3"},
           StateCase{"squeezed",
                     Kind::Squeezed,
                     {0, 0},
                     0.5L,
                     kPi / 4,
                     0,
                     "Gequetschter Zustand \xE1=-0.0 r= 0.5 \xE8= 45\xF8"},
           StateCase{"squeezed, negative angle and degree",
                     Kind::Squeezed,
                     {0, 0},
                     -0.5L,
                     -kPi / 6,
                     0,
                     "Gequetschter Zustand \xE1=-0.0 r=-0.5 \xE8=-30\xF8"},
           StateCase{"squeezed, degree 0",
                     Kind::Squeezed,
                     {1, 1},
                     0,
                     0,
                     0,
                     "Gequetschter Zustand \xE1= 1.0+i1.0 r=-0.0 \xE8=  0\xF8"},
           StateCase{
               "number state", Kind::NumberStates, {}, 0, 0, 7, "Energieeigenzustand zu n= 7"},
           StateCase{
               "number state 12", Kind::NumberStates, {}, 0, 0, 12, "Energieeigenzustand zu n=12"},
           StateCase{"never set", Kind::None, {1, 1}, 0, 0, 0, ""},
           StateCase{"unknown", 9, {1, 1}, 0, 0, 0, ""},
       }) {
    // A new record for each case, so that no field set by one case reaches the next.
    auto film = std::make_unique<GeneratorRecord>(6.0L, 59, 15, 127);
    film->kind = c.kind;
    film->alpha = c.alpha;
    film->squeezeDegree = c.s;
    film->squeezeAngle = c.theta;
    film->currentFrame = static_cast<std::uint8_t>(c.frame);
    EXPECT_EQ(TitleStateText(*film), c.text) << c.what;
  }
  GeneratorRecord titled(6.0L, 59, 15, 127);
  titled.kind = Kind::CoefficientFile;
  // A film of this kind shows its own title unchanged, already in code page 437.
  titled.title = "Zwei gequetschte Zust\x84nde";
  EXPECT_EQ(TitleStateText(titled), titled.title);
}

// 12.25 is exact in binary, so "12.3" shows that a tie is rounded away from zero. A small negative
// variance keeps its sign as "-0.0", and only the infinity gets a plus, not NaN.
TEST(PanelText, Statistics_SignedOneDecimal) {
  struct Case {
    long double mean, var;
    const char* text;
  };
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const long double inf = std::numeric_limits<long double>::infinity();
  for (const Case& c :
       {Case{2, 2, "<N>=2.0 Var(N)=2.0"}, Case{7, 0, "<N>=7.0 Var(N)=0.0"},
        Case{12.25L, -0.04L, "<N>=12.3 Var(N)=-0.0"}, Case{nan, inf, "<N>=NaN Var(N)=+Inf"}}) {
    EXPECT_EQ(StatisticsText(c.mean, c.var), c.text);
  }
}

// Each text starts with a blank. Squeezed states add degree and angle in fixed columns, number
// states ignore the amplitude, and kinds without a name show their number padded to three places
// with a blank after it.
TEST(PanelText, CatalogDescription_ByKind) {
  struct Case {
    StateKind kind;
    Complex alpha;
    long double s, theta;
    std::string title;
    const char* text;
  };
  for (const Case& c : {
           Case{Kind::Coherent, {1, 1}, 0, 0, "", " coherent  1.0+i1.0"},
           Case{Kind::Coherent, {-2, -0.3L}, 0, 0, "", " coherent -2.0-i0.3"},
           Case{Kind::Squeezed, {3, 0}, 1, 0, "", " squeezed  3.0-i0.0  1.0   0"},
           Case{Kind::Squeezed, {0, 0}, -0.5L, kPi / 2, "", " squeezed -0.0-i0.0 -0.5  90"},
           Case{Kind::NumberStates, {1, 1}, 0, 0, "", " number"},
           Case{Kind::None, {}, 0, 0, "", "   0 "},
           Case{200, {}, 0, 0, "", " 200 "},
           Case{Kind::CoefficientFile, {}, 0, 0, "Test", " Test"},
           Case{Kind::CoefficientFile, {}, 0, 0, std::string(40, 'x'), nullptr},
       }) {
    CatalogEntry entry;
    entry.kind = c.kind;
    entry.alpha = c.alpha;
    entry.squeezeDegree = c.s;
    entry.squeezeAngle = c.theta;
    entry.title = c.title;
    // A null text marks the case of the overlong title: 40 characters are cut to 30 after the
    // leading blank.
    const std::string expected = c.text ? c.text : " " + std::string(30, 'x');
    EXPECT_EQ(CatalogDescription(entry), expected) << int{c.kind};
  }
}

}  // namespace

}  // namespace filmview
