/*
 * Paints a density curve with the wave's phase as its fill colour. PointOf turns a sample and its
 * level into a pixel, NearestSample leads back from a pixel column to a sample, and PhaseColour
 * reduces that sample's angle to one of six colours. DrawPhaseFrame either clears, fills and
 * outlines in that order, or lays just a coloured curve over what is there. The helpers divide by
 * maxPoint, so its early return at 0 has to come first.
 */
#include "display/PhaseDrawing.hpp"

#include <cmath>
#include <string>

#include "display/PanelLayout.hpp"  // the label margin WithMargin gives back
#include "film/WaveFunction.hpp"
#include "language/Language.hpp"     // Tr: the texts in the chosen language
#include "numerics/ComplexMath.hpp"  // kPi
#include "platform/Graphics.hpp"

namespace filmview {

namespace {

constexpr int kLegendTop = 22;   // below the density label, from the panel's top
constexpr int kLegendRows = 11;  // from one box to the next
constexpr int kBox = 7;          // the boxes' side, corners included

// The corners of one segment of the curve, as the position view places them.
struct CurvePoint {
  int x = 0;
  int y = 0;
};

// Level 0 lies on the axis row y2. Dividing by 256 keeps level 255 just short of the full height:
// in an area 100 rows high it rises 25500 / 256 = 99 rows.
CurvePoint PointOf(PanelRect area, const FrameBuffer& frame, int i) {
  const int width = area.x2 - area.x1;
  const int height = area.y2 - area.y1;
  return {area.x1 + width * i / frame.maxPoint, area.y2 - height * frame.levels[i] / 256};
}

// The sample nearest to column x.
int NearestSample(PanelRect area, int last, int x) {
  const int width = area.x2 - area.x1;
  // Adding width before the division rounds to the nearest sample instead of down. With width 300
  // and last 100, column offset 4 gives 1100 / 600 = 1 and offset 5 gives 1300 / 600 = 2.
  return width > 0 ? ((x - area.x1) * 2 * last + width) / (2 * width) : 0;
}

// Each column filled from the curve down to the row above the axis, in the phase's colour.
void FillUnderCurve(Graphics& graphics, PanelRect area, const FrameBuffer& frame,
                    const WaveSamples& wave) {
  const int last = frame.maxPoint;
  for (int i = 1; i <= last; ++i) {
    const CurvePoint a = PointOf(area, frame, i - 1);
    const CurvePoint b = PointOf(area, frame, i);
    for (int x = a.x; x <= b.x; ++x) {
      // Two samples on one column take the higher point, so the column is filled up to the taller
      // of them. A column shared by neighbouring segments is painted twice, with the same colour,
      // since the colour depends on x alone.
      const int y = b.x == a.x ? std::min(a.y, b.y)
                               : a.y + static_cast<int>(std::lround(static_cast<double>(b.y - a.y) *
                                                                    (x - a.x) / (b.x - a.x)));
      if (y >= area.y2) continue;
      graphics.SetFillStyle(PhaseColour(wave.Arg(NearestSample(area, last, x))));
      graphics.Bar(x, y, x, area.y2 - 1);
    }
  }
  graphics.SetFillStyle(Colour::White);
}

void DrawOutline(Graphics& graphics, PanelRect area, const FrameBuffer& frame,
                 const WaveSamples* coloured) {
  const CurvePoint start = PointOf(area, frame, 0);
  graphics.MoveTo(start.x, start.y);
  for (int i = 1; i <= frame.maxPoint; ++i) {
    // A segment takes the phase of its end sample; without a wave the caller's colour stays in
    // force.
    if (coloured != nullptr) graphics.SetColor(PhaseColour(coloured->Arg(i)));
    const CurvePoint p = PointOf(area, frame, i);
    graphics.LineTo(p.x, p.y);
  }
}

}  // namespace

Colour PhaseColour(long double arg) {
  if (std::isnan(arg)) return kPhaseWheel[0];
  const long double sectors = std::nearbyint(arg / (kPi / 3));
  // fmod keeps the sign of its argument, so negative remainders are lifted into the index range:
  // -2π/3 gives -2 and then 4, the entry for 240°.
  const long double k = std::fmod(sectors, 6.0L);
  return kPhaseWheel[static_cast<std::size_t>(k < 0 ? k + 6 : k)];
}

void DrawPhaseFrame(Graphics& graphics, PanelRect area, const FrameBuffer& frame,
                    const WaveSamples& wave, bool clear) {
  if (frame.maxPoint == 0) return;
  const ClipScope inside(graphics, {area.x1, area.y1, area.x2 + 1, area.y2 + 1});
  if (!clear) {
    graphics.SetLineStyle(LineThickness::Thick);
    graphics.SetColor(Colour::Black);
    DrawOutline(graphics, area, frame, wave.valid ? &wave : nullptr);
    return;
  }
  graphics.SetFillStyle(Colour::White);
  graphics.Bar(area.x1, area.y1, area.x2 + 1, area.y2 + 1);
  // The fill looks up phases by the frame's sample numbers, so both must have the same count;
  // otherwise the area stays white under the outline.
  if (wave.valid && wave.maxPoint == frame.maxPoint) FillUnderCurve(graphics, area, frame, wave);
  graphics.SetColor(Colour::Black);
  graphics.SetLineStyle(LineThickness::Normal);
  DrawOutline(graphics, area, frame, nullptr);
}

void DrawPhaseLegend(Graphics& graphics, PanelRect area) {
  const PanelRect panel = WithMargin(area, kDensityMargin);
  const int x = panel.x1 + 1;
  int y = area.y1 + kLegendTop;
  graphics.SetTextStyle(kLabelTextSize);
  graphics.SetColor(Colour::Black);
  graphics.OutTextXY(x, y, Tr("Phase"));
  // The first box row starts 35 pixels below area.y1, and the sixth 55 further down.
  y += kLegendRows + 2;
  for (std::size_t k = 0; k < kPhaseWheel.size(); ++k) {
    graphics.SetFillStyle(kPhaseWheel[k]);
    graphics.Bar(x, y + 1, x + kBox - 1, y + kBox);
    graphics.SetColor(Colour::Black);
    graphics.OutTextXY(x + kBox + 2, y, std::to_string(60 * k) + "\xF8");  // CP437 °
    y += kLegendRows;
  }
  graphics.SetFillStyle(Colour::White);
}

}  // namespace filmview
