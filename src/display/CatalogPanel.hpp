// The catalog panel at the bottom right of the player's screen: one page of the film catalog,
// each row with the digit that loads the film and a short description of its state, a header
// naming the help key and the columns, and red markers where more entries lie above or below.
#pragma once

#include <optional>

namespace filmview {

class FilmCatalog;
class Graphics;
class Screen;

/// Clears the panel and draws the header and the rows of the shown page with their markers.
void DrawCatalog(Graphics& graphics, const FilmCatalog& catalog);

/// Returns the panel row (0 for the first below the header) whose entry the panel shows at the
/// point (x, y) of the screen, each row reaching down to the next; nullopt on the header, on a
/// row without an entry and outside the panel.
std::optional<int> CatalogRowAt(const FilmCatalog& catalog, int x, int y);

/// Moves the catalog's page up (−1) or down (+1) and, when it changed, draws the panel on the
/// hidden page, flips, and draws it again, so that both pages show the new rows; returns
/// whether the page changed.
bool ScrollPage(Screen& screen, FilmCatalog& catalog, int direction);

}  // namespace filmview
