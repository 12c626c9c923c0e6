#include "files/NewFilm.hpp"

#include "files/FileSystem.hpp"  // ResolveExisting, IsRegularFile
#include "files/FilmFile.hpp"    // SaveFilm

namespace filmview {

Result<ComputedFilm> ComputeAndSaveFilm(Film& film, const StateRecord& before,
                                        const FrameShown& frameShown, ExistingFilm existing) {
  const auto status = Compute(film, film.kind == Kind::NumberStates, frameShown);
  if (status != ComputeStatus::Done) {
    // The frames still belong to the film shown before; so must everything else.
    film.RestoreState(before);
    return Result<ComputedFilm>::Failed(NotComputedMessage(status));
  }
  if (existing == ExistingFilm::Keep) {
    // A file the player could not read, or one of another film, is someone's work.
    film.fileName = FilmFileName(film.fileName);
    const auto disk = ResolveExisting(film.fileName);
    if (disk && IsRegularFile(*disk)) {
      return ComputedFilm{Status::Failed(film.fileName + " existiert schon und wird nicht \x81"
                                                         "berschrieben")};
    }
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
