// Coefficient files (".ber"): a state as plain CP437 text with CR LF line ends — title,
// half-width and counts, panel flags, then one complex coefficient per line. stategen writes
// them; the player reads one named on its command line and turns it into a film.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/FileSystem.hpp"
#include "film/FilmCompute.hpp"

/// What reading a coefficient file did.
struct CoefficientLoad {
  bool found = false;                 // a file of that name, or of that name + ".ber", exists
  bool computed = false;              // the film now holds the file's state and its computed frames
  bool saved = false;                 // and the film was written to its film file
  std::vector<std::string> messages;  // CP437 lines for the text console, in order
};

/// Returns the text of a coefficient file for the state: title, "xmax F P", the two flags and
/// coefficients 0..maxCoefficient, reals in the 23-character scientific form, CR LF after
/// every line.
std::string CoefficientFileText(const StateRecord& state);

/// Writes the state as a coefficient file named name, + ".ber" when name has no extension;
/// an old file is replaced only by a complete new one, and a failure names the file.
FileResult SaveCoefficientFile(const StateRecord& state, std::string_view name,
                               SystemCalls& calls = RealSystemCalls());

/// Reads the coefficient file name (or name + ".ber") and, when it holds a usable state,
/// computes the film from it and saves it as base name + ".osz" in the current directory.
/// Nothing of the file reaches the film unless it was read without error and holds at least
/// one coefficient; a missing file changes nothing and reports nothing. F, P and the number of
/// coefficients are held to the film's limits, with one message line saying so.
CoefficientLoad LoadCoefficientFile(Film& film, std::string_view name,
                                    const FrameShown& frameShown = {});
