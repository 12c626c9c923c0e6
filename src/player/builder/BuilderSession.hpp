// The builder screen while it is shown: the state built on it, drawn after every change, its
// commands (which the key table's builder mode names) and the pointer's press, move and
// release; playing and keeping hand the film back to the player. Leaving changes nothing.
#pragma once

#include <string>
#include <vector>

#include "display/StateBuilder.hpp"
#include "film/Film.hpp"
#include "film/FrameWorkers.hpp"
#include "player/BuilderCommand.hpp"

namespace filmview {

class Screen;

/// Where a command leaves the builder screen.
enum class BuilderOutcome {
  Stay,    // still shown
  Played,  // the film holds the built state's frames, saved nowhere
  Kept,    // the film holds the kept state's frames, loaded from NAME.ber and saved as NAME.osz
  Left,    // left; the film is as it was
};

class BuilderSession {
 public:
  /// Opens on screen for the film shown, from its state, grid and frame shown; all three
  /// outlive the session. Draws the builder screen.
  BuilderSession(Screen& screen, Film& film, FrameWorkers& workers);
  BuilderSession(const BuilderSession&) = delete;
  BuilderSession& operator=(const BuilderSession&) = delete;

  /// Carries out one command and draws the screen again while it is still shown.
  BuilderOutcome Command(BuilderCommand command);
  /// The pointer at a point of the picture: a press on a clock takes it, moves drag its hand,
  /// the release lets go; each is drawn at once.
  void Press(int x, int y);
  void Move(int x, int y);
  void Release(int x, int y);

  /// Draws the whole builder screen on the hidden page and shows it.
  void Redraw();

  const StateBuilder& builder() const { return builder_; }
  /// CP437 lines for the player to report, from the last command, shown over the footer;
  /// cleared by the next command or press on a clock.
  const std::vector<std::string>& messages() const { return messages_; }

 private:
  /// Leaves graphics for a question on the text console and comes back, redrawn.
  template <class Ask>
  auto OnTextScreen(Ask ask);
  BuilderOutcome AskCat(CatParity parity);
  BuilderOutcome Keep();
  BuilderOutcome Play();

  Screen& screen_;          // the pages drawn on, the console and keyboard of the questions
  Film& film_;              // the film shown, until Play or Keep replaces it
  FrameWorkers& workers_;   // the threads a film is computed on
  StateBuilder builder_;    // the state as built so far
  Complex catAlpha_{1, 1};  // the α a cat question offers: the one asked last
  std::vector<std::string> messages_;  // what the last command has to say, CP437
};

}  // namespace filmview
