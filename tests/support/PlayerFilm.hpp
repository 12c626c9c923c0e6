// The film as the player creates it at start-up, for tests of everything that works on one:
// the player's panel rectangles, xmax 6, N 59, F 15, P 127.
#pragma once

#include <memory>

#include "film/Film.hpp"

namespace filmview {

/// The player's film, with a frame pool as large as freeMemory allows.
inline std::unique_ptr<Film> MakePlayerFilm(const FreeMemoryQuery& freeMemory = PlentyOfMemory) {
  return std::make_unique<Film>(PanelRect{0, 25, 450, 245}, PanelRect{0, 255, 450, 349},
                                PanelRect{460, 20, 639, 145}, PanelRect{470, 150, 639, 280},
                                PanelRect{0, 0, 639, 20}, 6.0L, 59, 15, 127, freeMemory);
}

}  // namespace filmview
