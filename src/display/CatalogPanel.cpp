/*
 * Draws the catalog's current page and maps a point of the screen back to one of its rows. Both
 * directions take the rectangle, first entry and page size from the catalog, so a press finds the
 * row that was drawn. Scrolling changes the catalog first and then redraws from it.
 */
#include "display/CatalogPanel.hpp"

#include <algorithm>

#include "display/PanelLayout.hpp"  // the rows of the panel
#include "display/PanelText.hpp"
#include "files/FilmCatalog.hpp"
#include "files/NumberFormat.hpp"  // FormatInteger
#include "language/Language.hpp"   // Tr: the texts in the chosen language
#include "platform/Graphics.hpp"
#include "platform/Screen.hpp"

namespace filmview {

void DrawCatalog(Graphics& graphics, const FilmCatalog& catalog) {
  const PanelRect r = catalog.panelRect();
  graphics.SetColor(Colour::White);
  graphics.Bar(r.x1, r.y1, r.x2, r.y2);
  graphics.SetTextStyle(kLabelTextSize);
  graphics.SetColor(Colour::Green);
  graphics.OutTextXY(r.x1, r.y1, "H");
  graphics.SetColor(Colour::Black);
  graphics.OutTextXY(r.x1 + 10, r.y1, Tr(" Hilfe       \xE0/\xE1      r   \xE8"));  // α/ß, Φ
  if (catalog.count() <= 0) return;

  const int first = catalog.firstShown();
  // The last page may be partly filled: with 10 rows, 13 entries and first = 10, last is min(19,
  // 12) = 12 and three rows are drawn.
  const int last = std::min(first + catalog.rowsPerPage() - 1, catalog.count() - 1);
  for (int i = first; i <= last; ++i) {
    const int row = i - first;
    const int y = CatalogRowTop(r, row);
    graphics.SetColor(Colour::Green);
    graphics.OutTextXY(r.x1, y, FormatInteger(row));
    graphics.SetColor(Colour::Black);
    graphics.OutTextXY(r.x1 + 10, y, CatalogDescription(catalog.entry(i)));
  }
  graphics.SetColor(Colour::Red);
  // Entries below imply a full page, so the bottom row, which gets the star, is a drawn one.
  if (last != catalog.count() - 1)
    graphics.OutTextXY(r.x1 + 8, CatalogRowTop(r, catalog.rowsPerPage() - 1), "*");
  if (first != 0) graphics.OutTextXY(r.x1 + 8, CatalogRowTop(r, 0), "*");
}

std::optional<int> CatalogRowAt(const FilmCatalog& catalog, int x, int y) {
  const PanelRect r = catalog.panelRect();
  if (x < r.x1 || x > r.x2 || y > r.y2) return std::nullopt;
  const int row = CatalogRowAtHeight(r, y);
  const int entry = catalog.firstShown() + row;
  // The rectangle test above leaves out y1; a point over the first row has to fail here by its
  // negative row.
  if (row < 0 || row >= catalog.rowsPerPage() || entry >= catalog.count()) return std::nullopt;
  return row;
}

bool ScrollPage(Screen& screen, FilmCatalog& catalog, int direction) {
  if (!catalog.ScrollPage(direction)) return false;
  screen.DrawOnBothPages([&catalog](Graphics& graphics) { DrawCatalog(graphics, catalog); });
  return true;
}

}  // namespace filmview
