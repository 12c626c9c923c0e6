#include "files/NewFilm.hpp"

#include "files/FileSystem.hpp"   // ResolveExisting, IsRegularFile
#include "files/FilmFile.hpp"     // SaveFilm
#include "language/Language.hpp"  // Tr: the texts in the chosen language

namespace filmview {

Result<ComputedFilm> ComputeAndSaveFilm(Film& film, const StateRecord& before,
                                        FrameWorkers& workers, const FrameShown& frameShown,
                                        ExistingFilm existing) {
  const auto status = Compute(film, film.kind == Kind::NumberStates, workers, frameShown);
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
      return ComputedFilm{
          Status::Failed(Tr("{0} existiert schon und wird nicht \x81"
                            "berschrieben",
                            {film.fileName}))};
    }
  }
  return ComputedFilm{SaveFilm(film, film.fileName)};
}

std::string NotComputedMessage(ComputeStatus status) {
  const std::string prefix(Tr("Film nicht berechnet: "));
  switch (status) {
    case ComputeStatus::Done:
      return std::string(Tr("Film berechnet"));
    case ComputeStatus::ZeroNorm:
      return prefix + std::string(Tr("Koeffizienten nicht normierbar"));
    case ComputeStatus::BadPointCount:
      return prefix + std::string(Tr("Anzahl Punkte nicht zwischen 2 und 256"));
    case ComputeStatus::TooManyFrames:
      return prefix + std::string(Tr("mehr Bilder als Bildspeicher"));
    case ComputeStatus::TooManyCoefficients:
      return prefix + std::string(Tr("mehr als 81 Koeffizienten"));
  }
  return prefix + std::string(Tr("unbekannter Grund"));
}

}  // namespace filmview
