// The prompt lines of the computation dialog: a label, the offered value in brackets and one
// typed line, which replaces the value, keeps it (an empty line, or a number not acceptable), is
// asked again (no number), or leaves the dialog (Esc).
// Also the wait for a key, shared by the dialog's question and the player's still screens.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Colour.hpp"
#include "platform/PointerEvent.hpp"

namespace filmview {

/// The text screens' colours: the dialog's and the help screen's.
inline constexpr Colour kTextScreenBackground = Colour::Blue;
inline constexpr Colour kHeadingColour = Colour::Yellow;       // the first line, the help text
inline constexpr Colour kQuestionColour = Colour::LightGreen;  // prompt labels and questions
inline constexpr Colour kValueColour = Colour::LightMagenta;   // offered values and echoes
inline constexpr Colour kWarningColour = Colour::White;        // what the user should know

class Keyboard;
class Screen;
class TextConsole;

/// Decides whether a value that was typed and understood may replace the offered one.
template <typename T>
using Acceptable = std::function<bool(T)>;

/// How a prompt ended: with an answer (Enter alone keeps the offered value), or with Esc, which
/// leaves the dialog.
enum class PromptEnd { Answered, Left };

/// Writes the label (right-aligned, kQuestionColour), "? " and "[offered]" (kValueColour), then
/// reads one line with its echo after the bracket; nullopt when Esc ended it.
std::optional<std::string> ReadPromptLine(TextConsole& console, Keyboard& keyboard,
                                          std::string_view label, std::string_view offered);

/// One prompt for a real ("1,5" is read as 1.5); the value changes only to an understood number
/// that is acceptable. A line that is no number is refused with one line, and the prompt is
/// asked again.
PromptEnd AskReal(TextConsole& console, Keyboard& keyboard, std::string_view label,
                  long double& value, const Acceptable<long double>& acceptable = {});

/// One prompt for a small integer, stored in its low 8 bits; asked again as AskReal is.
PromptEnd AskByte(TextConsole& console, Keyboard& keyboard, std::string_view label,
                  std::uint8_t& value, const Acceptable<std::uint8_t>& acceptable = {});

/// One prompt for an integer, stored in its low 16 bits; asked again as AskReal is.
PromptEnd AskWord(TextConsole& console, Keyboard& keyboard, std::string_view label,
                  std::uint16_t& value);

/// One prompt for an angle in whole degrees, stored modulo 360 (−30 gives 330); asked again as
/// AskReal is.
PromptEnd AskDegrees(TextConsole& console, Keyboard& keyboard, std::string_view label,
                     std::uint16_t& degrees);

/// Waits, keeping the window responsive, until a key is pressed; the key is left waiting.
void WaitForKey(Screen& screen);
/// Waits as WaitForKey does, or until a pointer event that matters waits (it is left waiting);
/// the pointer events that do not matter are dropped.
void WaitForKeyOrPointer(Screen& screen, const std::function<bool(const PointerEvent&)>& matters);

}  // namespace filmview
