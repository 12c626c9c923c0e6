// The player's screen layout: the rectangles of its six panels as start-up hands them to the
// film and the catalog, and the label margins that the film takes off three of them, so that
// curves and bars start beside their labels while each panel still clears its whole rectangle.
// Plain numbers only: the film keeps these rectangles, the display draws into them.
#pragma once

#include <cstdint>

namespace filmview {

/// A screen rectangle, corners included.
struct PanelRect {
  std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  constexpr bool operator==(const PanelRect&) const = default;
};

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

}  // namespace filmview
