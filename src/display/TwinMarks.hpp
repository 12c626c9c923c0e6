// The classical twin on the screen: a marker below the position (or momentum) axis at the
// classical particle's place, and a dot at (⟨x⟩, ⟨p⟩) over the phase plane, both in a colour and
// shape that nothing else drawn there has.
#pragma once

#include "film/Film.hpp"    // PanelRect
#include "film/Traces.hpp"  // PhasePoint
#include "platform/Colour.hpp"
#include "platform/Graphics.hpp"  // ClipBox

namespace filmview {

struct PhasePlane;

inline constexpr Colour kTwinColour = Colour::Brown;  // used by nothing else on the screen

/// Returns the column of value v of [−xmax, xmax] across area, −xmax on x1 and xmax on x2 as
/// the density's samples lie; false when v lies outside or is not finite.
bool TwinColumn(PanelRect area, long double xmax, long double v, int& column);

/// Draws the marker of the twin at value v (x_cl, or p_cl in the momentum view) below the axis
/// under area: a filled triangle pointing up at the axis, between the axis and the labels'
/// baseline. Nothing for a value outside [−xmax, xmax]. The caller clears the marker's place
/// by redrawing the axes before the twin moves.
void DrawTwinMarker(Graphics& graphics, PanelRect area, long double xmax, long double v);

/// Draws the twin's dot at (x, p) of the phase plane, a filled disc with a black rim, held
/// inside box (the phase panel, or the Wigner map); nothing for an invalid point.
void DrawTwinDot(Graphics& graphics, const PhasePlane& plane, ClipBox box, PhasePoint point);

}  // namespace filmview
