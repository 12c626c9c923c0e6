// The trace panel, drawn in the time panel's rectangle instead of it: ⟨x⟩(t) and ⟨p⟩(t) over one
// period, Δx·Δp(t) against the line at ½, a cursor at the shown frame, and the shown frame's
// time as a share of the period with its number.
#pragma once

#include <string>

#include "film/Film.hpp"
#include "platform/Colour.hpp"

namespace filmview {

class Graphics;

inline constexpr Colour kTraceXColour = Colour::Green;          // ⟨x⟩, as the peak's curve
inline constexpr Colour kTracePColour = Colour::Blue;           // ⟨p⟩
inline constexpr Colour kTraceProductColour = Colour::Magenta;  // Δx·Δp

/// The line over the traces: "t = 0.25 T" for frame 4 of 16.
std::string TraceTimeText(const StateRecord& film, int frame);
/// The frame's number beside it: "Bild 4".
std::string TraceFrameText(int frame);

/// The message-strip line (CP437) for a film without time (number states), which has no traces.
std::string NoTracesMessage();

/// Where the trace panel draws inside the time panel's rectangle.
struct TraceLayout {
  PanelRect plot;     // the curves: t = 0 on x1, one period on x2
  int timeAxis = 0;   // the row of ⟨x⟩ = ⟨p⟩ = 0; ±xmax reach the plot's top and bottom
  int legendRow = 0;  // the row of the curves' names
};
TraceLayout MakeTraceLayout(PanelRect timeRect);

/// Clears the time panel's area as the time panel does and, for a film with time whose moments
/// exist, draws the traces of its state over one period with the cursor at frame 0..F. The
/// curves are evaluated at every column, so they are smooth however few frames the film has.
void DrawTracePanel(Graphics& graphics, PanelRect timeRect, const StateRecord& film, int frame);

}  // namespace filmview
