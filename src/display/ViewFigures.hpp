// What the views computed from a film's coefficients share: the line of figures ⟨x⟩, ⟨p⟩, Δx,
// Δp over the top of the density panel, and where a value falls across a panel.
#pragma once

#include <array>
#include <string>

#include "display/PanelLayout.hpp"  // kFiguresHeight, BelowFigures
#include "film/Film.hpp"
#include "film/FilmKey.hpp"  // FilmKey: when a view computes again
#include "film/Moments.hpp"

namespace filmview {

class Graphics;

/// The line of figures: "<x>= 1.41 <p>= 1.41 δx=0.71 δp=0.71 δx·δp=0.50".
std::string MomentsText(const Moments& moments);

/// Clears the line of figures over the top of the film's density panel and writes it there.
void DrawFigures(Graphics& graphics, const Film& film, const Moments& moments);

/// The column of value v of [−xmax, xmax] across width pixels from left; false when off.
bool ColumnOf(long double v, long double xmax, int left, int width, int& column);

}  // namespace filmview
