// What the builder does with the state built: plays it as a film at once, saving nothing, or
// keeps it as a coefficient file NAME.ber and computes NAME.osz from the file read back, as
// `filmview NAME.ber` does. Also the builder's questions on the text console: the title and
// the name a state is kept under, and the amplitude of a cat, asked as the dialog asks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "display/StateBuilder.hpp"
#include "files/CoefficientFile.hpp"  // CoefficientLoad
#include "film/Film.hpp"
#include "film/FilmCompute.hpp"    // FrameShown
#include "system/Result.hpp"       // Status
#include "system/SystemCalls.hpp"  // the seam the coefficient file is written through

namespace filmview {

class Screen;

/// The name a built state is offered under and a played one carries (+ ".osz").
inline constexpr std::string_view kBuiltStateName = "eigen";

/// The grid of a built state's film: the shown film's, or the start-up values when none is shown.
struct BuilderGrid {
  long double xmax = 0;
  std::uint8_t maxFrame = 0;
  std::uint16_t maxPoint = 0;
};
BuilderGrid GridOf(const StateRecord& film);

/// The frame of a film that its density panel shows last (the one before its current frame).
int ShownFrameOf(const StateRecord& film);

/// Prepares a builder for the film shown: its grid, the time of its frame shown, its state.
void OpenBuilder(StateBuilder& builder, const StateRecord& film, FrameWorkers& workers);

/// Stores the built vector in state as a coefficient-file state: kind 4, the title (CP437, cut
/// to 255 bytes), the grid, the time and phase-space panels both on, N the highest level that is
/// not zero; the other fields stay.
void StoreBuiltState(StateRecord& state, const StateBuilder::Vector& coefficients,
                     std::string_view title, const BuilderGrid& grid);

/// The built vector as a coefficient-file state, as StoreBuiltState leaves it.
GeneratorRecord BuiltState(const StateBuilder::Vector& coefficients, std::string_view title,
                           const BuilderGrid& grid);

/// The default title of a kept state, CP437: "Eigene Überlagerung" in German.
std::string DefaultBuiltTitle();

/// Why the built state can be neither played nor kept (CP437): every level 0, or no finite
/// norm; "" when it can.
std::string UnusableBuiltState(const StateBuilder& builder);

/// Computes the built state into the film on its own grid without saving anything; refused,
/// with the CP437 line why and the film as it was, when UnusableBuiltState says so.
Status PlayBuiltState(Film& film, const StateBuilder& builder, FrameWorkers& workers,
                      const FrameShown& frameShown = {});

/// Writes name.ber in the current folder and then reads it back into the film as a
/// coefficient file named on the command line is read: computed and saved as name.osz. A
/// file that cannot be written leaves every file and the film as they were; a vector
/// UnusableBuiltState refuses writes nothing. The lines say what went wrong, in order.
CoefficientLoad KeepBuiltState(Film& film, const StateBuilder& builder, std::string_view title,
                               std::string_view name, FrameWorkers& workers,
                               const FrameShown& frameShown = {},
                               SystemCalls& calls = RealSystemCalls());

/// What the question before keeping settled: the title and the base name of both files.
struct KeepAnswers {
  std::string title;  // CP437
  std::string name;   // base name in the current folder, without extension
};

/// Asks on the text console, as the computation dialog asks, for the title (Enter keeps the
/// default) and the file name (Enter keeps the one offered), the name rules and the overwrite
/// question the dialog's, asked for each of name.ber and name.osz that exists; nullopt when Esc
/// left a question.
std::optional<KeepAnswers> AskKeepAnswers(Screen& screen, std::string_view offeredName);

/// Asks for the real and imaginary part of α as the dialog asks them (finite numbers, "1,5"
/// read as 1.5); nullopt when Esc left.
std::optional<Complex> AskCatAmplitude(Screen& screen, Complex offered);

}  // namespace filmview
