// Helpers for the files tests: films with a frame pool of a chosen size, besides the scratch
// directory and film headers all file tests share.
#pragma once

#include <memory>

#include "TestFiles.hpp"  // the scratch directory, film headers, WithoutWaitingOnPipe
#include "film/Film.hpp"

namespace filmview {

/// A film like the player's, with a pool of `buffers` frame buffers (maxBuffer = buffers − 1).
inline std::unique_ptr<Film> MakeFilm(int buffers = 255) {
  auto asked = std::make_shared<int>(0);
  return std::make_unique<Film>(
      PanelRect{}, PanelRect{}, PanelRect{}, PanelRect{}, PanelRect{}, 6.0L, 59, 15, 127,
      [asked, buffers]() -> std::size_t { return (*asked)++ < buffers ? kMemoryReserve + 1 : 0; });
}

}  // namespace filmview
