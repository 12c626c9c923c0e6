/*
 * Carries a superposition from the builder into a film. OpenBuilder seeds the builder from the
 * shown film; later StoreBuiltState writes the built vector into a record, which is either the
 * film itself, computed in place by PlayBuiltState, or a separate record that KeepBuiltState saves
 * and loads again. Both routes pass UnusableBuiltState first and take their grid from the film
 * before it changes. The questions on the text console only gather answers and look for existing
 * files.
 */
#include "player/builder/BuilderFilm.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "files/FileSystem.hpp"   // FSplit, ResolveExisting
#include "files/NewFilm.hpp"      // NotComputedMessage
#include "language/Language.hpp"  // Tr: the texts in the chosen language
#include "platform/Screen.hpp"
#include "platform/TextConsole.hpp"
#include "player/StartUpValues.hpp"             // the grid when no film is shown
#include "player/dialog/ComputationDialog.hpp"  // the name rules and the overwrite question
#include "player/dialog/Prompts.hpp"  // AskReal, ReadPromptLine, the text screens' colours

namespace filmview {

namespace {

constexpr std::size_t kLongestTitle = 255;

void StartTextScreen(TextConsole& console, std::string_view heading) {
  console.TextBackground(kTextScreenBackground);
  console.TextColor(kHeadingColour);
  console.ClrScr();
  console.WriteLine(heading);
  console.WriteLine();
  console.WriteLine();
}

std::optional<std::string> AskTitle(Screen& screen) {
  const std::string offered = DefaultBuiltTitle();
  const auto typed = ReadPromptLine(screen.console(), screen.keyboard(), Tr("Titel"), offered);
  if (!typed) return std::nullopt;
  return typed->empty() ? offered : typed->substr(0, kLongestTitle);
}

// The question for one existing file of the two a state is kept in.
ComputationDialog::Overwrite ConfirmIfThere(ComputationDialog& dialog, const std::string& name) {
  return ResolveExisting(name) ? dialog.ConfirmOverwrite(name) : ComputationDialog::Overwrite::Yes;
}

}  // namespace

BuilderGrid GridOf(const StateRecord& film) {
  if (film.kind == Kind::None) return {kFirstWidth, kFirstMaxFrame, kFirstMaxPoint};
  return {film.xmax, film.maxFrame, film.maxPoint};
}

// currentFrame is the next frame to draw, so the one shown lies before it in the ring: with
// maxFrame 15, 5 gives 4 and 0 wraps to 15. A current frame beyond the film also counts as the
// last.
int ShownFrameOf(const StateRecord& film) {
  if (film.currentFrame == 0 || film.currentFrame > film.maxFrame) return film.maxFrame;
  return film.currentFrame - 1;
}

void OpenBuilder(StateBuilder& builder, const StateRecord& film, FrameWorkers& workers) {
  const BuilderGrid grid = GridOf(film);
  builder.SetGrid(grid.xmax, grid.maxPoint, workers);
  const int frame = film.kind == Kind::None ? 0 : ShownFrameOf(film);
  // One period is split into maxFrame + 1 steps, so the last frame stops one step short of the
  // first: with maxFrame 15, frame 4 stands at 2π/16 · 4 = π/2.
  builder.SetTime(kTwoPi / (grid.maxFrame + 1) * frame);
  builder.StartFrom(film, frame);
}

void StoreBuiltState(StateRecord& state, const StateBuilder::Vector& coefficients,
                     std::string_view title, const BuilderGrid& grid) {
  // Scans down to the highest level that is not zero: with only levels 0 and 3 set it stops at 3.
  // An all-zero vector ends at 0, so the index cannot go negative.
  int last = kMaxCoefficientIndex;
  while (last > 0 && coefficients[last].re == 0 && coefficients[last].im == 0) --last;
  state.kind = Kind::CoefficientFile;
  state.title = std::string(title.substr(0, kLongestTitle));
  state.xmax = grid.xmax;
  state.maxFrame = grid.maxFrame;
  state.maxPoint = grid.maxPoint;
  state.showTimePanel = true;
  state.showPhasePanel = true;
  state.coefficients = coefficients;
  state.maxCoefficient = static_cast<std::uint8_t>(last);
}

GeneratorRecord BuiltState(const StateBuilder::Vector& coefficients, std::string_view title,
                           const BuilderGrid& grid) {
  GeneratorRecord state(grid.xmax, 0, grid.maxFrame, grid.maxPoint);
  StoreBuiltState(state, coefficients, title, grid);
  return state;
}

std::string DefaultBuiltTitle() {
  // The literal is split because b and e are hex digits: joined, the escape \x9A would run on into
  // the word.
  return std::string(
      Tr("Eigene \x9A"  // CP437 "Ü"
         "berlagerung"));
}

std::string UnusableBuiltState(const StateBuilder& builder) {
  if (builder.HighestLevel() < 0) return std::string(Tr("Alle Stufen sind 0"));
  // Only a damaged film's wild coefficients give no norm; such a file could not be read back.
  const long double norm = builder.Figures().norm;
  // The negated form also refuses a NaN norm, which fails norm > 0, along with zero and infinity.
  if (!(norm > 0 && std::isfinite(norm))) return NotComputedMessage(ComputeStatus::ZeroNorm);
  return {};
}

Status PlayBuiltState(Film& film, const StateBuilder& builder, FrameWorkers& workers,
                      const FrameShown& frameShown) {
  if (std::string refusal = UnusableBuiltState(builder); !refusal.empty())
    return Status::Failed(std::move(refusal));
  // Kept before StoreBuiltState overwrites the film's fields, so that a failed computation can put
  // them back.
  const StateRecord before = film.KeepState();
  // GridOf is evaluated before the call, while kind still tells whether a film is shown; its
  // result is a copy that the stores cannot disturb.
  StoreBuiltState(film, builder.coefficients(), DefaultBuiltTitle(), GridOf(film));
  film.fileName = std::string(kBuiltStateName) + ".osz";
  film.currentFrame = 0;
  const ComputeStatus status = Compute(film, /*numberStates=*/false, workers, frameShown);
  if (status != ComputeStatus::Done) {
    film.RestoreState(before);
    return Status::Failed(NotComputedMessage(status));
  }
  return Status();
}

CoefficientLoad KeepBuiltState(Film& film, const StateBuilder& builder, std::string_view title,
                               std::string_view name, FrameWorkers& workers,
                               const FrameShown& frameShown, SystemCalls& calls) {
  CoefficientLoad result;
  if (std::string refusal = UnusableBuiltState(builder); !refusal.empty()) {
    result.messages.push_back(std::move(refusal));
    return result;
  }
  const std::string fileName = std::string(name) + ".ber";
  const Status written =
      SaveCoefficientFile(BuiltState(builder.coefficients(), title, GridOf(film)), fileName, calls);
  // The film has only been read up to here, so a failed write can simply return.
  if (!written) {
    result.messages.push_back(written.message());
    return result;
  }
  // AskKeepAnswers has settled the overwrite question by the time the builder screen calls this,
  // hence Replace.
  return LoadCoefficientFile(film, fileName, workers, frameShown, ExistingFilm::Replace);
}

std::optional<KeepAnswers> AskKeepAnswers(Screen& screen, std::string_view offeredName) {
  TextConsole& console = screen.console();
  StartTextScreen(console, Tr("Eigene \x9A"
                              "berlagerung behalten"));
  KeepAnswers answers;
  const auto title = AskTitle(screen);
  if (!title) return std::nullopt;
  answers.title = *title;
  ComputationDialog dialog(screen);
  // The title is asked once; only the name comes round again, after a refused name or a No to
  // either file. Esc at any prompt drops the title as well.
  while (true) {
    const auto typed =
        ReadPromptLine(console, screen.keyboard(), Tr("Dateiname"), std::string(offeredName));
    if (!typed) return std::nullopt;
    const std::string line = typed->empty() ? std::string(offeredName) : *typed;
    if (const std::string_view refusal = ComputationDialog::NameRefusal(line); !refusal.empty()) {
      console.TextColor(kQuestionColour);
      console.WriteLine(refusal);
      continue;
    }
    // Both files are written under the typed base name in the current folder.
    const std::string base = FSplit(line).name;
    // A typed cat.osz gives the base cat, so cat.ber is looked for first and cat.osz after it; a
    // file that does not exist counts as a Yes.
    const auto coefficients = ConfirmIfThere(dialog, base + ".ber");
    if (coefficients == ComputationDialog::Overwrite::Left) return std::nullopt;
    if (coefficients == ComputationDialog::Overwrite::No) continue;
    const auto film = ConfirmIfThere(dialog, base + ".osz");
    if (film == ComputationDialog::Overwrite::Left) return std::nullopt;
    if (film == ComputationDialog::Overwrite::No) continue;
    answers.name = base;
    return answers;
  }
}

// Works on a copy, so Esc at the imaginary part also discards a real part already typed. The ||
// stops at the first Esc without asking the second question, and a number that is not finite
// leaves the offered part in place.
std::optional<Complex> AskCatAmplitude(Screen& screen, Complex offered) {
  TextConsole& console = screen.console();
  StartTextScreen(console, Tr("Katzenzustand aus \xE0 und -\xE0"));
  const auto finite = [](long double value) { return std::isfinite(value); };
  Complex alpha = offered;
  if (AskReal(console, screen.keyboard(), Tr("Realteil von \xE0"), alpha.re, finite) ==
          PromptEnd::Left ||
      AskReal(console, screen.keyboard(), Tr("Imaginaerteil von \xE0"), alpha.im, finite) ==
          PromptEnd::Left)
    return std::nullopt;
  return alpha;
}

}  // namespace filmview
