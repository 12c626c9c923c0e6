/*
 * Links keys and pointer to the state being built and, at the end, to the film. Commands and
 * pointer events change builder_, then Redraw paints the whole screen afresh from builder_ and
 * messages_. Questions swap graphics for the text console and back. The film is written only
 * through Play and Keep; an outcome other than Stay is returned without a redraw, since the
 * builder screen is then finished.
 */
#include "player/builder/BuilderSession.hpp"

#include <utility>

#include "display/BuilderScreen.hpp"  // DrawBuilderScreen
#include "language/Language.hpp"      // Tr: the texts in the chosen language
#include "platform/Backend.hpp"       // ShowKeyMode
#include "platform/Screen.hpp"
#include "player/KeyTable.hpp"  // KeyModeName
#include "player/builder/BuilderFilm.hpp"

namespace filmview {

BuilderSession::BuilderSession(Screen& screen, Film& film, FrameWorkers& workers)
    : screen_(screen), film_(film), workers_(workers) {
  OpenBuilder(builder_, film_, workers_);
  // A film whose kind carries no α leaves the offer at its default, 1 + i.
  if (CarriesAlpha(film_.kind)) catAlpha_ = film_.alpha;
  Redraw();
}

void BuilderSession::Redraw() {
  screen_.DrawOnHiddenPage();
  DrawBuilderScreen(screen_.graphics(), builder_, messages_);
  screen_.FlipPagesUnpaced();
}

BuilderOutcome BuilderSession::Command(BuilderCommand command) {
  messages_.clear();
  switch (command) {
    case BuilderCommand::PreviousLevel:
      builder_.SelectPrevious();
      break;
    case BuilderCommand::NextLevel:
    case BuilderCommand::GoOn:
      builder_.SelectNext();
      break;
    case BuilderCommand::Longer:
      builder_.StepLength(+1);
      break;
    case BuilderCommand::Shorter:
      builder_.StepLength(-1);
      break;
    case BuilderCommand::TurnBack:
      builder_.StepPhase(-1);
      break;
    case BuilderCommand::TurnOn:
      builder_.StepPhase(+1);
      break;
    case BuilderCommand::ClearLevel:
      builder_.ClearSelected();
      break;
    case BuilderCommand::PreviousPage:
      builder_.TurnPage(-1);
      break;
    case BuilderCommand::NextPage:
      builder_.TurnPage(+1);
      break;
    case BuilderCommand::NumberState:
      builder_.SetNumberState(builder_.selected());
      break;
    case BuilderCommand::ZeroPlusOne:
      builder_.SetZeroPlusOne();
      break;
    case BuilderCommand::EvenCat:
      // The cat, play and keep commands return directly because they redraw for themselves when
      // the screen stays; the editing commands break to the shared redraw below.
      return AskCat(CatParity::Even);
    case BuilderCommand::OddCat:
      return AskCat(CatParity::Odd);
    case BuilderCommand::ClearAll:
      builder_.Clear();
      break;
    case BuilderCommand::Play:
      return Play();
    case BuilderCommand::Keep:
      return Keep();
    case BuilderCommand::Leave:
      return BuilderOutcome::Left;
  }
  Redraw();
  return BuilderOutcome::Stay;
}

void BuilderSession::Press(int x, int y) {
  // A press that takes no clock leaves earlier messages on the screen.
  if (!builder_.Press(x, y)) return;
  messages_.clear();
  Redraw();
}

void BuilderSession::Move(int x, int y) {
  // Pointer motion without a held clock ends here, which spares a full redraw per event.
  if (!builder_.held()) return;
  builder_.Move(x, y);
  Redraw();
}

void BuilderSession::Release(int x, int y) {
  if (!builder_.held()) return;
  builder_.Release(x, y);
  Redraw();
}

// The return type is deduced, so this body must stand above AskCat and Keep, which call it. Both
// pages are blank on return, so the callers redraw if the builder stays. The key mode is set back
// even when ask ends without an answer.
template <class Ask>
auto BuilderSession::OnTextScreen(Ask ask) {
  screen_.CloseGraph();
  screen_.backend().ShowKeyMode(KeyModeName(KeyMode::Dialog));
  auto answer = ask();
  screen_.InitScreen();
  screen_.ClearBothPages();
  screen_.backend().ShowKeyMode(KeyModeName(KeyMode::Builder));
  return answer;
}

BuilderOutcome BuilderSession::AskCat(CatParity parity) {
  const auto alpha = OnTextScreen([this] { return AskCatAmplitude(screen_, catAlpha_); });
  if (alpha) {
    // Remembered before SetCat judges it, so a refused amplitude is offered again at the next cat
    // question.
    catAlpha_ = *alpha;
    if (!builder_.SetCat(*alpha, parity)) {
      messages_.push_back(std::string(Tr("Die Katze hat bis n=80 keine Norm")));
    }
  }
  Redraw();
  return BuilderOutcome::Stay;
}

BuilderOutcome BuilderSession::Play() {
  // The builder screen stays until the film is ready; no frame is previewed over it.
  const Status played = PlayBuiltState(film_, builder_, workers_);
  if (played) return BuilderOutcome::Played;
  messages_.push_back(played.message());
  Redraw();
  return BuilderOutcome::Stay;
}

BuilderOutcome BuilderSession::Keep() {
  // Checked before the questions, so that no title or name is typed for a state that cannot be
  // kept.
  if (std::string refusal = UnusableBuiltState(builder_); !refusal.empty()) {
    messages_.push_back(std::move(refusal));
    Redraw();
    return BuilderOutcome::Stay;
  }
  const auto answers =
      OnTextScreen([this] { return AskKeepAnswers(screen_, std::string(kBuiltStateName)); });
  if (!answers) {
    Redraw();
    return BuilderOutcome::Stay;
  }
  const CoefficientLoad kept =
      KeepBuiltState(film_, builder_, answers->title, answers->name, workers_);
  // Taken over before the outcome is decided, so the player can report the lines even when the
  // builder closes.
  messages_ = kept.messages;
  // A film the disk refused is shown as a played one: in no file.
  if (kept.computed) return kept.saved ? BuilderOutcome::Kept : BuilderOutcome::Played;
  Redraw();
  return BuilderOutcome::Stay;
}

}  // namespace filmview
