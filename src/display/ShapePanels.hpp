// The time and phase-space panels: two summaries of the whole film drawn from its per-frame
// shape figures — where peak and half-height points lie over one period, and a pointer with an
// ellipse sketching the state in the phase plane.
#pragma once

#include <cstdint>

#include "film/Film.hpp"

namespace filmview {

class Graphics;

/// Returns the x coordinate of frame i in the time panel; frame F + 1 lies on the right edge.
std::int16_t TimeX(const Film& film, int i);
/// Returns the y coordinate of position v (0..255 scale) in the time panel; 0 lies on y2.
std::int16_t TimeY(const Film& film, std::uint8_t v);

/// The scale of the phase plane: ±xmax reaches the panel's edges in both directions.
struct PhasePlane {
  float sx = 0;         // half the panel's width
  float sy = 0;         // half the panel's height
  std::int16_t cx = 0;  // the origin on the screen
  std::int16_t cy = 0;
  long double xmax = 0;  // half-width of the film's position range

  /// Returns the x coordinate of plane value v; a film without width maps everything to cx,
  /// and values that are not finite or lie far off are clipped.
  std::int16_t PhaseX(float v) const;
  /// Returns the y coordinate of plane value v, growing upwards; clipped like PhaseX.
  std::int16_t PhaseY(float v) const;
};

/// Returns the phase plane of the film's phase-space panel.
PhasePlane MakePhasePlane(const Film& film);

/// What the phase-space panel shows: the pointer's tip and the ellipse around it.
struct PhaseFigures {
  float amp = 0;  // signed largest displacement of the peak from the centre
  float ang = 0;  // phase of the frame where that displacement occurs
  float px = 0;   // the pointer's tip
  float py = 0;
  float a = 0;         // semi-axis: left half-width at the widest frame
  std::uint8_t j = 0;  // the frame a quarter period after the widest one
  float b = 0;         // semi-axis: left half-width at frame j
  float phi = 0;       // the ellipse's turn, the phase between the two extreme frames
};

/// Returns the figures of the film's phase-space panel; extreme-frame indices beyond the film's
/// last frame (possible only in a damaged film file) are taken modulo the frame count.
PhaseFigures ComputePhaseFigures(const Film& film);

/// Draws the ellipse with semi-axes a and b, turned by phi and centred on (px, py), as 64
/// segments from the current colour and line style.
void DrawPhaseEllipse(Graphics& graphics, const PhasePlane& plane, float px, float py, float phi,
                      float a, float b);

/// Clears the time panel and, for coherent and squeezed films and coefficient-file films that
/// ask for it, draws its axes, labels and the three curves of left, peak and right positions.
void DrawTimePanel(Graphics& graphics, const Film& film);

/// Clears the phase-space panel and, for coherent and squeezed films and coefficient-file films
/// that ask for it, draws the axes, the pointer and the ellipse.
void DrawPhasePanel(Graphics& graphics, const Film& film);

}  // namespace filmview
