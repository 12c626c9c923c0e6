// The title line across the top of the player's screen, naming the film's state with its
// parameters and the mean and variance of the excitation number, and the axes with their
// labels around the density panel.
#pragma once

#include <string_view>

#include "film/Film.hpp"

namespace filmview {

class Graphics;

/// Clears the title line and writes the state text and the statistics; for a number-state film
/// the statistics first become those of the eigenstate of the current frame (mean n, variance 0).
void DrawTitleLine(Graphics& graphics, Film& film);

/// The title line of a film while it is computed: the state text alone, as the statistics still
/// describe the film before it and the new ones are known only when the computation ends.
void DrawComputingTitleLine(Graphics& graphics, Film& film);

/// Clears the density panel with its label margins and draws the position and density axes, the
/// centre tick and the labels; the caller draws a frame into the panel afterwards.
void DrawDensityAxes(Graphics& graphics, const Film& film);

/// The same axes with other labels (CP437) on the density and the position axis.
void DrawDensityAxes(Graphics& graphics, const Film& film, std::string_view densityLabel,
                     std::string_view positionLabel);

/// The same axes around a density area r of another screen (the builder's), r being the area
/// without the player's density margin.
void DrawDensityAxes(Graphics& graphics, PanelRect r, std::string_view densityLabel,
                     std::string_view positionLabel);

}  // namespace filmview
