// Coefficient files (".ber"): a state as plain CP437 text with CR LF line ends — title,
// half-width and counts, panel flags, then one complex coefficient per line. stategen writes
// them; the player reads one named on its command line and turns it into a film.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/NewFilm.hpp"  // ExistingFilm
#include "film/FilmCompute.hpp"
#include "system/Result.hpp"       // Status: written, or the CP437 line why not
#include "system/SystemCalls.hpp"  // the seam every file is written through

namespace filmview {

/// What reading a coefficient file did.
struct CoefficientLoad {
  bool found = false;                 // a file of that name, or of that name + ".ber", exists
  bool computed = false;              // the film now holds the file's state and its computed frames
  bool saved = false;                 // and the film was written to its film file
  std::vector<std::string> messages;  // CP437 lines for the text console, in order
};

/// The numbers of a coefficient file, in the order they stand.
enum class CoefficientField {
  HalfWidth,
  FrameCount,
  PointCount,
  TimeFlag,
  PhaseFlag,
  RealPart,
  ImaginaryPart
};

/// The number at which reading a coefficient file stopped because it is not a number.
struct UnreadableNumber {
  CoefficientField field = CoefficientField::HalfWidth;  // what it should have been
  int line = 0;                                          // counted from 1
  std::string token;                                     // CP437, as it stands in the file
  int coefficientLine = -1;  // 0 for the first coefficient line, -1 in the three head lines
};

/// A coefficient file read into temporary values, before any of it reaches a film.
struct CoefficientText {
  std::string title;            // line 1 in CP437 (converted when typed in UTF-8), cut to 255
  bool titleReplaced = false;   // characters of a UTF-8 title that CP437 lacks became "?"
  long double xmax = 0;         // the half-width
  int xmaxLine = 2;             // where the half-width stood (or the text ended)
  long long maxFrame = 0;       // F as written; a film keeps its low 8 bits
  long long maxPoint = 0;       // P as written; a film keeps its low 16 bits
  bool showTimePanel = false;   // the low 8 bits of the first flag are 1
  bool showPhasePanel = false;  // the low 8 bits of the second flag are 1
  std::array<Complex, kMaxCoefficientIndex + 1> coefficients{};  // the first lines, in order
  int count = 0;                // coefficient lines read, a blank last line and the line
                                // where reading stopped included
  long double normSquared = 0;  // Σ |c_n|² over all the lines read completely
  std::optional<UnreadableNumber> unreadable;  // set when reading stopped early
};

/// Reads the text of a coefficient file without computing anything: a title line that is valid
/// UTF-8 and not plain ASCII is converted to CP437, any other is taken as CP437;
/// numbers separated by anything at or below the blank, the rest of a line skipped after its
/// last number, numbers missing at the end read as 0, the text ending at its end or at 0x1A.
/// Reading goes on over every coefficient line and stops at the first unreadable number.
CoefficientText ParseCoefficientText(std::string_view bytes);

/// What a film takes of a coefficient text.
struct FilmCounts {
  std::uint8_t maxFrame = 0;   // F: its low 8 bits, held to the film's last frame
  std::uint16_t maxPoint = 0;  // P: its low 16 bits, held to 1..255
  int count = 0;               // coefficient lines taken, at most 81
  bool framesHeld = false;     // F was held to the film's last frame
  bool pointsHeld = false;     // P was held to 1..255
  bool moreLines = false;      // the text holds more coefficient lines than a film takes
};

/// Returns the counts a film whose frames are 0..lastFrame takes from the text.
FilmCounts FilmCountsFor(const CoefficientText& file, std::uint16_t lastFrame);

/// Returns the text of a coefficient file for the state: title, "xmax F P", the two flags and
/// coefficients 0..maxCoefficient, reals in the 23-character scientific form, CR LF after
/// every line.
std::string CoefficientFileText(const StateRecord& state);

/// Writes the state as a coefficient file named name, + ".ber" when name has no extension;
/// an existing file is replaced only by a complete new one, and a failure names the file.
Status SaveCoefficientFile(const StateRecord& state, std::string_view name,
                           SystemCalls& calls = RealSystemCalls());

/// Reads the coefficient file name (or name + ".ber") and, when it holds a usable state,
/// computes the film from it and saves it as base name + ".osz" in the current directory.
/// Nothing of the file reaches the film unless it was read without error and holds at least
/// one coefficient; a missing file changes nothing and reports nothing. F, P and the number of
/// coefficients are held to the film's limits, with one message line saying so; existing
/// says whether a film file already there is replaced. The frames are shared out over workers.
CoefficientLoad LoadCoefficientFile(Film& film, std::string_view name, FrameWorkers& workers,
                                    const FrameShown& frameShown = {},
                                    ExistingFilm existing = ExistingFilm::Replace);

}  // namespace filmview
