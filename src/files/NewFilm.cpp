#include "files/NewFilm.hpp"

#include "files/FilmFile.hpp"  // SaveFilm

namespace filmview {

Result<ComputedFilm> ComputeAndSaveFilm(Film& film, const StateRecord& before,
                                        const FrameShown& frameShown) {
  const auto status = Compute(film, film.kind == Kind::NumberStates, frameShown);
  if (status != ComputeStatus::Done) {
    // The frames still belong to the film shown before; so must everything else.
    film.RestoreState(before);
    return Result<ComputedFilm>::Failed(NotComputedMessage(status));
  }
  return ComputedFilm{SaveFilm(film, film.fileName)};
}

std::string NotComputedMessage(ComputeStatus status) {
  const std::string prefix = "Film nicht berechnet: ";
  switch (status) {
    case ComputeStatus::Done:
      return "Film berechnet";
    case ComputeStatus::ZeroNorm:
      return prefix + "Koeffizienten nicht normierbar";
    case ComputeStatus::BadPointCount:
      return prefix + "Anzahl Punkte nicht zwischen 2 und 256";
    case ComputeStatus::TooManyFrames:
      return prefix + "mehr Bilder als Bildspeicher";
    case ComputeStatus::TooManyCoefficients:
      return prefix + "mehr als 81 Koeffizienten";
  }
  return prefix + "unbekannter Grund";
}

}  // namespace filmview
