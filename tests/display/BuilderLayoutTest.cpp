// The builder screen's layout: every clock is large enough for a finger, lies inside the
// clock area, owns its cell for presses, and the pages reach every level.
#include "display/BuilderLayout.hpp"

#include <gtest/gtest.h>

namespace filmview {

namespace {

bool Inside(const PanelRect& inner, const PanelRect& outer) {
  return inner.x1 >= outer.x1 && inner.y1 >= outer.y1 && inner.x2 <= outer.x2 &&
         inner.y2 <= outer.y2;
}

TEST(BuilderLayout, Clocks_FingerSizedInsideTheirCells) {
  // 44 CSS pixels of a page that shows the 640 pixels 1024 CSS pixels wide.
  EXPECT_GE(2 * kClockRadius + 1, 44 * 640 / 1024);
  EXPECT_GE((2 * kClockRadiusY + 1) * 768, 44 * 350) << "as high, on a 4:3 screen 1024 wide";
  EXPECT_GE(kClocksPerPage, 21) << "n = 0..20 on the first page";
  for (int slot = 0; slot < kClocksPerPage; ++slot) {
    const PanelRect cell = ClockCell(slot);
    const PicturePoint c = ClockCentre(slot);
    const PanelRect clock{static_cast<std::int16_t>(c.x - kClockRadius),
                          static_cast<std::int16_t>(c.y - kClockRadiusY),
                          static_cast<std::int16_t>(c.x + kClockRadius),
                          static_cast<std::int16_t>(c.y + kClockRadiusY)};
    EXPECT_TRUE(Inside(cell, kBuilderClockRect)) << slot;
    EXPECT_TRUE(Inside(clock, cell)) << slot;
    EXPECT_GE(clock.y1, cell.y1 + kClockLabelHeight) << "the label above stays clear";
    EXPECT_EQ(ClockSlotAt(c.x, c.y), slot);
    EXPECT_EQ(ClockSlotAt(cell.x1, cell.y1), slot);
    EXPECT_EQ(ClockSlotAt(cell.x2, cell.y2), slot);
  }
  EXPECT_FALSE(ClockSlotAt(kBuilderClockRect.x1, kBuilderClockRect.y1 - 1));
  EXPECT_FALSE(ClockSlotAt(ClockCell(kClocksPerPage - 1).x2 + 1, ClockCentre(0).y));
}

TEST(BuilderLayout, Areas_ApartAndPagesReachLevel80) {
  EXPECT_LT(kBuilderTitleRect.y2, kBuilderDensityRect.y1);
  EXPECT_LT(kBuilderDensityRect.y2, kBuilderClockRect.y1);
  EXPECT_LT(kBuilderClockRect.y2, kBuilderFooterRect.y1);
  EXPECT_LE(kBuilderFooterRect.y2, 349);
  EXPECT_EQ(PageOfLevel(kMaxCoefficientIndex), kBuilderPages - 1);
  EXPECT_GE(FirstLevelOfPage(kBuilderPages - 1) + kClocksPerPage - 1, kMaxCoefficientIndex);
}

}  // namespace

}  // namespace filmview
