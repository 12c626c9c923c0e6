/*
 * Runs single prompts on the text console and waits for keys or pointer events. Each typed prompt
 * goes through AskUntilUnderstood, which reads a line with ReadPromptLine and hands it to a
 * callback that parses and stores it. The integer prompts share AskInteger and differ only in how
 * they narrow the number. The caller's variable is written directly, and only once a line has been
 * understood, so Esc or an empty line leaves it as it was.
 */
#include "player/dialog/Prompts.hpp"

#include "language/Language.hpp"  // Tr: the texts in the chosen language
#include "platform/Backend.hpp"   // WaitForEvents
#include "platform/Keyboard.hpp"
#include "platform/Screen.hpp"
#include "platform/TextConsole.hpp"
#include "player/dialog/DialogInput.hpp"

namespace filmview {

namespace {

constexpr int kEventWaitMs = 10;  // one wait for window events between two looks at the keys

/// Asks until a line is empty or understood by take (which stores what it understood), or Esc
/// leaves; each line not understood is answered with the refusal.
PromptEnd AskUntilUnderstood(TextConsole& console, Keyboard& keyboard, std::string_view label,
                             std::string_view offered, std::string_view refusal,
                             const std::function<bool(std::string_view)>& take) {
  for (;;) {
    const std::optional<std::string> line = ReadPromptLine(console, keyboard, label, offered);
    if (!line) return PromptEnd::Left;
    // An empty line ends the prompt without calling take, which is how the offered value survives.
    // The result of take says only whether the line was understood, not whether the value was
    // stored.
    if (line->empty() || take(*line)) return PromptEnd::Answered;
    // ReadPromptLine leaves the value colour set, so the refusal has to switch back.
    console.TextColor(kQuestionColour);
    console.WriteLine(refusal);
  }
}

/// AskUntilUnderstood for an integer prompt; store gets each typed integer.
PromptEnd AskInteger(TextConsole& console, Keyboard& keyboard, std::string_view label,
                     long long offered, const std::function<void(long long)>& store) {
  return AskUntilUnderstood(console, keyboard, label, OfferedInteger(offered),
                            Tr("Nicht als ganze Zahl verstanden, bitte noch einmal"),
                            [&store](std::string_view line) {
                              const auto typed = ReadTypedInteger(line);
                              if (typed) store(*typed);
                              return typed.has_value();
                            });
}

}  // namespace

// The value colour is still set when the line is read, so the echo matches the offered value.
std::optional<std::string> ReadPromptLine(TextConsole& console, Keyboard& keyboard,
                                          std::string_view label, std::string_view offered) {
  console.TextColor(kQuestionColour);
  console.Write(AlignPromptLabel(label) + "? ");
  console.TextColor(kValueColour);
  console.Write("[" + std::string(offered) + "]");
  return console.ReadLineUnlessEsc(keyboard);
}

PromptEnd AskReal(TextConsole& console, Keyboard& keyboard, std::string_view label,
                  long double& value, const Acceptable<long double>& acceptable) {
  return AskUntilUnderstood(console, keyboard, label, OfferedReal(value),
                            Tr("Nicht als Zahl verstanden, bitte noch einmal"),
                            [&](std::string_view line) {
                              const auto typed = ReadTypedReal(line);
                              // A number that is understood but not acceptable still returns true:
                              // the prompt ends with the old value and shows no refusal. An empty
                              // acceptable admits every number, and must be tested first because
                              // calling an empty std::function throws.
                              if (typed && (!acceptable || acceptable(*typed))) value = *typed;
                              return typed.has_value();
                            });
}

PromptEnd AskByte(TextConsole& console, Keyboard& keyboard, std::string_view label,
                  std::uint8_t& value, const Acceptable<std::uint8_t>& acceptable) {
  return AskInteger(console, keyboard, label, value, [&](long long typed) {
    // Narrowing comes before the check, so acceptable judges the byte that would be stored: 300 is
    // judged as 44, and -1 as 255.
    const auto lowBits = static_cast<std::uint8_t>(typed & 0xFF);
    if (!acceptable || acceptable(lowBits)) value = lowBits;
  });
}

PromptEnd AskWord(TextConsole& console, Keyboard& keyboard, std::string_view label,
                  std::uint16_t& value) {
  // Keeps the number modulo 65536, so 70000 is stored as 4464 and -1 as 65535.
  return AskInteger(console, keyboard, label, value,
                    [&](long long typed) { value = static_cast<std::uint16_t>(typed & 0xFFFF); });
}

PromptEnd AskDegrees(TextConsole& console, Keyboard& keyboard, std::string_view label,
                     std::uint16_t& degrees) {
  return AskInteger(console, keyboard, label, degrees,
                    [&](long long typed) { degrees = WholeTurnDegrees(typed); });
}

void WaitForKey(Screen& screen) {
  Keyboard& keyboard = screen.keyboard();
  while (!keyboard.KeyPressed()) screen.backend().WaitForEvents(keyboard, kEventWaitMs);
}

void WaitForKeyOrPointer(Screen& screen, const std::function<bool(const PointerEvent&)>& matters) {
  Keyboard& keyboard = screen.keyboard();
  for (;;) {
    // Poll tells what is waiting first; a key or choice ends the wait and stays for the caller to
    // read.
    const Keyboard::Ahead ahead = keyboard.Poll();
    if (ahead == Keyboard::Ahead::Key || ahead == Keyboard::Ahead::Choice) return;
    if (ahead == Keyboard::Ahead::Nothing) {
      // With nothing waiting, the loop blocks briefly for window events instead of spinning.
      screen.backend().WaitForEvents(keyboard, kEventWaitMs);
    } else if (matters(*keyboard.PeekPointer())) {
      return;
    } else {
      // The event was only peeked at, so it must be taken out here; otherwise it would stay in
      // front and hide whatever follows it.
      keyboard.ReadPointer();
    }
  }
}

}  // namespace filmview
