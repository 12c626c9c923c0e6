// Film files (".osz"): one computed film in one fixed binary layout, byte for byte, so that
// every stored film keeps opening — signature, counts, kind block, reals as 80-bit extended,
// frames, shapes, statistics.
// Films are written to and read from the current directory under their base name + ".osz"
// (a film named on the command line is read from its path); the bytes of any film file can be
// parsed into its fields.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "film/Film.hpp"
#include "system/Result.hpp"       // Status: saved or loaded, or the CP437 line why not
#include "system/SystemCalls.hpp"  // the seam every file is written through

namespace filmview {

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

/// Why the bytes of a film file do not make a film.
enum class FilmFileFault {
  None,
  NotFilm,               // the first byte is not that of the signature
  ShorterThanHeader,     // fewer bytes than the signature, counts and kind
  TooLarge,              // N above 80, P above 255 or F beyond the receiving film's frames
  ShorterThanAnnounced,  // fewer bytes than the counts and kind announce
  Damaged,               // an extreme frame beyond the last frame
  BadWidth,              // a half-width xmax that is not a positive finite number
};

/// The fields of a film file as stored, parsed from its bytes.
struct FilmFileContent {
  FilmFileFault fault = FilmFileFault::None;  // None: every field holds the file's value
  std::size_t announcedSize = 0;  // bytes needed: 35, then what counts within the limits announce
  FilmHeader header;              // counts and kind from 35 bytes on; the kind block too
  long double xmax = 0;
  std::array<Complex, kMaxCoefficientIndex + 1> coefficients{};  // 0..N; none for number states
  // frames 0..F, samples 0..P of each
  std::vector<std::array<std::uint8_t, kMaxSampleIndex + 1>> levels;
  std::array<FrameShape, kPoolSize> shapes{};  // frames 0..F
  std::uint8_t extremePeakFrame = 0;
  std::uint8_t extremeWidthFrame = 0;
  long double varN = 0;
  long double meanN = 0;
};

/// Whether bytes start with the whole film-file signature.
bool HasFilmSignature(std::string_view bytes);

/// Parses the bytes of a film file, from wherever they were read, for a film whose frames are
/// 0..lastFrame, with the checks LoadFilm makes. On a fault the content holds only what was
/// read up to it (the counts once there are 35 bytes, every field when the file is damaged).
/// Bytes after those the counts announce are ignored.
FilmFileContent ParseFilmFile(std::string_view bytes, std::uint16_t lastFrame = kPoolSize - 1);

/// Returns the film file name for any name: its base name + ".osz", directory and extension
/// dropped ("C:\FILME\kohaer.ber" gives "kohaer.osz").
std::string FilmFileName(std::string_view name);

/// Returns the exact size in bytes of a film file with these counts and this kind.
std::size_t FilmFileSize(std::uint8_t maxCoefficient, std::uint8_t maxFrame, std::uint16_t maxPoint,
                         StateKind kind);

/// Sets fileName from name and writes the film to that file in the current directory (an
/// existing file whose name differs only in case is the one replaced). The existing file is
/// replaced only by a complete new one; on failure it stays as it was and the result says so.
Status SaveFilm(Film& film, std::string_view name, SystemCalls& calls = RealSystemCalls());

/// Replaces the film by the film file for name, all or nothing: a file that is missing,
/// unreadable, not a film file, too large for the film, shorter than its counts announce or
/// damaged (extreme frames beyond the film, a half-width that is not positive) leaves the film
/// exactly as it was, fileName included, and the result carries the message.
/// An empty name changes nothing and reports nothing.
Status LoadFilm(Film& film, std::string_view name);

/// Replaces the film by the film file at path, used as given (case ignored), all or nothing as
/// LoadFilm does; the film is then named by the path's base name + ".osz".
Status LoadFilmFrom(Film& film, std::string_view path);

/// Parses the header the catalog lists from the first bytes of a film file; nullopt with fault
/// NotFilm or ShorterThanHeader when the bytes do not hold one.
std::optional<FilmHeader> ParseFilmHeader(std::string_view bytes, FilmFileFault* fault = nullptr);

/// The number of bytes from the start of a film file that ParseFilmHeader may need.
inline constexpr std::size_t kFilmHeaderLimit = 35 + 256 + 2;

/// Reads the header of the film file at path (used as given, case ignored); refused, with the
/// console line for it, when the file is missing, unreadable, a directory, not a film file or
/// shorter than its header.
Result<FilmHeader> ReadFilmHeader(std::string_view path);

/// ReadFilmHeader of the file at a path on disk found before (UTF-8, used as it is); the
/// messages call it name.
Result<FilmHeader> ReadFilmHeaderAt(const std::string& diskPath, std::string_view name);

}  // namespace filmview
