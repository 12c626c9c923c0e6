/*
 * Draws the film's coefficients as vertical bars from a common zero line. The number of bars that
 * fit is settled first; the vertical scale is then fitted to just those coefficients, and the
 * column spacing follows from the same number. Scale, columns and drawing loop must agree on it,
 * or bars would leave the panel.
 */
#include "display/CoefficientPanel.hpp"

#include <algorithm>
#include <cstdint>

#include "display/PanelLayout.hpp"  // the label margin WithMargin gives back
#include "display/ScreenArithmetic.hpp"
#include "language/Language.hpp"  // Tr: the texts in the chosen language
#include "platform/Graphics.hpp"

namespace filmview {

// Screen y grows downwards, so the value's height and the zero line's height are both subtracted
// from y2. A span of 0 would divide by zero; every value then lies on the zero line.
std::int16_t CoefficientScale::CoefficientY(long double v) const {
  const long double span = vmax - vmin;
  const std::int64_t above = span == 0 ? 0 : RoundClipped(height * v / span);
  return ClipToInt16(y2 - (above + zeroShift));
}

// Returns the highest index shown, not a count, so loops run up to and including it. A width of
// 200 gives 200 / 20 = 10 with the real and imaginary bars, otherwise 200 / 6 = 33; the other two
// limits keep the index within the film's coefficients.
std::uint8_t ShownCoefficients(const Film& film) {
  const auto width = static_cast<std::uint16_t>(film.coefficientRect.x2 - film.coefficientRect.x1);
  const int fitting = film.showReIm ? width / 20 : width / 6;
  return static_cast<std::uint8_t>(
      std::min({fitting, static_cast<int>(film.maxCoefficient), kMaxCoefficientIndex}));
}

CoefficientScale FitCoefficientScale(const Film& film) {
  CoefficientScale scale;
  scale.y2 = film.coefficientRect.y2;
  scale.height = film.coefficientRect.y2 - film.coefficientRect.y1;
  const int shown = ShownCoefficients(film);
  for (int n = 0; n <= shown; ++n) {
    const Complex& c = film.coefficients[n];
    if (film.showReIm) {
      scale.vmax = std::max({scale.vmax, c.re, c.im});
      scale.vmin = std::min({scale.vmin, c.re, c.im});
    }
    scale.vmax = std::max(scale.vmax, c.AbsSquared());
    scale.vmin = std::min(scale.vmin, c.AbsSquared());
  }
  // The span is negative here, so a negative vmin yields a positive shift. With height 100, vmax
  // 0.75 and vmin -0.25 the shift is 100 / -1 * -0.25 = 25: CoefficientY puts 0.75 at y2 - 100,
  // the top, and -0.25 at y2.
  const long double span = scale.vmin - scale.vmax;
  scale.zeroShift = span == 0 ? 0 : RoundClipped(scale.height / span * scale.vmin);
  return scale;
}

int CoefficientColumn(const Film& film, int n) {
  const PanelRect& r = film.coefficientRect;
  // Dividing by one more than the highest index leaves the last column a step of its own before
  // x2. At width 200 and index 33 it starts at 194, and its blue bar, 8 further on, stands at 202.
  const long double step = static_cast<long double>(r.x2 - r.x1) / (ShownCoefficients(film) + 1);
  return r.x1 + RoundClipped(n * step);
}

namespace {

void DrawAxesAndLabels(Graphics& graphics, const Film& film, std::int16_t y0) {
  const PanelRect& r = film.coefficientRect;
  const int labelX = WithMargin(r, kCoefficientMargin).x1 + 1;
  graphics.Line(r.x1 - 7, y0, r.x2, y0);
  graphics.Line(r.x1 - 7, r.y1, r.x1 - 7, r.y2);
  graphics.SetTextStyle(kLabelTextSize);
  // The letter goes below the axis if more than 15 pixels remain there, otherwise above it.
  graphics.OutTextXY(r.x2 - 10, r.y2 > y0 + 15 ? y0 + 2 : y0 - 15, "n");
  if (film.showReIm) {
    graphics.SetColor(Colour::Green);
    graphics.OutTextXY(labelX, r.y1 + 20, Tr("Re(c)"));
    graphics.SetColor(Colour::Red);
    graphics.OutTextXY(labelX, r.y1 + 35, Tr("Im(c)"));
  }
  graphics.SetColor(Colour::Blue);
  graphics.OutTextXY(labelX, r.y1 + 5,
                     "\xB3"
                     "c"
                     "\xB3");                         // │c│
  graphics.OutTextXY(labelX + 10, r.y1 + 2, "\xFD");  // ², raised: together |c|²
}

}  // namespace

void DrawCoefficientPanel(Graphics& graphics, const Film& film) {
  const PanelRect& r = film.coefficientRect;
  graphics.SetColor(Colour::White);
  const PanelRect panel = WithMargin(r, kCoefficientMargin);
  // The blue bar of the last coefficient can stand 2 pixels right of x2, and its thick line
  // reaches one more: the clearing takes those columns too, so that no stub of a longer
  // spectrum stays behind after "C" or another film.
  graphics.Bar(panel.x1, panel.y1, panel.x2 + kCoefficientBarReach, panel.y2);
  // Leaving only after the clearing removes the previous film's spectrum.
  if (film.kind == Kind::NumberStates) return;

  const int shown = ShownCoefficients(film);
  graphics.SetLineStyle(LineThickness::Thick);
  graphics.SetColor(Colour::Black);
  const CoefficientScale scale = FitCoefficientScale(film);
  const std::int16_t y0 = scale.CoefficientY(0);
  DrawAxesAndLabels(graphics, film, y0);

  for (int n = 0; n <= shown; ++n) {
    const Complex& c = film.coefficients[n];
    const int xn = CoefficientColumn(film, n);
    if (film.showReIm) {
      graphics.SetColor(Colour::Green);
      graphics.Line(xn, y0, xn, scale.CoefficientY(c.re));
      graphics.SetColor(Colour::Red);
      graphics.Line(xn + 4, y0, xn + 4, scale.CoefficientY(c.im));
    }
    graphics.SetColor(Colour::Blue);
    graphics.Line(xn + 8, y0, xn + 8, scale.CoefficientY(c.AbsSquared()));
  }
}

}  // namespace filmview
