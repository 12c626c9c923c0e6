// What the views computed from a film's coefficients share: the line of figures ⟨x⟩, ⟨p⟩, Δx,
// Δp over the top of the density panel, where a value falls across a panel, and the key that
// says when a view must compute again.
#pragma once

#include <array>
#include <string>

#include "display/PanelLayout.hpp"  // kFiguresHeight, BelowFigures
#include "film/Film.hpp"
#include "film/Moments.hpp"

namespace filmview {

class Graphics;

/// The line of figures: "<x>= 1.41 <p>= 1.41 δx=0.71 δp=0.71 δx·δp=0.50".
std::string MomentsText(const Moments& moments);

/// Clears the line of figures over the top of the film's density panel and writes it there.
void DrawFigures(Graphics& graphics, const Film& film, const Moments& moments);

/// The column of value v of [−xmax, xmax] across width pixels from left; false when off.
bool ColumnOf(long double v, long double xmax, int left, int width, int& column);

/// What a computed view depends on: the film's state as far as the computation reads it, and
/// for views computed frame by frame the frame (−1 for all frames at once).
struct FilmKey {
  StateKind kind = Kind::None;
  int n = -1, frames = -1, points = -1, frame = -1;
  long double xmax = 0;
  std::array<Complex, kMaxCoefficientIndex + 1> c{};

  static FilmKey Of(const Film& film, int frame);
  bool operator==(const FilmKey& o) const;
};

}  // namespace filmview
