// The computation dialog of the player: the keys "K", "Q" and "N".
#include <array>
#include <cmath>

#include "display/CoefficientPanel.hpp"  // DrawCoefficientPanel
#include "display/DensityPanel.hpp"      // MakeFrameShown
#include "display/TitleLine.hpp"         // DrawTitleLine, DrawDensityAxes
#include "files/FileSystem.hpp"          // FileExists
#include "files/FilmFile.hpp"            // SaveFilm
#include "film/FilmCompute.hpp"          // Compute
#include "film/States.hpp"               // MakeCoherentState, MakeSqueezedState
#include "numerics/ComplexMath.hpp"      // SinH, CosH
#include "platform/Keyboard.hpp"
#include "platform/TextConsole.hpp"
#include "player/DialogInput.hpp"
#include "player/Player.hpp"
#include "player/Prompts.hpp"
#include "text/Case.hpp"  // UpCase: "j" answers as "J"

namespace filmview {

namespace {

constexpr int kHeadingColour = 14;
constexpr int kQuestionColour = 10;
constexpr int kValueColour = 13;
constexpr int kDialogBackground = 1;

/// True when the state of kind built from trial's parameters has a finite, non-zero norm, so
/// that the computation can normalise it.
bool StateIsComputable(StateKind kind, GeneratorRecord trial) {
  if (trial.maxCoefficient > kMaxCoefficientIndex) trial.maxCoefficient = kMaxCoefficientIndex;
  if (kind == Kind::Coherent) MakeCoherentState(trial);
  if (kind == Kind::Squeezed) MakeSqueezedState(trial);
  long double norm = 0;
  for (int n = 0; n <= trial.maxCoefficient; ++n) norm += trial.coefficients[n].AbsSquared();
  return std::isfinite(norm) && norm > 0;
}

GeneratorRecord CopyOfState(const Film& film) {
  GeneratorRecord copy(film.xmax, film.maxCoefficient, film.maxFrame, film.maxPoint);
  static_cast<StateRecord&>(copy) = static_cast<const StateRecord&>(film);
  return copy;
}

/// The state parameters the dialog asks for that decide whether the state has a norm, in the
/// order it asks for them: Re α, Im α, s.
long double& StateParameter(StateRecord& state, int i) {
  if (i == 0) return state.alpha.re;
  if (i == 1) return state.alpha.im;
  return state.squeezeDegree;
}

bool IsPositiveNumber(long double value) {
  return std::isfinite(value) && value > 0;
}

}  // namespace

void Player::RunComputationDialog(StateKind kind) {
  if (kind != Kind::Coherent && kind != Kind::Squeezed && kind != Kind::NumberStates) return;
  const StateRecord before = film_.KeepState();
  film_.kind = kind;
  screen_.CloseGraph();
  TextConsole& console = screen_.console();
  console.TextBackground(kDialogBackground);
  console.TextColor(kHeadingColour);
  console.ClrScr();
  console.WriteLine("Berechnung einer Simulation des harmonischen Oszillators");
  console.WriteLine();
  console.WriteLine();
  AskStateParameters(kind);
  AskDimensions(kind);
  AskFileName();
  ComputeNewFilm(kind, before);
}

void Player::AskStateParameters(StateKind kind) {
  if (kind == Kind::NumberStates) return;
  TextConsole& console = screen_.console();
  Keyboard& keyboard = screen_.keyboard();
  const auto finite = [](long double value) { return std::isfinite(value); };
  std::array<long double, 3> answers = {film_.alpha.re, film_.alpha.im, film_.squeezeDegree};
  AskReal(console, keyboard, "Realteil von \xE0", answers[0], finite);
  AskReal(console, keyboard, "Imaginaerteil von \xE0", answers[1], finite);
  int asked = 2;
  if (kind == Kind::Squeezed) {
    AskReal(console, keyboard, "Quetschgrad s", answers[2],
            [](long double s) { return std::isfinite(SinH(s)) && std::isfinite(CosH(s)); });
    asked = 3;
    std::uint16_t degrees = AngleInDegrees(film_.squeezeAngle);
    AskWord(console, keyboard, "Winkel \xE9", degrees);
    film_.squeezeAngle = DegreesToRadians(degrees);
  }
  // Whether the state has a norm depends on all its parameters, so the answers are judged
  // together once all are in: each is taken when the state has a norm with it and the answers
  // after it; one that leaves the state without a norm (an amplitude whose coherent vector
  // underflows to zero, say) keeps the offered value.
  for (int i = 0; i < asked; ++i) {
    GeneratorRecord trial = CopyOfState(film_);
    for (int j = i; j < asked; ++j) StateParameter(trial, j) = answers[j];
    if (StateIsComputable(kind, trial)) StateParameter(film_, i) = answers[i];
  }
}

void Player::AskDimensions(StateKind kind) {
  TextConsole& console = screen_.console();
  Keyboard& keyboard = screen_.keyboard();
  AskReal(console, keyboard, "Bildbreite", film_.xmax, IsPositiveNumber);
  // Enter keeps the offered width only when a film can be drawn with it.
  if (!IsPositiveNumber(film_.xmax)) film_.xmax = kFirstWidth;
  AskByte(console, keyboard, "Anzahl Bilder", film_.maxFrame);
  if (film_.maxFrame > film_.maxBuffer) film_.maxFrame = static_cast<std::uint8_t>(film_.maxBuffer);
  AskWord(console, keyboard, "Anzahl Punkte", film_.maxPoint);
  if (film_.maxPoint > 255) film_.maxPoint = 255;
  if (film_.maxPoint == 0) film_.maxPoint = 1;  // a curve needs two samples
  AskByte(console, keyboard, "Anzahl Koeffizienten", film_.maxCoefficient, [&](std::uint8_t count) {
    if (kind == Kind::NumberStates) return true;
    GeneratorRecord trial = CopyOfState(film_);
    trial.maxCoefficient = count;
    return StateIsComputable(kind, trial);
  });
  if (film_.maxCoefficient > kMaxCoefficientIndex) film_.maxCoefficient = kMaxCoefficientIndex;
  // Frame i of a number-state film shows eigenstate i, so there are no more frames than
  // eigenstates.
  if (kind == Kind::NumberStates && film_.maxFrame > film_.maxCoefficient)
    film_.maxFrame = film_.maxCoefficient;
}

void Player::AskFileName() {
  TextConsole& console = screen_.console();
  while (true) {
    console.TextColor(kQuestionColour);
    console.Write(AlignPromptLabel("Dateiname") + "? ");
    console.TextColor(kValueColour);
    console.Write("[" + film_.fileName + "] ");
    const std::string line = console.ReadLine(screen_.keyboard());
    if (line.empty()) return;
    if (!FilmFileNameFits(line)) {
      console.TextColor(kQuestionColour);
      console.WriteLine("Dateiname zu lang");
      continue;
    }
    const std::string name = FilmFileNameFor(line);
    if (!FileExists(name)) {
      film_.fileName = name;
      return;
    }
    console.TextColor(kQuestionColour);
    constexpr char kCapitalUUmlaut = '\x9A';  // CP437 "Ü"
    console.WriteLine("Datei " + name + " existiert. " + kCapitalUUmlaut + "berschreiben (J/N)?");
    if (ConfirmOverwrite()) {
      film_.fileName = name;
      return;
    }
  }
}

bool Player::ConfirmOverwrite() {
  Keyboard& keyboard = screen_.keyboard();
  std::uint8_t kept = 0;
  do {
    WaitForKey();
    do {
      kept = UpCase(keyboard.ReadKey());
    } while (keyboard.KeyPressed());
  } while (kept != 'J' && kept != 'N');
  return kept == 'J';
}

void Player::ComputeNewFilm(StateKind kind, const StateRecord& before) {
  screen_.InitScreen();
  screen_.ClearBothPages();
  if (kind == Kind::Coherent) MakeCoherentState(film_);
  if (kind == Kind::Squeezed) MakeSqueezedState(film_);
  Graphics& graphics = screen_.graphics();
  const auto drawPanels = [&] {
    DrawCoefficientPanel(graphics, film_);
    DrawTitleLine(graphics, film_);
    DrawDensityAxes(graphics, film_);
  };
  drawPanels();
  screen_.FlipPages();
  drawPanels();
  ComputeAndSave(before);
}

}  // namespace filmview
