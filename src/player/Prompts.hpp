// The prompt lines of the computation dialog: a label, the offered value in brackets and one
// typed line, which either replaces the value or, when it is empty or not understood, keeps it.
// Also the wait for a key, shared by the dialog's question and the player's still screens.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Colour.hpp"

namespace filmview {

/// The text screens' colours: the dialog's and the help screen's.
inline constexpr Colour kTextScreenBackground = Colour::Blue;
inline constexpr Colour kHeadingColour = Colour::Yellow;       // the first line, the help text
inline constexpr Colour kQuestionColour = Colour::LightGreen;  // prompt labels and questions
inline constexpr Colour kValueColour = Colour::LightMagenta;   // offered values and echoes

class Keyboard;
class Screen;
class TextConsole;

/// Decides whether a value that was typed and understood may replace the offered one.
template <typename T>
using Acceptable = std::function<bool(T)>;

/// Writes the label (right-aligned, kQuestionColour), "? " and "[offered]" (kValueColour), then
/// reads one line with its echo after the bracket.
std::string ReadPromptLine(TextConsole& console, Keyboard& keyboard, std::string_view label,
                           std::string_view offered);

/// One prompt for a real; the value changes only to an understood number that is acceptable.
void AskReal(TextConsole& console, Keyboard& keyboard, std::string_view label, long double& value,
             const Acceptable<long double>& acceptable = {});

/// One prompt for a small integer, stored in its low 8 bits.
void AskByte(TextConsole& console, Keyboard& keyboard, std::string_view label, std::uint8_t& value,
             const Acceptable<std::uint8_t>& acceptable = {});

/// One prompt for an integer, stored in its low 16 bits.
void AskWord(TextConsole& console, Keyboard& keyboard, std::string_view label,
             std::uint16_t& value);

/// Waits, keeping the window responsive, until a key is pressed; the key is left waiting.
void WaitForKey(Screen& screen);

}  // namespace filmview
