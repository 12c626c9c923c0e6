// The film as the player creates it at start-up, for tests of everything that works on one:
// the player's panel rectangles, xmax 6, N 59, F 15, P 127.
#pragma once

#include <memory>

#include "display/PanelLayout.hpp"  // the film's areas
#include "film/Film.hpp"

namespace filmview {

/// The player's film, with a frame pool as large as freeMemory allows.
inline std::unique_ptr<Film> MakePlayerFilm(const FreeMemoryQuery& freeMemory = PlentyOfMemory) {
  return std::make_unique<Film>(kFilmPanels, 6.0L, 59, 15, 127, freeMemory);
}

}  // namespace filmview
