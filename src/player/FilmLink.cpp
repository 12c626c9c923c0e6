#include "player/FilmLink.hpp"

#include <cstdio>
#include <string_view>

#include "player/dialog/DialogInput.hpp"  // AngleInDegrees: the angle as the dialog asks for it
#include "text/CodePage.hpp"              // Cp437ToShownUtf8: the title as the screen shows it

namespace filmview {

namespace {

// Nine significant digits: a float's worth, so that a link of 81 coefficients stays short and
// its film looks as the original does.
std::string Number(long double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9Lg", value);
  return text;
}

std::string Line(std::string_view key, const std::string& value) {
  return std::string(key) + '=' + value + '\n';
}

std::string Dimensions(const StateRecord& film) {
  return Line("xmax", Number(film.xmax)) + Line("frames", std::to_string(film.maxFrame)) +
         Line("points", std::to_string(film.maxPoint));
}

std::string Coefficients(const StateRecord& film) {
  std::string text;
  for (int n = 0; n <= film.maxCoefficient; ++n) {
    const Complex& c = film.coefficients[n];
    if (n > 0) text += ';';
    text += Number(c.re);
    if (c.im != 0) text += ',' + Number(c.im);
  }
  return text;
}

}  // namespace

std::string FilmLinkLines(const StateRecord& film) {
  const std::string coefficientCount = Line("N", std::to_string(film.maxCoefficient));
  const std::string alpha = Line("re", Number(film.alpha.re)) + Line("im", Number(film.alpha.im));
  switch (film.kind) {
    case Kind::Coherent:
      return Line("kind", "coherent") + alpha + Dimensions(film) + coefficientCount;
    case Kind::Squeezed:
      return Line("kind", "squeezed") + alpha + Line("s", Number(film.squeezeDegree)) +
             Line("theta", std::to_string(AngleInDegrees(film.squeezeAngle))) + Dimensions(film) +
             coefficientCount;
    case Kind::NumberStates:
      return Line("kind", "number") + Dimensions(film) + coefficientCount;
    case Kind::CoefficientFile:
      return Line("kind", "coefficients") + Line("title", Cp437ToShownUtf8(film.title)) +
             Dimensions(film) + Line("time", film.showTimePanel ? "1" : "0") +
             Line("phase", film.showPhasePanel ? "1" : "0") + Line("c", Coefficients(film));
    default:
      return {};
  }
}

}  // namespace filmview
