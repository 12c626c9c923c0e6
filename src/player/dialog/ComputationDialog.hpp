// The computation dialog of the keys "K", "Q" and "N": on the text console it asks for a new
// state's parameters, the film's dimensions and the film file's name, each prompt offering the
// value the film shown holds, and returns the answers with every limit applied, or nothing when
// Esc left it. It changes no film; the player computes the new one from the answers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "film/Film.hpp"
#include "player/dialog/Prompts.hpp"  // PromptEnd

namespace filmview {

class Screen;

/// What the dialog found out: everything a new film is computed from besides its frames.
struct DialogAnswers {
  StateKind kind = Kind::None;  // coherent, squeezed or number states
  // the state's parameters: α for kinds 1 and 2, s and θ for kind 2
  Complex alpha{};
  long double squeezeDegree = 0;
  long double squeezeAngle = 0;  // radians, a whole number of degrees after the dialog
  // the film's dimensions, as highest indices
  long double xmax = 0;
  std::uint8_t maxFrame = 0;
  std::uint16_t maxPoint = 0;
  std::uint8_t maxCoefficient = 0;
  std::string fileName;  // the film file's name in the current folder, with ".osz", CP437
  // The file fileName names holds the film shown (loaded from or saved to it in this run):
  // Enter saves there without a question.
  bool fileHoldsFilm = false;
};

/// Returns the answers the dialog offers for a film whose state is state: the values it holds.
DialogAnswers OfferedAnswers(const StateRecord& state);

/// Writes the answers into the state's fields; coefficients are left to the caller.
void StoreAnswers(const DialogAnswers& answers, StateRecord& state);

class ComputationDialog {
 public:
  /// The dialog writes on screen's text console and reads its keyboard; screen outlives it.
  explicit ComputationDialog(Screen& screen) : screen_(screen) {}
  ComputationDialog(const ComputationDialog&) = delete;
  ComputationDialog& operator=(const ComputationDialog&) = delete;

  /// Clears the console, writes the heading and asks for a film of kind (coherent, squeezed or
  /// number states), each prompt offering the value in offered; a film has at most
  /// lastFrame + 1 frames. Returns once every prompt has an answer and the file name is
  /// settled; nullopt once Esc was pressed at a prompt or at the overwrite question.
  std::optional<DialogAnswers> Ask(StateKind kind, const DialogAnswers& offered,
                                   std::uint16_t lastFrame);

  enum class Overwrite { Yes, No, Left };  // the answer to the overwrite question

  /// The line saying why a typed name is asked for again, or empty when it is taken; the
  /// builder's question for a name keeps the same rules.
  static std::string_view NameRefusal(const std::string& typed);
  /// Asks whether the existing file name may be replaced: "J", "N", or Esc to leave the dialog.
  Overwrite ConfirmOverwrite(const std::string& name);

 private:
  PromptEnd AskStateParameters(DialogAnswers& answers);
  PromptEnd AskDimensions(DialogAnswers& answers, std::uint16_t lastFrame);
  PromptEnd AskCoefficientCount(DialogAnswers& answers);
  /// Warns when the coefficients hold too little of the norm and asks for their number again,
  /// the number that holds enough offered.
  PromptEnd WarnOfMissingNorm(DialogAnswers& answers);
  PromptEnd AskFileName(DialogAnswers& answers);

  Screen& screen_;  // its console shows the dialog, its keyboard gives the answers
};

}  // namespace filmview
