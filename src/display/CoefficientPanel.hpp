// The coefficient panel: the state's spectrum over the oscillator eigenstates, a blue bar of
// |c_n|² per eigenstate and, on request, green and red bars of the real and imaginary parts,
// all on one vertical scale fitted to the values shown.
#pragma once

#include <cstdint>

#include "film/Film.hpp"

namespace filmview {

class Graphics;

/// The vertical scale of one drawing of the coefficient panel.
struct CoefficientScale {
  std::int16_t y2 = 0;         // bottom edge of the panel
  std::int32_t height = 0;     // y2 − y1
  long double vmax = 0;        // largest value shown, never below 0
  long double vmin = 0;        // smallest value shown, never above 0
  std::int32_t zeroShift = 0;  // height of the zero line above y2

  /// Returns the y coordinate of value v: vmax maps to y1 and vmin to y2, to within one pixel;
  /// when every value shown is 0 every bar has height zero and stands on y2.
  std::int16_t CoefficientY(long double v) const;
};

/// Returns the highest coefficient index the panel shows: as many as fit, at most maxCoefficient.
std::uint8_t ShownCoefficients(const Film& film);

/// Returns the scale fitted to coefficients 0..ShownCoefficients of the film.
CoefficientScale FitCoefficientScale(const Film& film);

/// Returns the column x_n the bars of coefficient n stand beside: the real part's bar on x_n,
/// the imaginary part's on x_n + 4, the blue bar of |c_n|² on x_n + 8.
int CoefficientColumn(const Film& film, int n);

/// Columns right of the panel's x2 that its thick blue bars can reach (the bar of the last
/// coefficient stands at most 2 pixels beyond x2); the panel clears them with its own area.
inline constexpr int kCoefficientBarReach = 3;

/// Clears the panel with its label margin and the reach of its bars and, unless the film holds
/// number states, draws the axes, the labels and the bars.
void DrawCoefficientPanel(Graphics& graphics, const Film& film);

}  // namespace filmview
