// The builder screen's layout, its one home: a title line with the figures of the state being
// built, its density across the screen below, and two rows of eleven phasor clocks, one per
// level, under it; further pages of clocks hold the levels up to 80. A clock is 45 pixels
// across, about 70 CSS pixels in a page that shows the picture 1024 pixels wide: room for a
// finger.
#pragma once

#include <cstdint>
#include <optional>

#include "display/PanelLayout.hpp"  // PanelRect, PanelMargin, Inside
#include "film/Film.hpp"            // kMaxCoefficientIndex

namespace filmview {

inline constexpr PanelRect kBuilderTitleRect{0, 0, 639, 20};
inline constexpr PanelRect kBuilderDensityRect{0, 22, 639, 180};
// the density's labels beside and below it, as the player's density panel keeps them
inline constexpr PanelMargin kBuilderDensityMargin = kDensityMargin;
inline constexpr PanelRect kBuilderClockRect{0, 184, 639, 327};
inline constexpr PanelRect kBuilderFooterRect{0, 330, 639, 349};  // the page and the chosen level

inline constexpr int kClockColumns = 11;
inline constexpr int kClockRows = 2;
inline constexpr int kClocksPerPage = kClockColumns * kClockRows;  // levels 0..21 on page 0
inline constexpr int kBuilderPages = (kMaxCoefficientIndex + kClocksPerPage) / kClocksPerPage;
inline constexpr int kClockCellWidth = 58;   // each clock's share of a row, all of it pressable
inline constexpr int kClockCellHeight = 70;  // the level's number above, then the clock
inline constexpr int kClockRadius = 22;      // the rim, where a hand has length 1, across
// and its half height: the picture's 350 rows fill the height of a 4:3 screen, so a pixel is
// 480/350 as tall as it is wide, and the clock is round as it is shown
inline constexpr int kClockRadiusY = 16;
inline constexpr int kClockLabelHeight = 12;

/// The area the density curve fills, beside its axis labels.
inline constexpr PanelRect kBuilderDensityArea = Inside(kBuilderDensityRect, kBuilderDensityMargin);

/// The clock cell of a slot 0..21 on a page: columns from the left, rows from the top.
constexpr PanelRect ClockCell(int slot) {
  const int x1 = kBuilderClockRect.x1 + 1 + (slot % kClockColumns) * kClockCellWidth;
  const int y1 = kBuilderClockRect.y1 + (slot / kClockColumns) * kClockCellHeight;
  return {static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1),
          static_cast<std::int16_t>(x1 + kClockCellWidth - 1),
          static_cast<std::int16_t>(y1 + kClockCellHeight - 1)};
}

/// A point of the picture.
struct PicturePoint {
  int x = 0;
  int y = 0;
};

/// The centre of a slot's clock, below its label.
constexpr PicturePoint ClockCentre(int slot) {
  const PanelRect cell = ClockCell(slot);
  return {cell.x1 + kClockCellWidth / 2, cell.y1 + kClockLabelHeight + kClockRadiusY + 3};
}

/// The slot whose cell holds the point, or nothing outside every cell.
constexpr std::optional<int> ClockSlotAt(int x, int y) {
  const int column = (x - (kBuilderClockRect.x1 + 1));
  const int row = (y - kBuilderClockRect.y1);
  if (column < 0 || row < 0) return std::nullopt;
  if (column / kClockCellWidth >= kClockColumns || row / kClockCellHeight >= kClockRows)
    return std::nullopt;
  return row / kClockCellHeight * kClockColumns + column / kClockCellWidth;
}

/// The first level a page shows; the page shows up to kClocksPerPage levels from it, none
/// beyond kMaxCoefficientIndex.
constexpr int FirstLevelOfPage(int page) {
  return page * kClocksPerPage;
}

/// The page that shows a level.
constexpr int PageOfLevel(int level) {
  return level / kClocksPerPage;
}

}  // namespace filmview
