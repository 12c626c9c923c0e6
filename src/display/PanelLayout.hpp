// The player's screen layout, its one home: the rectangles of its six panels, the label
// margins that three of them keep beside their figures, the rows of the catalog panel and the
// column of the title line's statistics. The film and the catalog are handed their areas from
// here at start-up; every panel draws where these numbers say.
#pragma once

#include <cstdint>

#include "film/PanelRect.hpp"  // PanelRect, FilmPanels, CatalogPage

namespace filmview {

/// The room a panel keeps for its labels to the left of and below the area its figure fills.
struct PanelMargin {
  std::int16_t left = 0;
  std::int16_t bottom = 0;
};

inline constexpr PanelRect kTitleRect{0, 0, 639, 20};
inline constexpr PanelRect kDensityRect{0, 25, 450, 245};
inline constexpr PanelRect kCoefficientRect{0, 255, 450, 349};
inline constexpr PanelRect kTimeRect{460, 20, 639, 145};
inline constexpr PanelRect kPhaseRect{470, 150, 639, 280};
inline constexpr PanelRect kCatalogRect{470, 280, 639, 349};

inline constexpr PanelMargin kDensityMargin{35, 15};     // "p(E)" on the left, the x axis below
inline constexpr PanelMargin kCoefficientMargin{40, 0};  // "|c|²", "Re(c)", "Im(c)" on the left
inline constexpr PanelMargin kTimeMargin{10, 0};         // "E" on the left

/// Returns the area of rect that its figure fills: rect without the margin.
constexpr PanelRect Inside(PanelRect rect, PanelMargin margin) {
  rect.x1 = static_cast<std::int16_t>(rect.x1 + margin.left);
  rect.y2 = static_cast<std::int16_t>(rect.y2 - margin.bottom);
  return rect;
}

/// Returns the whole panel around a figure's area, margin included: what the panel clears.
constexpr PanelRect WithMargin(PanelRect area, PanelMargin margin) {
  area.x1 = static_cast<std::int16_t>(area.x1 - margin.left);
  area.y2 = static_cast<std::int16_t>(area.y2 + margin.bottom);
  return area;
}

/// The film's areas: curves and bars start beside their labels, while each panel still clears
/// its whole rectangle (WithMargin gives it back).
inline constexpr FilmPanels kFilmPanels{Inside(kDensityRect, kDensityMargin),
                                        Inside(kCoefficientRect, kCoefficientMargin),
                                        Inside(kTimeRect, kTimeMargin), kPhaseRect, kTitleRect};

// The views computed from a film's coefficients write a line of figures over the top of the
// density area, this high, and draw below it.
inline constexpr int kFiguresHeight = 12;

/// The part of a film's density area below the line of figures.
constexpr PanelRect BelowFigures(PanelRect density) {
  density.y1 = static_cast<std::int16_t>(density.y1 + kFiguresHeight);
  return density;
}

// The catalog panel: a header row at its top, then one row per entry, each this high.
inline constexpr int kCatalogRowHeight = 10;

/// The entry rows a catalog panel of rect shows below its header: its height in whole rows,
/// counted in 16 bits and kept in 8.
constexpr std::uint8_t CatalogRowsPerPage(PanelRect rect) {
  return static_cast<std::uint8_t>(static_cast<std::uint16_t>(rect.y2 - rect.y1) /
                                   kCatalogRowHeight);
}

/// The top of entry row (0 for the first below the header) of a catalog panel of rect.
constexpr int CatalogRowTop(PanelRect rect, int row) {
  return rect.y1 + (row + 1) * kCatalogRowHeight;
}

/// The entry row at height y of a catalog panel of rect, each row reaching down to the next;
/// −1 on the header and above.
constexpr int CatalogRowAtHeight(PanelRect rect, int y) {
  return y < CatalogRowTop(rect, 0) ? -1 : (y - rect.y1) / kCatalogRowHeight - 1;
}

inline constexpr CatalogPage kCatalogPage{kCatalogRect, CatalogRowsPerPage(kCatalogRect)};

// The title line: the state on the left, ⟨N⟩ and Var(N) from this column on, and between them
// a view's word, right-aligned this far before the statistics.
inline constexpr int kStatisticsColumn = 460;  // from the title line's left edge
inline constexpr int kTitleWordGap = 5;

/// Where the statistics of a title line in rect begin.
constexpr int StatisticsLeft(PanelRect rect) {
  return rect.x1 + kStatisticsColumn;
}

/// The right edge of a view's word in a title line in rect.
constexpr int TitleWordRight(PanelRect rect) {
  return StatisticsLeft(rect) - kTitleWordGap;
}

}  // namespace filmview
