// The drawing of ψ itself: Re ψ and Im ψ of one frame as two curves on an axis symmetric about
// 0, with ±|ψ| as a thin envelope, on the film's one scale so that the curves do not jump from
// frame to frame; and the labels that name the three curves in the panel's label margin.
#pragma once

#include "film/Film.hpp"  // PanelRect
#include "platform/Colour.hpp"

namespace filmview {

class Graphics;
struct WaveSamples;

inline constexpr Colour kRealPartColour = Colour::Green;     // as the coefficient panel's Re(c)
inline constexpr Colour kImaginaryPartColour = Colour::Red;  // as its Im(c)
inline constexpr Colour kModulusColour = Colour::LightGray;  // the envelope ±|ψ|

/// Returns the row of value v in area: +scale on y1, −scale on y2, 0 half-way; the middle row
/// for a scale that is not positive and finite.
int ReImRow(PanelRect area, long double scale, long double v);

/// Draws the frame's Re ψ and Im ψ into area, sample 0 on x1 and sample maxPoint on x2 as the
/// density curve lies, thick, over the thin envelope ±|ψ| and the zero line. With clear, area
/// and one more column and row are cleared first; without (later frames of an overlay) only
/// the two curves are drawn. A wave without a state draws the zero line only.
void DrawReImFrame(Graphics& graphics, PanelRect area, const WaveSamples& wave, long double scale,
                   bool clear);

/// Writes "Re", "Im" and "Betrag" in the colours of their curves, one under the other, in the
/// label margin to the left of area where the density panel writes "p(E)".
void DrawReImLabels(Graphics& graphics, PanelRect area);

}  // namespace filmview
