// What measurement adds to the panels: the histograms of relative frequencies with their number
// of preparations — beside the spectrum bars for the energy, over the density curve for position
// and momentum —, the latest outcome marked on the coefficient panel or by a tick above the
// density axis, and the title line that names an outcome while the collapsed state is shown.
// Each draws over what its panel has drawn and clears nothing else.
#pragma once

#include <cstdint>
#include <string>

#include "film/Film.hpp"
#include "measurement/Measurements.hpp"
#include "platform/Colour.hpp"

namespace filmview {

class Graphics;

inline constexpr Colour kHistogramColour = Colour::Magenta;  // both histograms and their counts
inline constexpr Colour kOutcomeColour = Colour::Brown;      // the latest outcome's marks
inline constexpr int kHistogramBinColumns = 5;               // screen columns a position bin spans

/// Draws the energy histogram over the coefficient panel on the scale of its bars: for each n
/// found, a thin line beside the blue bar up to the frequency, capped across the bar, so that
/// the cap meets the bar's top when frequency and |c_n|² agree; and the number of preparations.
void DrawEnergyHistogram(Graphics& graphics, const Film& film, const EnergyHistogram& histogram);

/// Marks the outcome n on the coefficient panel: a pointer above the top of bar n.
void DrawEnergyOutcome(Graphics& graphics, const Film& film, int n);

/// Draws the histogram of grid outcomes over the curve of frame drawn in rect (as Draw draws
/// it), as the outline of bins kHistogramBinColumns wide, scaled so that a bin's height meets the
/// curve where frequency and density agree; and the number of preparations.
void DrawGridHistogram(Graphics& graphics, PanelRect rect, const FrameBuffer& frame,
                       const GridHistogram& histogram);

/// Marks a grid outcome (fraction 0..1 of rect's width) by a pin standing on the density axis
/// below rect.
void DrawGridOutcome(Graphics& graphics, PanelRect rect, double fraction);

/// The number of preparations as the histograms write it: "Messungen: 100".
std::string PreparationsText(std::uint64_t preparations);

/// The title line's text naming an outcome: "Energie gemessen: n=3", "Ort gemessen: x=-1.25".
std::string OutcomeText(const Outcome& outcome);

/// Clears the title line (rect) and writes OutcomeText in it.
void DrawOutcomeTitle(Graphics& graphics, PanelRect rect, const Outcome& outcome);

/// Draws the collapsed state of an energy outcome into rect (the density curve's rectangle),
/// clearing it first: |φ_n|² on the film's grid, as EigenstateFrame gives it.
void DrawCollapsedState(Graphics& graphics, PanelRect rect, const StateRecord& film, int n);

}  // namespace filmview
