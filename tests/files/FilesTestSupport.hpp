// Helpers for the files tests: the sorted listing of the working directory and films with a
// frame pool of a chosen size.
#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TestFiles.hpp"  // ScratchDirectory, WriteBytes, ReadBytes, WithoutWaitingOnPipe
#include "film/Film.hpp"

namespace filmview {

/// The names in the working directory, sorted, hidden ones included.
inline std::vector<std::string> DirectoryNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

/// A film like the player's, with a pool of `buffers` frame buffers (maxBuffer = buffers − 1).
inline std::unique_ptr<Film> MakeFilm(int buffers = 255) {
  auto asked = std::make_shared<int>(0);
  return std::make_unique<Film>(
      PanelRect{}, PanelRect{}, PanelRect{}, PanelRect{}, PanelRect{}, 6.0L, 59, 15, 127,
      [asked, buffers]() -> std::size_t { return (*asked)++ < buffers ? kMemoryReserve + 1 : 0; });
}

}  // namespace filmview
