// What a computation kept beside a film depends on: the film's state as far as the computation
// reads it, and for values computed frame by frame the frame. A view, or the wave function,
// computes again only when the key of the film shown differs from the one kept.
#pragma once

#include <array>

#include "film/Film.hpp"

namespace filmview {

struct FilmKey {
  StateKind kind = Kind::None;
  int n = -1, frames = -1, points = -1, frame = -1;
  long double xmax = 0;
  std::array<Complex, kMaxCoefficientIndex + 1> c{};

  /// The key of film's state, and of frame (−1 for all frames at once).
  static FilmKey Of(const StateRecord& film, int frame);
  bool operator==(const FilmKey& o) const;
};

}  // namespace filmview
