/*
 * Turns typed lines into dialog values, assigning only once an answer has been understood.
 * ReadPromptLine does the writing and reading. The three Ask functions format the current value as
 * the offer, parse the answer and store it as their last step, so an earlier exit leaves the value
 * alone. They return nothing: a caller sees a refused answer only as an unchanged value.
 */
#include "player/Prompts.hpp"

#include "platform/Backend.hpp"  // WaitForEvents
#include "platform/Keyboard.hpp"
#include "platform/Screen.hpp"
#include "platform/TextConsole.hpp"
#include "player/DialogInput.hpp"

namespace filmview {

namespace {

constexpr int kEventWaitMs = 10;  // one wait for window events between two looks at the keys

}  // namespace

std::string ReadPromptLine(TextConsole& console, Keyboard& keyboard, std::string_view label,
                           std::string_view offered) {
  console.TextColor(kQuestionColour);
  console.Write(AlignPromptLabel(label) + "? ");
  console.TextColor(kValueColour);
  console.Write("[" + std::string(offered) + "]");
  return console.ReadLine(keyboard);
}

void AskReal(TextConsole& console, Keyboard& keyboard, std::string_view label, long double& value,
             const Acceptable<long double>& acceptable) {
  const std::string line = ReadPromptLine(console, keyboard, label, OfferedReal(value));
  if (line.empty()) return;
  const auto typed = ReadTypedReal(line);
  if (typed && (!acceptable || acceptable(*typed))) value = *typed;
}

void AskByte(TextConsole& console, Keyboard& keyboard, std::string_view label, std::uint8_t& value,
             const Acceptable<std::uint8_t>& acceptable) {
  const std::string line = ReadPromptLine(console, keyboard, label, OfferedInteger(value));
  if (line.empty()) return;
  const auto typed = ReadTypedInteger(line);
  if (!typed) return;
  // The cut comes before the test, so acceptable judges the byte that would be stored: a typed 300
  // is judged and kept as 44.
  const auto lowBits = static_cast<std::uint8_t>(*typed & 0xFF);
  if (!acceptable || acceptable(lowBits)) value = lowBits;
}

void AskWord(TextConsole& console, Keyboard& keyboard, std::string_view label,
             std::uint16_t& value) {
  const std::string line = ReadPromptLine(console, keyboard, label, OfferedInteger(value));
  if (line.empty()) return;
  // Larger numbers wrap instead of being refused: 70000 is stored as 4464.
  if (const auto typed = ReadTypedInteger(line))
    value = static_cast<std::uint16_t>(*typed & 0xFFFF);
}

void WaitForKey(Screen& screen) {
  // Looking again after each bounded wait notices a key without spinning.
  Keyboard& keyboard = screen.keyboard();
  while (!keyboard.KeyPressed()) screen.backend().WaitForEvents(keyboard, kEventWaitMs);
}

}  // namespace filmview
