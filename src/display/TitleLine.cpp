/*
 * Paints the title line and the axes around a density area. Both title functions go through
 * DrawTitle, which also stores the mean and variance of a number-state film, so they need a film
 * they can change. The axis overloads pass down to the one that takes a rectangle. That one clears
 * the whole panel, so a frame has to be drawn after it.
 */
#include "display/TitleLine.hpp"

#include <string>

#include "display/PanelLayout.hpp"  // StatisticsLeft, the density panel's margin
#include "display/PanelText.hpp"
#include "language/Language.hpp"  // Tr: the texts in the chosen language
#include "platform/Graphics.hpp"

namespace filmview {

namespace {

void DrawTitle(Graphics& graphics, Film& film, bool withStatistics) {
  const PanelRect& r = film.titleRect;
  graphics.SetColor(Colour::White);
  graphics.Bar(r.x1, r.y1, r.x2, r.y2);
  graphics.SetTextStyle(kTitleTextSize);
  graphics.SetColor(Colour::Black);
  const std::string state = TitleStateText(film);
  if (film.kind == Kind::NumberStates) {
    // Frame i of a number-state film shows eigenstate n = i: mean i, variance 0.
    film.varN = 0;
    // Stored even when the statistics are not written, so either title call leaves them in the
    // film; frame 3 gives mean 3.
    film.meanN = film.currentFrame;
  }
  graphics.OutTextXY(r.x1, r.y1, state);
  if (withStatistics)
    graphics.OutTextXY(StatisticsLeft(r), r.y1, StatisticsText(film.meanN, film.varN));
}

}  // namespace

void DrawTitleLine(Graphics& graphics, Film& film) {
  DrawTitle(graphics, film, /*withStatistics=*/true);
}

void DrawComputingTitleLine(Graphics& graphics, Film& film) {
  DrawTitle(graphics, film, /*withStatistics=*/false);
}

void DrawDensityAxes(Graphics& graphics, const Film& film) {
  DrawDensityAxes(graphics, film, Tr("p(E)"), Tr("E"));
}

void DrawDensityAxes(Graphics& graphics, const Film& film, std::string_view densityLabel,
                     std::string_view positionLabel) {
  DrawDensityAxes(graphics, film.densityRect, densityLabel, positionLabel);
}

void DrawDensityAxes(Graphics& graphics, PanelRect r, std::string_view densityLabel,
                     std::string_view positionLabel) {
  // The margin is cleared with the area, which removes old labels too. The axes then lie 2 columns
  // left of r and 3 rows below it, outside the area itself.
  const PanelRect panel = WithMargin(r, kDensityMargin);
  const int xm = (r.x1 + r.x2) / 2;  // x = 0 of the film
  graphics.SetColor(Colour::White);
  graphics.Bar(panel.x1, panel.y1, panel.x2, panel.y2);
  graphics.SetColor(Colour::Black);
  graphics.SetLineStyle(LineThickness::Thick);
  graphics.Line(r.x1 - 2, r.y2 + 3, r.x2, r.y2 + 3);
  graphics.Line(r.x1 - 2, r.y1, r.x1 - 2, r.y2 + 3);
  graphics.Line(xm, r.y2 + 3, xm, panel.y2);
  graphics.SetTextStyle(kLabelTextSize);
  graphics.OutTextXY(panel.x1 + 1, r.y1 + 5, densityLabel);
  graphics.OutTextXY(r.x2 - 20, r.y2 + 5, positionLabel);
  graphics.OutTextXY(xm + 5, r.y2 + 3, "0");
}

}  // namespace filmview
