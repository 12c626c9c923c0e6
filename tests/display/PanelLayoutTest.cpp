// The screen layout: the film's areas are the panels without their label margins, the catalog's
// rows and the title line's columns follow from the layout's numbers.
#include "display/PanelLayout.hpp"

#include <gtest/gtest.h>

namespace filmview {

namespace {

// The expected numbers are written out, so a change to a panel or a margin has to be made here
// too. Phase and title have no margin and equal their panels.
TEST(PanelLayout, FilmPanels_PanelsWithoutTheirMargins) {
  const struct {
    PanelRect film, expected, panel;
    PanelMargin margin;
  } cases[] = {
      {kFilmPanels.density, {35, 25, 450, 230}, kDensityRect, kDensityMargin},
      {kFilmPanels.coefficient, {40, 255, 450, 349}, kCoefficientRect, kCoefficientMargin},
      {kFilmPanels.time, {470, 20, 639, 145}, kTimeRect, kTimeMargin},
      {kFilmPanels.phase, {470, 150, 639, 280}, kPhaseRect, {}},
      {kFilmPanels.title, {0, 0, 639, 20}, kTitleRect, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.film, c.expected);
    EXPECT_EQ(WithMargin(c.film, c.margin), c.panel) << "the panel clears its whole rectangle";
  }
}

TEST(PanelLayout, CatalogRows_HeaderThenOneRowPerEntry) {
  EXPECT_EQ(kCatalogPage.rect, kCatalogRect);
  EXPECT_EQ(kCatalogPage.rowsPerPage, 6);
  const struct {
    int y, row;
  } cases[] = {{279, -1}, {280, -1}, {289, -1}, {290, 0}, {299, 0}, {300, 1}, {349, 5}};
  // Rows are 10 pixels high from 290 on: (349 - 290) / 10 = 5. Heights in the header or above the
  // panel give -1.
  for (const auto& c : cases) EXPECT_EQ(CatalogRowAtHeight(kCatalogRect, c.y), c.row) << c.y;
  // Top and hit test must be exact inverses: the line above a row's top belongs to the row before,
  // and for row 0 to the header, -1.
  for (int row = 0; row < kCatalogPage.rowsPerPage; ++row) {
    EXPECT_EQ(CatalogRowAtHeight(kCatalogRect, CatalogRowTop(kCatalogRect, row)), row);
    EXPECT_EQ(CatalogRowAtHeight(kCatalogRect, CatalogRowTop(kCatalogRect, row) - 1), row - 1);
  }
}

TEST(PanelLayout, TitleWord_EndsBeforeTheStatistics) {
  EXPECT_EQ(StatisticsLeft(kTitleRect), 460);
  // Columns 456 to 459 stay free between the word and the statistics.
  EXPECT_EQ(TitleWordRight(kTitleRect), 455);
  EXPECT_LT(TitleWordRight(kTitleRect), StatisticsLeft(kTitleRect));
}

}  // namespace

}  // namespace filmview
