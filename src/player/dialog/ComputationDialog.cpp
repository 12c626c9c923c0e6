#include "player/dialog/ComputationDialog.hpp"

#include <array>
#include <cmath>

#include "files/FileSystem.hpp"      // ResolveExisting, FSplit
#include "film/States.hpp"           // MakeCoherentState, MakeSqueezedState, NormSquared
#include "language/Language.hpp"     // Tr: the texts in the chosen language
#include "numerics/ComplexMath.hpp"  // SinH, CosH
#include "platform/Backend.hpp"      // ShowKeyMode
#include "platform/Keyboard.hpp"
#include "platform/Screen.hpp"
#include "platform/TextConsole.hpp"
#include "player/KeyTable.hpp"       // the question's keys
#include "player/StartUpValues.hpp"  // kFirstWidth, the width a film falls back on
#include "player/dialog/DialogInput.hpp"
#include "player/dialog/Prompts.hpp"
#include "text/Case.hpp"  // UpCase: "j" answers as "J"

namespace filmview {

namespace {

/// The state the answers describe, with the coefficients that decide whether it has a norm.
GeneratorRecord TrialState(const DialogAnswers& answers) {
  GeneratorRecord trial(answers.xmax, answers.maxCoefficient, answers.maxFrame, answers.maxPoint);
  StoreAnswers(answers, trial);
  return trial;
}

/// True when the state of kind built from trial's parameters has a finite, non-zero norm, so
/// that the computation can normalise it.
bool StateIsComputable(StateKind kind, GeneratorRecord trial) {
  if (trial.maxCoefficient > kMaxCoefficientIndex) trial.maxCoefficient = kMaxCoefficientIndex;
  if (kind == Kind::Coherent) MakeCoherentState(trial);
  if (kind == Kind::Squeezed) MakeSqueezedState(trial);
  const long double norm = NormSquared(trial);
  return std::isfinite(norm) && norm > 0;
}

/// The state parameters the dialog asks for that decide whether the state has a norm, in the
/// order it asks for them: Re α, Im α, s.
long double& StateParameter(DialogAnswers& answers, int i) {
  if (i == 0) return answers.alpha.re;
  if (i == 1) return answers.alpha.im;
  return answers.squeezeDegree;
}

bool IsPositiveNumber(long double value) {
  return std::isfinite(value) && value > 0;
}

/// The fields the dialog asks for, which DialogAnswers and StateRecord name alike; copied in
/// either direction.
template <class From, class To>
void CopyAnswerFields(const From& from, To& to) {
  to.kind = from.kind;
  to.alpha = from.alpha;
  to.squeezeDegree = from.squeezeDegree;
  to.squeezeAngle = from.squeezeAngle;
  to.xmax = from.xmax;
  to.maxFrame = from.maxFrame;
  to.maxPoint = from.maxPoint;
  to.maxCoefficient = from.maxCoefficient;
  to.fileName = from.fileName;
}

}  // namespace

DialogAnswers OfferedAnswers(const StateRecord& state) {
  DialogAnswers offered;
  CopyAnswerFields(state, offered);
  return offered;
}

void StoreAnswers(const DialogAnswers& answers, StateRecord& state) {
  CopyAnswerFields(answers, state);
}

std::optional<DialogAnswers> ComputationDialog::Ask(StateKind kind, const DialogAnswers& offered,
                                                    std::uint16_t lastFrame) {
  DialogAnswers answers = offered;
  answers.kind = kind;
  TextConsole& console = screen_.console();
  console.TextBackground(kTextScreenBackground);
  console.TextColor(kHeadingColour);
  console.ClrScr();
  console.WriteLine(Tr("Berechnung einer Simulation des harmonischen Oszillators"));
  console.WriteLine();
  console.WriteLine();
  if (AskStateParameters(answers) == PromptEnd::Left) return std::nullopt;
  if (AskDimensions(answers, lastFrame) == PromptEnd::Left) return std::nullopt;
  if (WarnOfMissingNorm(answers) == PromptEnd::Left) return std::nullopt;
  if (AskFileName(answers) == PromptEnd::Left) return std::nullopt;
  return answers;
}

PromptEnd ComputationDialog::AskStateParameters(DialogAnswers& answers) {
  if (answers.kind == Kind::NumberStates) return PromptEnd::Answered;
  TextConsole& console = screen_.console();
  Keyboard& keyboard = screen_.keyboard();
  const auto finite = [](long double value) { return std::isfinite(value); };
  std::array<long double, 3> typed = {answers.alpha.re, answers.alpha.im, answers.squeezeDegree};
  if (AskReal(console, keyboard, Tr("Realteil von \xE0"), typed[0], finite) == PromptEnd::Left ||
      AskReal(console, keyboard, Tr("Imaginaerteil von \xE0"), typed[1], finite) == PromptEnd::Left)
    return PromptEnd::Left;
  int asked = 2;
  if (answers.kind == Kind::Squeezed) {
    if (AskReal(console, keyboard, Tr("Quetschgrad s"), typed[2], [](long double s) {
          return std::isfinite(SinH(s)) && std::isfinite(CosH(s));
        }) == PromptEnd::Left)
      return PromptEnd::Left;
    asked = 3;
    std::uint16_t degrees = AngleInDegrees(answers.squeezeAngle);
    if (AskDegrees(console, keyboard, Tr("Winkel \xE9"), degrees) == PromptEnd::Left)
      return PromptEnd::Left;
    answers.squeezeAngle = DegreesToRadians(degrees);
  }
  // Whether the state has a norm depends on all its parameters, so the answers are judged
  // together once all are in: each is taken when the state has a norm with it and the answers
  // after it; one that leaves the state without a norm (an amplitude whose coherent vector
  // underflows to zero, say) keeps the offered value.
  for (int i = 0; i < asked; ++i) {
    DialogAnswers trial = answers;
    for (int j = i; j < asked; ++j) StateParameter(trial, j) = typed[j];
    if (StateIsComputable(answers.kind, TrialState(trial))) StateParameter(answers, i) = typed[i];
  }
  return PromptEnd::Answered;
}

PromptEnd ComputationDialog::AskDimensions(DialogAnswers& answers, std::uint16_t lastFrame) {
  TextConsole& console = screen_.console();
  Keyboard& keyboard = screen_.keyboard();
  if (AskReal(console, keyboard, Tr("Bildbreite"), answers.xmax, IsPositiveNumber) ==
      PromptEnd::Left)
    return PromptEnd::Left;
  // Enter keeps the offered width only when a film can be drawn with it.
  if (!IsPositiveNumber(answers.xmax)) answers.xmax = kFirstWidth;
  if (AskByte(console, keyboard, Tr("Anzahl Bilder"), answers.maxFrame) == PromptEnd::Left)
    return PromptEnd::Left;
  if (answers.maxFrame > lastFrame) answers.maxFrame = static_cast<std::uint8_t>(lastFrame);
  if (AskWord(console, keyboard, Tr("Anzahl Punkte"), answers.maxPoint) == PromptEnd::Left)
    return PromptEnd::Left;
  if (answers.maxPoint > kMaxSampleIndex) answers.maxPoint = kMaxSampleIndex;
  if (answers.maxPoint == 0) answers.maxPoint = 1;  // a curve needs two samples
  if (AskCoefficientCount(answers) == PromptEnd::Left) return PromptEnd::Left;
  // Frame i of a number-state film shows eigenstate i, so there are no more frames than
  // eigenstates.
  if (answers.kind == Kind::NumberStates && answers.maxFrame > answers.maxCoefficient)
    answers.maxFrame = answers.maxCoefficient;
  return PromptEnd::Answered;
}

PromptEnd ComputationDialog::AskCoefficientCount(DialogAnswers& answers) {
  const auto computable = [&answers](std::uint8_t count) {
    if (answers.kind == Kind::NumberStates) return true;
    DialogAnswers trial = answers;
    trial.maxCoefficient = count;
    return StateIsComputable(answers.kind, TrialState(trial));
  };
  if (AskByte(screen_.console(), screen_.keyboard(), Tr("Anzahl Koeffizienten"),
              answers.maxCoefficient, computable) == PromptEnd::Left)
    return PromptEnd::Left;
  if (answers.maxCoefficient > kMaxCoefficientIndex) answers.maxCoefficient = kMaxCoefficientIndex;
  return PromptEnd::Answered;
}

PromptEnd ComputationDialog::WarnOfMissingNorm(DialogAnswers& answers) {
  TextConsole& console = screen_.console();
  console.TextColor(kWarningColour);
  const NormCoverage coverage = CoverageOf(TrialState(answers));
  const int count = answers.maxCoefficient + 1;
  for (const std::string& line : MissingNormWarning(coverage, count)) console.WriteLine(line);
  // The number named in the warning is typed at the next prompt, so that prompt asks for it.
  if (!(coverage.held < kEnoughNorm) || coverage.needed <= 0) return PromptEnd::Answered;
  answers.maxCoefficient = static_cast<std::uint8_t>(coverage.needed - 1);
  return AskCoefficientCount(answers);
}

PromptEnd ComputationDialog::AskFileName(DialogAnswers& answers) {
  TextConsole& console = screen_.console();
  while (true) {
    console.TextColor(kQuestionColour);
    console.Write(AlignPromptLabel(Tr("Dateiname")) + "? ");
    console.TextColor(kValueColour);
    console.Write("[" + answers.fileName + "] ");
    const std::optional<std::string> typed = console.ReadLineUnlessEsc(screen_.keyboard());
    if (!typed) return PromptEnd::Left;
    const std::string& line = *typed;
    if (line.empty() && answers.fileHoldsFilm) return PromptEnd::Answered;
    const std::string name = line.empty() ? answers.fileName : FilmFileNameFor(line);
    if (const std::string_view refusal = line.empty() ? std::string_view{} : NameRefusal(line);
        !refusal.empty()) {
      console.TextColor(kQuestionColour);
      console.WriteLine(refusal);
      continue;
    }
    // The film is written under this very name in the current folder, so that is where the
    // question looks, for that name alone.
    const Overwrite overwrite = ResolveExisting(name) ? ConfirmOverwrite(name) : Overwrite::Yes;
    if (overwrite == Overwrite::Left) return PromptEnd::Left;
    if (overwrite == Overwrite::Yes) {
      answers.fileHoldsFilm = answers.fileHoldsFilm && name == answers.fileName;
      answers.fileName = name;
      return PromptEnd::Answered;
    }
  }
}

std::string_view ComputationDialog::NameRefusal(const std::string& typed) {
  if (!FilmFileNameFits(typed)) return Tr("Dateiname zu lang");
  const PathParts parts = FSplit(typed);
  // "x/", "." and ".." name folders; ".osz" alone would be a hidden file without a name.
  if (parts.name.find_first_not_of('.') == std::string::npos) return Tr("Dateiname fehlt");
  if (parts.name.find_first_of("*?") != std::string::npos)
    return Tr("Dateiname ohne * und ? eingeben");
  return {};
}

ComputationDialog::Overwrite ComputationDialog::ConfirmOverwrite(const std::string& name) {
  screen_.backend().ShowKeyMode(KeyModeName(KeyMode::Question));
  TextConsole& console = screen_.console();
  console.TextColor(kQuestionColour);
  console.WriteLine(
      Tr("Datei {0} existiert. \x9A"  // CP437 "Ü"
         "berschreiben (J/N)?",
         {name}));
  Keyboard& keyboard = screen_.keyboard();
  std::uint8_t kept = 0;
  do {
    WaitForKey(screen_);
    do {
      kept = UpCase(keyboard.ReadKey());
    } while (keyboard.KeyPressed());
    // J(a) and Y(es) both answer yes, whichever language asks.
  } while (kept != 'J' && kept != 'Y' && kept != 'N' && kept != keys::kEsc);
  screen_.backend().ShowKeyMode(KeyModeName(KeyMode::Dialog));
  if (kept == keys::kEsc) return Overwrite::Left;
  return kept == 'N' ? Overwrite::No : Overwrite::Yes;
}

}  // namespace filmview
