// Film files (".osz"): one computed film in the binary layout the old system wrote, byte for
// byte — signature, counts, kind block, reals as 80-bit extended, frames, shapes, statistics.
// Films are written to and read from the current directory under their base name + ".osz".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "files/FileSystem.hpp"
#include "film/Film.hpp"

/// The part of a film file the catalog lists: everything up to and including the kind block.
struct FilmHeader {
  std::uint8_t maxCoefficient = 0;  // N
  std::uint8_t maxFrame = 0;        // F
  std::uint16_t maxPoint = 0;       // P
  StateKind kind = Kind::None;      // any byte value
  Complex alpha{};                  // kinds 1 and 2
  long double squeezeAngle = 0;     // kind 2, radians
  long double squeezeDegree = 0;    // kind 2
  std::string title;                // kind 4, CP437
  bool showTimePanel = false;       // kind 4
  bool showPhasePanel = false;      // kind 4
};

/// Returns the film file name for any name: its base name + ".osz", directory and extension
/// dropped ("C:\FILME\kohaer.ber" gives "kohaer.osz").
std::string FilmFileName(std::string_view name);

/// Returns the exact size in bytes of a film file with these counts and this kind.
std::size_t FilmFileSize(std::uint8_t maxCoefficient, std::uint8_t maxFrame, std::uint16_t maxPoint,
                         StateKind kind);

/// Sets fileName from name and writes the film to that file in the current directory (an
/// existing file whose name differs only in case is the one replaced). An old file is replaced
/// only by a complete new one; on failure it stays as it was and the result says so.
FileResult SaveFilm(Film& film, std::string_view name, SystemCalls& calls = RealSystemCalls());

/// Replaces the film by the film file for name, all or nothing: a file that is missing,
/// unreadable, not a film file, too large for the film or shorter than its counts announce
/// leaves the film exactly as it was, fileName included, and the result carries the message.
/// An empty name changes nothing and reports nothing.
FileResult LoadFilm(Film& film, std::string_view name);

/// Reads the header of the film file at path (used as given, case ignored); nullopt when the
/// file is missing, unreadable, a directory, not a film file or shorter than its header, with
/// the console line for it in *message when message is given.
std::optional<FilmHeader> ReadFilmHeader(std::string_view path, std::string* message = nullptr);
