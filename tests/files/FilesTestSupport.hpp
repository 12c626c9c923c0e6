// Helpers for the files tests: films with a frame pool of a chosen size and their every field
// as bytes, besides the scratch directory and film headers all file tests share.
#pragma once

#include <memory>
#include <string>

#include "TestFiles.hpp"  // the scratch directory, film headers, WithoutWaitingOnPipe
#include "film/Film.hpp"

namespace filmview {

/// A film like the player's, with a pool of `buffers` frame buffers (maxBuffer = buffers − 1).
inline std::unique_ptr<Film> MakeFilm(int buffers = 255) {
  auto asked = std::make_shared<int>(0);
  return std::make_unique<Film>(FilmPanels{}, 6.0L, 59, 15, 127, [asked, buffers]() -> std::size_t {
    return (*asked)++ < buffers ? kMemoryReserve + 1 : 0;
  });
}

/// Every field of the film and all of its buffers as bytes, to see that nothing changed at all.
inline std::string FilmSnapshot(const Film& film) {
  std::string s;
  const auto add = [&s](const void* p, std::size_t n) { s.append(static_cast<const char*>(p), n); };
  const auto real = [&](long double v) { add(&v, 10); };  // the padding is not compared
  s += film.fileName + '\0' + film.title + '\0';
  add(&film.kind, 1);
  s += film.showTimePanel ? 'T' : 't';
  s += film.showPhasePanel ? 'P' : 'p';
  s += film.showReIm ? 'R' : 'r';
  for (int n = 0; n <= kMaxCoefficientIndex; ++n) {
    for (const Complex& c : {film.coefficients[n], film.savedCoefficients[n]}) {
      real(c.re);
      real(c.im);
    }
  }
  add(film.shapes.data(), sizeof film.shapes);
  add(&film.extremePeakFrame, 1);
  add(&film.extremeWidthFrame, 1);
  add(&film.currentFrame, 1);
  for (long double v : {film.xmax, film.alpha.re, film.alpha.im, film.squeezeDegree,
                        film.squeezeAngle, film.meanN, film.varN}) {
    real(v);
  }
  add(&film.maxCoefficient, 1);
  add(&film.maxFrame, 1);
  add(&film.maxPoint, 2);
  add(&film.maxBuffer, 2);
  for (int i = 0; i <= film.maxBuffer; ++i) {
    add(film.frames[i]->levels.data(), 256);
    add(film.frames[i]->densities.data(), sizeof(float) * 256);
    add(&film.frames[i]->maxPoint, 1);
  }
  return s;
}

}  // namespace filmview
