#include "display/TwinMarks.hpp"

#include <cmath>

#include "display/ScreenArithmetic.hpp"  // RoundClipped, ToSingle
#include "display/ShapePanels.hpp"       // PhasePlane

namespace filmview {

namespace {

constexpr int kMarkerTop = 6;     // the triangle's tip below area.y2, clear of the thick axis
constexpr int kMarkerHeight = 6;  // rows below the tip; the base is 2·height + 1 wide
constexpr int kDotRadius = 3;

}  // namespace

bool TwinColumn(PanelRect area, long double xmax, long double v, int& column) {
  if (!(xmax > 0) || !std::isfinite(xmax) || !std::isfinite(v) || std::fabs(v) > xmax) return false;
  column = area.x1 + RoundClipped((v + xmax) / (2 * xmax) * (area.x2 - area.x1));
  return true;
}

void DrawTwinMarker(Graphics& graphics, PanelRect area, long double xmax, long double v) {
  int column = 0;
  if (!TwinColumn(area, xmax, v, column)) return;
  const int tip = area.y2 + kMarkerTop;
  graphics.SetFillStyle(kTwinColour);
  for (int k = 0; k < kMarkerHeight; ++k) graphics.Bar(column - k, tip + k, column + k, tip + k);
  graphics.SetFillStyle(Colour::White);
}

void DrawTwinDot(Graphics& graphics, const PhasePlane& plane, ClipBox box, PhasePoint point) {
  if (!point.valid) return;
  const int x = plane.PhaseX(ToSingle(point.x));
  const int y = plane.PhaseY(ToSingle(point.p));
  const ClipScope inside(graphics, box);
  // A disc of rows, its rim in black around a filled centre.
  for (int dy = -kDotRadius; dy <= kDotRadius; ++dy) {
    const int half = static_cast<int>(std::sqrt(kDotRadius * kDotRadius - dy * dy + 0.5));
    graphics.SetFillStyle(Colour::Black);
    graphics.Bar(x - half, y + dy, x + half, y + dy);
    if (std::abs(dy) < kDotRadius && half > 0) {
      graphics.SetFillStyle(kTwinColour);
      graphics.Bar(x - half + 1, y + dy, x + half - 1, y + dy);
    }
  }
  graphics.SetFillStyle(Colour::White);
}

}  // namespace filmview
