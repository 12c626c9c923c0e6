/*
 * Draws two summaries of a whole film from its per-frame shape figures. The time panel plots left,
 * peak and right positions over one period through TimeX and TimeY. For the phase panel,
 * ComputePhaseFigures reduces the same figures to a pointer and an ellipse, which a PhasePlane
 * converts to pixels. Both drawing functions clear their panel before asking whether the film
 * shows it, so a panel that is switched off ends up blank.
 */
#include "display/ShapePanels.hpp"

#include <cmath>
#include <cstdint>

#include "display/PanelLayout.hpp"  // the label margin WithMargin gives back
#include "display/ScreenArithmetic.hpp"
#include "language/Language.hpp"     // Tr: the texts in the chosen language
#include "numerics/ComplexMath.hpp"  // kPi, kTwoPi
#include "platform/Graphics.hpp"

namespace filmview {

namespace {

bool ShowsTimePanel(const Film& film) {
  return ShowsPanel(film.kind, film.showTimePanel);
}

bool ShowsPhasePanel(const Film& film) {
  return ShowsPanel(film.kind, film.showPhasePanel);
}

// The left half-width of a frame's density, on the 0..255 scale.
int LeftHalfWidth(const FrameShape& shape) {
  // The bytes are promoted to int before subtracting, so a left point beyond the peak gives a
  // negative width instead of wrapping round.
  return shape.peak - shape.left;
}

// The member pointer chooses which figure is plotted, so one routine serves all three curves. It
// reads shapes 0 to maxFrame and needs at least shape 0.
void DrawShapeCurve(Graphics& graphics, const Film& film, std::uint8_t FrameShape::*figure) {
  graphics.MoveTo(TimeX(film, 0), TimeY(film, film.shapes[0].*figure));
  for (int i = 1; i <= film.maxFrame; ++i) {
    graphics.LineTo(TimeX(film, i), TimeY(film, film.shapes[i].*figure));
  }
  // The period closes on the right edge with the value of frame 0.
  graphics.LineTo(TimeX(film, film.maxFrame + 1), TimeY(film, film.shapes[0].*figure));
}

}  // namespace

std::int16_t TimeX(const Film& film, int i) {
  const PanelRect& r = film.timeRect;
  // Dividing by the frame count leaves room for the closing point and cannot divide by zero when
  // maxFrame is 0. With 50 frames and a panel from 10 to 110, frame 25 lands on 10 + 100 * 25 / 50
  // = 60.
  return static_cast<std::int16_t>(r.x1 + (r.x2 - r.x1) * i / (film.maxFrame + 1));
}

std::int16_t TimeY(const Film& film, std::uint8_t v) {
  const PanelRect& r = film.timeRect;
  // Value 128 falls half-way up, where DrawTimePanel draws its axis: with rows 0 to 100 it gives
  // 100 - 50 = 50.
  return static_cast<std::int16_t>(r.y2 - (r.y2 - r.y1) * v / 256);
}

std::int16_t PhasePlane::PhaseX(float v) const {
  if (xmax == 0) return cx;
  // Rounding limits the offset before the centre is added, so the sum cannot overflow, and the
  // second clip fits it into 16 bits. With sx 50, cx 100 and xmax 4, v = 2 gives 100 + 25 = 125.
  return ClipToInt16(cx + RoundClipped(static_cast<long double>(sx) * v / xmax));
}

std::int16_t PhasePlane::PhaseY(float v) const {
  if (xmax == 0) return cy;
  return ClipToInt16(cy - RoundClipped(static_cast<long double>(sy) * v / xmax));
}

PhasePlane MakePhasePlane(const Film& film) {
  const PanelRect& r = film.phaseRect;
  PhasePlane plane;
  // Halving as a float keeps the half pixel of an odd width, while the centre must be a whole
  // pixel and is cut down.
  plane.sx = static_cast<float>(r.x2 - r.x1) / 2;
  plane.sy = static_cast<float>(r.y2 - r.y1) / 2;
  plane.cx = static_cast<std::int16_t>((r.x1 + r.x2) / 2);
  plane.cy = static_cast<std::int16_t>((r.y1 + r.y2) / 2);
  plane.xmax = film.xmax;
  return plane;
}

PhaseFigures ComputePhaseFigures(const Film& film) {
  const int frames = film.maxFrame + 1;
  const int k1 = film.extremePeakFrame % frames;
  const int k2 = film.extremeWidthFrame % frames;
  PhaseFigures f;
  // Peak 127 counts as the centre: 254 gives +xmax and 0 gives -xmax. A negative amp turns the
  // pointer to the side opposite ang.
  f.amp = ToSingle(static_cast<long double>(film.shapes[k1].peak - 127) / 127 * film.xmax);
  f.ang = ToSingle(static_cast<long double>(k1) / frames * 2 * kPi);
  f.px = ToSingle(std::cos(static_cast<long double>(f.ang)) * f.amp);
  f.py = ToSingle(std::sin(static_cast<long double>(f.ang)) * f.amp);
  f.a = ToSingle(static_cast<long double>(LeftHalfWidth(film.shapes[k2])) * film.xmax / 128);
  // With 40 frames and k2 = 35, j becomes 45 and wraps to 5. One subtraction is enough because k2
  // is already below the frame count. Below four frames the quarter is 0, so j equals k2 and both
  // semi-axes are the same.
  int j = k2 + frames / 4;  // a quarter period later, round the ring
  if (j > film.maxFrame) j -= frames;
  f.j = static_cast<std::uint8_t>(j);
  f.b = ToSingle(static_cast<long double>(LeftHalfWidth(film.shapes[f.j])) * film.xmax / 128);
  // The turn is negative when the widest frame comes after the peak's extreme: k1 = 10 and k2 = 35
  // of 40 frames give -5π/4.
  f.phi = ToSingle(static_cast<long double>(k1 - k2) / frames * 2 * kPi);
  return f;
}

// Each point (a cos t, b sin t) is first turned by phi and then shifted by (px, py). With phi = 0
// the curve starts at (px + a, py); with phi = π/2 it starts at (px, py + a), straight above the
// centre.
void DrawPhaseEllipse(Graphics& graphics, const PhasePlane& plane, float px, float py, float phi,
                      float a, float b) {
  const long double cosPhi = std::cos(static_cast<long double>(phi));
  const long double sinPhi = std::sin(static_cast<long double>(phi));
  const auto pointX = [&](long double t) {
    const long double u = std::cos(t) * a;
    const long double w = std::sin(t) * b;
    return plane.PhaseX(ToSingle(cosPhi * u + px - sinPhi * w));
  };
  const auto pointY = [&](long double t) {
    const long double u = std::cos(t) * a;
    const long double w = std::sin(t) * b;
    return plane.PhaseY(ToSingle(sinPhi * u + py + cosPhi * w));
  };
  // Steps of 0.1 up to just past 2π: 64 segments, the first of length zero, the last ones
  // closing the curve on itself.
  constexpr long double kEnd = kTwoPi + 0.1L;
  long double t = 0;
  graphics.MoveTo(pointX(t), pointY(t));
  while (t < kEnd) {
    graphics.LineTo(pointX(t), pointY(t));
    t = t + 0.1L;
  }
}

void DrawTimePanel(Graphics& graphics, const Film& film) {
  const PanelRect& r = film.timeRect;
  const PanelRect panel = WithMargin(r, kTimeMargin);
  graphics.SetColor(Colour::White);
  graphics.Bar(panel.x1, panel.y1, panel.x2, panel.y2 + 1);  // thick curves at 0 reach y2 + 1
  if (!ShowsTimePanel(film)) return;

  graphics.SetColor(Colour::Black);
  graphics.SetLineStyle(LineThickness::Thick);
  // TimeY puts value 128 on about this row, so curves above it show positive positions.
  const int ym = (r.y1 + r.y2) / 2;  // position 0 of the film
  graphics.Line(r.x1, ym, r.x2, ym);
  graphics.Line(r.x1, r.y1, r.x1, r.y2);

  graphics.SetColor(Colour::Red);
  DrawShapeCurve(graphics, film, &FrameShape::left);
  graphics.SetColor(Colour::Green);
  DrawShapeCurve(graphics, film, &FrameShape::peak);
  graphics.SetColor(Colour::Red);
  DrawShapeCurve(graphics, film, &FrameShape::right);

  // The labels come last: "Φ" stands where the curves close the period, and curves drawn over
  // it would break it up.
  graphics.SetColor(Colour::Black);
  graphics.SetTextStyle(kLabelTextSize);
  graphics.OutTextXY(panel.x1 + 1, r.y1, Tr("E"));
  graphics.OutTextXY(r.x2 - 10, ym, "\xE8");  // Φ
  graphics.SetColor(Colour::Red);
}

void DrawPhasePanel(Graphics& graphics, const Film& film) {
  const PanelRect& r = film.phaseRect;
  const PhasePlane plane = MakePhasePlane(film);
  graphics.SetColor(Colour::White);
  graphics.Bar(r.x1 - 1, r.y1, r.x2, r.y2);
  if (!ShowsPhasePanel(film)) return;

  graphics.SetColor(Colour::Black);
  graphics.SetLineStyle(LineThickness::Thick);
  const float width = ToSingle(film.xmax);
  graphics.Line(plane.PhaseX(-width), plane.PhaseY(0), plane.PhaseX(width), plane.PhaseY(0));
  graphics.Line(plane.PhaseX(0), plane.PhaseY(-width), plane.PhaseX(0), plane.PhaseY(width));

  const PhaseFigures f = ComputePhaseFigures(film);
  graphics.SetColor(Colour::Green);
  // The pointer runs from the origin to (px, py), the same point the ellipse is centred on.
  graphics.Line(plane.PhaseX(0), plane.PhaseY(0), plane.PhaseX(f.px), plane.PhaseY(f.py));
  graphics.SetColor(Colour::Red);
  DrawPhaseEllipse(graphics, plane, f.px, f.py, f.phi, f.a, f.b);
}

}  // namespace filmview
