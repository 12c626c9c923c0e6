// The drawing of ψ's phase: one frame's density filled under its curve, each column in the
// colour of arg ψ there, so that a coherent state's phase gradient and a number state's sign
// changes are seen; the colour wheel of six colours and its legend in the label margin.
#pragma once

#include <array>

#include "film/Film.hpp"  // FrameBuffer, PanelRect
#include "platform/Colour.hpp"

namespace filmview {

class Graphics;
struct WaveSamples;

/// The colour wheel: a sector of 60° around each of 0°, 60°, …, 300°, in this order.
inline constexpr std::array<Colour, 6> kPhaseWheel = {Colour::LightRed,   Colour::Yellow,
                                                      Colour::LightGreen, Colour::LightCyan,
                                                      Colour::LightBlue,  Colour::LightMagenta};

/// Returns the colour of phase arg (radians, any value): the wheel's sector around the nearest
/// multiple of 60°; a phase that is not a number has the colour of 0.
Colour PhaseColour(long double arg);

/// Draws the frame into area as the position view lies it out (sample 0 on x1, sample
/// maxPoint on x2, level 255 near y1), the density's levels filled down to the axis with the
/// colour of arg ψ at the nearest sample and outlined thin in black. With clear, area and one
/// more column and row are cleared first; without (later frames of an overlay) only the curve,
/// each segment in the colour of its sample. A wave without a state leaves the fill white.
void DrawPhaseFrame(Graphics& graphics, PanelRect area, const FrameBuffer& frame,
                    const WaveSamples& wave, bool clear);

/// Writes the wheel's legend — each colour as a box with the angle it stands for — in the label
/// margin to the left of area, below the density label.
void DrawPhaseLegend(Graphics& graphics, PanelRect area);

}  // namespace filmview
