// The catalog panel at the bottom right of the player's screen: one page of the film catalog,
// each row with the digit that loads the film and a short description of its state, a header
// naming the help key and the columns, and red markers where more entries lie above or below.
#pragma once

namespace filmview {

class FilmCatalog;
class Graphics;
class Screen;

/// Clears the panel and draws the header and the rows of the shown page with their markers.
void DrawCatalog(Graphics& graphics, const FilmCatalog& catalog);

/// Moves the catalog's page up (−1) or down (+1) and, when it changed, draws the panel on the
/// hidden page, flips, and draws it again, so that both pages show the new rows; returns
/// whether the page changed.
bool ScrollPage(Screen& screen, FilmCatalog& catalog, int direction);

}  // namespace filmview
