// The screen areas that the film and the catalog keep: plain rectangles, handed to them at
// start-up by the display's layout, which alone knows where each panel lies.
#pragma once

#include <cstdint>

namespace filmview {

/// A screen rectangle, corners included.
struct PanelRect {
  std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  constexpr bool operator==(const PanelRect&) const = default;
};

/// The five areas a film draws into, as the film keeps them: the density, coefficient and time
/// panels without their label margins, the phase-space panel and the title line whole.
struct FilmPanels {
  PanelRect density, coefficient, time, phase, title;
};

/// Where the catalog panel lies and how many entry rows it shows.
struct CatalogPage {
  PanelRect rect;
  std::uint8_t rowsPerPage = 0;
};

}  // namespace filmview
