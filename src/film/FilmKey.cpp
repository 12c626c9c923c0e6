/*
 * Snapshots a film's state by value and compares snapshots exactly, scalars before coefficients.
 */
#include "film/FilmKey.hpp"

namespace filmview {

FilmKey FilmKey::Of(const StateRecord& film, int frame) {
  FilmKey key;
  key.kind = film.kind;
  key.n = film.maxCoefficient;
  key.frames = film.maxFrame;
  key.points = film.maxPoint;
  key.frame = frame;
  key.xmax = film.xmax;
  key.c = film.coefficients;
  return key;
}

bool FilmKey::operator==(const FilmKey& o) const {
  if (kind != o.kind || n != o.n || frames != o.frames || points != o.points || frame != o.frame ||
      xmax != o.xmax)
    return false;
  // Slots above n count too, so a difference there makes keys unequal; a NaN part makes a key
  // differ even from itself.
  for (int i = 0; i <= kMaxCoefficientIndex; ++i) {
    if (c[i].re != o.c[i].re || c[i].im != o.c[i].im) return false;
  }
  return true;
}

}  // namespace filmview
