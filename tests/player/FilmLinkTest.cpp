/*
 * Compares the text FilmLinkLines makes from a state record with the exact lines expected for its
 * kind. A table covers the computed kinds, and a second test covers coefficient films, whose title
 * and coefficients travel in the text itself.
 */
#include "player/FilmLink.hpp"

#include <gtest/gtest.h>

#include <string>

namespace filmview {
namespace {

struct Record : StateRecord {
  Record() : StateRecord(6.0L, 59, 15, 127) {}
};

Record Squeezed() {
  Record film;
  film.kind = Kind::Squeezed;
  film.alpha = {1.5L, -0.25L};
  film.squeezeDegree = 0.5L;
  // The record holds radians, the lines carry degrees: π/6 comes out as theta=30.
  film.squeezeAngle = 3.14159265358979323846L / 6;  // 30°
  return film;
}

TEST(FilmLink, EachKindCarriesWhatItIsComputedFrom) {
  Record coherent;
  coherent.kind = Kind::Coherent;
  coherent.alpha = {2, 0};
  coherent.maxFrame = 31;
  Record number;
  number.kind = Kind::NumberStates;
  number.xmax = 7.5L;
  number.maxCoefficient = 20;
  // The kind stays as constructed, and such a record must give an empty text.
  Record none;
  const struct {
    const char* name;
    Record film;
    std::string lines;
  } cases[] = {
      {"squeezed", Squeezed(),
       "kind=squeezed\nre=1.5\nim=-0.25\ns=0.5\ntheta=30\nxmax=6\nframes=15\npoints=127\nN=59\n"},
      {"coherent", coherent, "kind=coherent\nre=2\nim=0\nxmax=6\nframes=31\npoints=127\nN=59\n"},
      {"number states", number, "kind=number\nxmax=7.5\nframes=15\npoints=127\nN=20\n"},
      {"no state", none, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FilmLinkLines(c.film), c.lines) << c.name;
}

TEST(FilmLink, CoefficientFilmCarriesTitleAndCoefficientsInNineDigits) {
  Record film;
  film.kind = Kind::CoefficientFile;
  film.title = "Zust\x84nde";  // CP437 ä
  film.showPhasePanel = true;
  // This is the highest index, so coefficients 0 to 2 are written; a zero imaginary part is left
  // out.
  film.maxCoefficient = 2;
  film.coefficients[0] = {0.1234567891234L, 0};
  film.coefficients[1] = {0, -1};
  film.coefficients[2] = {1e-12L, 2};
  EXPECT_EQ(
      FilmLinkLines(film),
      "kind=coefficients\ntitle=Zust\xC3\xA4nde\nxmax=6\nframes=15\npoints=127\ntime=0\nphase=1\n"
      "c=0.123456789;0,-1;1e-12,2\n");
}

}  // namespace
}  // namespace filmview
