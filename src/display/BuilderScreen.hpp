// The builder screen as a picture: the title line with the state's figures, its density at the
// time shown, the phasor clocks of the page shown (the chosen one and the held one marked) and
// a footer naming the page and the chosen level's value.
#pragma once

#include <string>
#include <vector>

#include "display/BuilderLayout.hpp"  // PicturePoint

namespace filmview {

class Graphics;
class StateBuilder;

/// Draws the whole builder screen on the active page; the messages of the last command (CP437)
/// on a strip in place of the footer.
void DrawBuilderScreen(Graphics& graphics, const StateBuilder& builder,
                       const std::vector<std::string>& messages = {});

/// Draws the clocks of the page shown, each cell cleared first: what changes when a hand moves,
/// besides the density and the figures.
void DrawBuilderClocks(Graphics& graphics, const StateBuilder& builder);

/// Draws the title line, the density and the footer: what a moved hand changes besides its clock.
void DrawBuilderState(Graphics& graphics, const StateBuilder& builder);

/// The figures of the title line: "Norm=1.00 <N>=1.5 Var(N)=0.3", CP437.
std::string BuilderFiguresText(const StateBuilder& builder);

/// The footer's text: the page and the chosen level with its length and phase, CP437.
std::string BuilderFooterText(const StateBuilder& builder);

/// The tip of a hand of length |c| ≤ 1 and angle arg c on the clock centred at centre.
PicturePoint HandTip(PicturePoint centre, long double re, long double im);

}  // namespace filmview
