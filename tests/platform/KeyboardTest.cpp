// The keyboard queue and the typist rule of key scripts: which look receives which key.
#include "platform/Keyboard.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace filmview {

namespace {

// Runs looks on a keyboard fed by script: 'p' is KeyPressed, 'r' is ReadKey, 'P' is ReadPointer.
// The trace shows "p1"/"p0", "r<code>", "P<p|m|r><x>,<y>" or "P-", "S:<file>" for each snapshot
// written and "Q" for the end.
std::string PointerTrace(const std::optional<PointerEvent>& event) {
  if (!event) return "P-";
  // Indexed by the value of the action, so the letters must stand in the order of PointerAction:
  // press, move, release.
  const char* actions = "pmr";
  return std::string("P") + actions[static_cast<int>(event->action)] + std::to_string(event->x) +
         "," + std::to_string(event->y);
}

// Makes one call on the keyboard for each letter of looks and joins what came back with spaces.
// With script "a" and looks "rr" the first read gives "r97", the second finds the script finished
// and adds "Q".
std::string Trace(const char* script, const char* looks,
                  WhenScriptEnds whenScriptEnds = WhenScriptEnds::Quit) {
  Keyboard keyboard(nullptr, whenScriptEnds);
  auto parsed = ParseKeyScript(script);
  EXPECT_TRUE(parsed) << parsed.message();
  keyboard.SetScript(KeyScript(parsed ? *parsed : std::vector<ScriptStep>{}));
  std::string trace;
  auto add = [&trace](const std::string& item) { trace += (trace.empty() ? "" : " ") + item; };
  // Records the file name instead of writing anything; returning true reports the snapshot as
  // written.
  keyboard.SetSnapshotWriter([&add](const std::string& file) {
    add("S:" + file);
    return true;
  });
  try {
    for (const char* look = looks; *look; ++look) {
      if (*look == 'p') add(keyboard.KeyPressed() ? "p1" : "p0");
      if (*look == 'r') add("r" + std::to_string(keyboard.ReadKey()));
      if (*look == 'P') {
        // Poll is the look that lets the script hand over its next step; ReadPointer then takes a
        // pointer event if one is at the front.
        keyboard.Poll();
        add(PointerTrace(keyboard.ReadPointer()));
      }
    }
  } catch (const QuitRequested&) {
    // The exception leaves the loop, so looks after the end are not made and Q is the last item of
    // a trace.
    add("Q");
  }
  return trace;
}

struct TypistCase {
  const char* what;
  const char* script;
  const char* looks;
  const char* trace;
};

// After a key has been read, the next look finds nothing and the one after that brings the
// following key. For "ab" with "prpprpp": a arrives and is read, one look is empty, b arrives and
// is read, one look is empty, and the last look meets the end of the script.
TEST(KeyboardTypist, EmptyLook_NextKeyArrives) {
  // In "a{idle 1}b" two looks in a row are empty: the first is the usual one after reading a, the
  // second is the pause itself. The two codes of {Up} belong to one key, so the look between them
  // still gives p1.
  const TypistCase cases[] = {
      {"one key per empty look", "ab", "prpprpp", "p1 r97 p0 p1 r98 p0 Q"},
      {"a waiting key stays waiting", "ab", "pprr", "p1 p1 r97 r98"},
      {"both codes of an extended key together", "{Up}x", "prprppr", "p1 r0 p1 r72 p0 p1 r120"},
      {"the key after a read is not there at once", "ab", "rpr", "r97 p0 r98"},
      {"discarding after W takes just one key", "Wxy", "prpprpprp",
       "p1 r87 p0 p1 r120 p0 p1 r121 p0"},
      {"idle looks find nothing", "{idle 2}a", "pppr", "p0 p0 p1 r97"},
      {"idle counts only looks that could type", "a{idle 1}b", "prpppr", "p1 r97 p0 p0 p1 r98"},
      {"idle 0 is no pause", "{idle 0}a", "p", "p1"},
      {"ReadKey waits through a pause", "{idle 5}z", "r", "r122"},
      {"an empty script ends at the first look", "", "p", "Q"},
      {"ReadKey ends when the script does", "a", "rr", "r97 Q"},
      {"a shot is taken where the next key would arrive", "a{shot s.png}b", "prppr",
       "p1 r97 p0 S:s.png p1 r98"},
      {"a final shot is written before the end", "a{shot e.png}", "prpp", "p1 r97 p0 S:e.png Q"},
      {"a leading shot is written at the first look", "{shot f.png}{idle 1}", "pp", "S:f.png p0 Q"},
      {"braces", "{{", "r", "r123"},
      {"a click is a press and a release", "{click 5 6}a", "PPPpr", "Pp5,6 Pr5,6 P- p1 r97"},
      {"pointer steps one per look", "{press 1 2}{move 3 4}{release 5 6}", "PPPPPPP",
       "Pp1,2 P- Pm3,4 P- Pr5,6 P- Q"},
      {"a look for a key passes over the pointer", "{press 1 2}a", "ppr", "p0 p1 r97"},
      {"a pointer look leaves a key waiting", "a", "Ppr", "P- p1 r97"},
  };
  for (const TypistCase& c : cases) {
    EXPECT_EQ(Trace(c.script, c.looks), c.trace) << c.what;
  }
}

// With WaitForKeyboard a finished script just leaves the queue empty; with Quit the fourth look
// would have thrown.
TEST(KeyboardTypist, ScriptEndsInWindow_Waits) {
  EXPECT_EQ(Trace("a", "prppp", WhenScriptEnds::WaitForKeyboard), "p1 r97 p0 p0 p0");
}

// One look writes both shots and still brings the x. A failed snapshot does not stop the script;
// its name is kept in FailedSnapshots.
TEST(KeyboardTypist, FailedShot_Remembered) {
  Keyboard keyboard(nullptr, WhenScriptEnds::Quit);
  keyboard.SetScript(KeyScript(*ParseKeyScript("{shot a.png}{shot b.png}x")));
  keyboard.SetSnapshotWriter([](const std::string& file) { return file == "a.png"; });
  EXPECT_TRUE(keyboard.KeyPressed());
  EXPECT_EQ(keyboard.FailedSnapshots(), std::vector<std::string>{"b.png"});
}

// Quitting goes before a key that already waits, and the request is not used up by the first
// throw: every later call throws too.
TEST(KeyboardQueue, WindowClosed_NextLookEnds) {
  Keyboard keyboard(nullptr, WhenScriptEnds::WaitForKeyboard);
  keyboard.PushKey('a');
  keyboard.RequestQuit();
  EXPECT_THROW(keyboard.KeyPressed(), QuitRequested);
  EXPECT_THROW(keyboard.ReadKey(), QuitRequested);
  EXPECT_THROW(keyboard.ThrowIfQuit(), QuitRequested);
}

// Events are handed out in order, and a waiting key holds back the pointer events behind it until
// it is read.
TEST(KeyboardQueue, Pointer_MovesCoalescedPressesKept) {
  Keyboard keyboard(nullptr, WhenScriptEnds::Quit);
  keyboard.PushPointer({PointerAction::Move, 1, 1});
  keyboard.PushPointer({PointerAction::Press, 2, 2});
  keyboard.PushKey('k');
  keyboard.PushPointer({PointerAction::Move, 3, 3});
  keyboard.PushPointer({PointerAction::Move, 4, 4});
  // Queues a press and a release at the same place, seen below as Pp5,5 and Pr5,5.
  keyboard.PushClick(5, 5);
  std::string trace;
  for (int i = 0; i < 5; ++i) trace += PointerTrace(keyboard.ReadPointer()) + " ";
  EXPECT_EQ(trace, "Pp2,2 P- P- P- P- ") << "the key waits before the rest";
  EXPECT_EQ(keyboard.ReadKey(), 'k');
  // Once k is read the rest comes free. Of the moves to (1, 1), (3, 3) and (4, 4) only the last is
  // left, while the presses and the release all arrive.
  trace.clear();
  for (int i = 0; i < 4; ++i) trace += PointerTrace(keyboard.ReadPointer()) + " ";
  EXPECT_EQ(trace, "Pm4,4 Pp5,5 Pr5,5 P- ") << "only the latest move waits";
  keyboard.PushPointer({PointerAction::Move, 6, 6});
  EXPECT_EQ(keyboard.Waiting(), 0u) << "a move does not end a pause";
  keyboard.PushPointer({PointerAction::Press, 6, 6});
  EXPECT_EQ(keyboard.Waiting(), 1u);
}

// A page's choice of a catalog entry waits in turn with the keys, ends a pause as a key does,
// and is passed over where a key is looked for; a hammered list is bounded as keys are.
TEST(KeyboardQueue, Choice_InTurnDroppedWhereAKeyIsLookedFor) {
  Keyboard keyboard(nullptr, WhenScriptEnds::Quit);
  keyboard.PushKey('a');
  keyboard.PushChoice(5);
  // Negative numbers are ignored, so the count below is 3: a, the choice 5 and b.
  keyboard.PushChoice(-1);  // no entry
  keyboard.PushKey('b');
  EXPECT_EQ(keyboard.Waiting(), 3u);
  EXPECT_EQ(keyboard.Poll(), Keyboard::Ahead::Key);
  EXPECT_EQ(keyboard.ReadChoice(), std::nullopt) << "a key waits first";
  EXPECT_EQ(keyboard.ReadKey(), 'a');
  EXPECT_EQ(keyboard.Poll(), Keyboard::Ahead::Choice);
  EXPECT_EQ(keyboard.PeekPointer(), std::nullopt) << "a choice is no pointer event";
  EXPECT_EQ(keyboard.ReadChoice(), 5);
  EXPECT_EQ(keyboard.ReadKey(), 'b');
  keyboard.PushChoice(2);
  keyboard.PushKey('x');
  // Looking for a key removes the choice in front of x, so it cannot turn up later.
  ASSERT_TRUE(keyboard.KeyPressed());
  EXPECT_EQ(keyboard.ReadKey(), 'x');
  EXPECT_EQ(keyboard.ReadChoice(), std::nullopt) << "the key's look dropped the choice";
  // Pushes twice as many as fit; the surplus is dropped and the count stops at the bound.
  for (std::size_t i = 0; i < 2 * kMostWaitingKeys; ++i) keyboard.PushChoice(1);
  EXPECT_EQ(keyboard.Waiting(), kMostWaitingKeys);
}

// A hammered keyboard: keys beyond the bound are dropped, Esc and the pointer's presses and
// releases never; a line put in at once is one key, and a script is not bounded.
TEST(KeyboardQueue, ManyKeys_BoundedButEscAndPressesKept) {
  Keyboard keyboard(nullptr, WhenScriptEnds::Quit);
  // Counts once against the bound although it yields eight codes, which leaves room for
  // kMostWaitingKeys - 1 of the letters that follow.
  keyboard.PushText("12345678");  // one entry of eight codes
  for (int i = 0; i < 200; ++i) keyboard.PushKey('a');
  // The queue is full by now, so Up and the line are dropped whole, while Esc and the click still
  // get in.
  keyboard.PushCommandKey(CommandKey::Up);
  keyboard.PushText("line");
  keyboard.PushCommandKey(CommandKey::Esc);
  keyboard.PushClick(7, 8);
  std::string codes;
  while (keyboard.KeyPressed()) codes += static_cast<char>(keyboard.ReadKey());
  EXPECT_EQ(codes, "12345678" + std::string(kMostWaitingKeys - 1, 'a') + "\x1B");
  // A full queue still takes the pointer's press and release, and drops the next key.
  Keyboard again(nullptr, WhenScriptEnds::Quit);
  for (std::size_t i = 0; i < kMostWaitingKeys; ++i) again.PushKey('a');
  again.PushClick(7, 8);
  again.PushKey('b');
  // The press and the release went in above the bound; b did not.
  EXPECT_EQ(again.Waiting(), kMostWaitingKeys + 2);
  std::string script(500, 'x');
  Keyboard scripted(nullptr, WhenScriptEnds::Quit);
  scripted.SetScript(KeyScript(*ParseKeyScript(script)));
  std::string typed;
  try {
    // Ends only through the exception that ReadKey throws when the script runs out.
    for (;;) typed += static_cast<char>(scripted.ReadKey());
  } catch (const QuitRequested&) {
  }
  EXPECT_EQ(typed, script);
}

// Keys already in the queue are handed out before the script types its next one.
TEST(KeyboardQueue, RealKey_BeforeScriptKey) {
  Keyboard keyboard(nullptr, WhenScriptEnds::Quit);
  keyboard.SetScript(KeyScript(*ParseKeyScript("s")));
  keyboard.PushKey('k');
  EXPECT_EQ(keyboard.ReadKey(), 'k');
  EXPECT_EQ(keyboard.ReadKey(), 's');
}

// The codes a keyboard without a script hands out after push has queued them.
template <class Push>
std::string QueuedCodes(Push push) {
  // Reads for as long as something waits. An entry counts until its last code is taken, so both
  // bytes of an extended key come out; if the push was dropped, the result is empty.
  Keyboard keyboard(nullptr, WhenScriptEnds::Quit);
  push(keyboard);
  std::string got;
  while (keyboard.Waiting() > 0) got += static_cast<char>(keyboard.ReadKey());
  return got;
}

// A std::string for the codes, so that an empty result can be expected as well.
struct TextCase {
  const char* utf8;
  std::string codes;
};

// Typed text is treated more mildly than a script: a character without a CP437 code is left out
// and its neighbours stay, so "x€y" gives "xy", where ParseKeyScript refuses the whole text.
TEST(KeyboardQueue, Text_BecomesCp437Codes) {
  const TextCase cases[] = {
      {"a", "a"},
      {"\xC3\xA4", "\x84"},                          // ä
      {"\xC3\x84\xC3\x96\xC3\x9C", "\x8E\x99\x9A"},  // ÄÖÜ
      {"\xC3\xB6\xC3\xBC\xC3\x9F", "\x94\x81\xE1"},  // öüß
      {"x\xE2\x82\xACy", "xy"},                      // € has no code: dropped
      {"\xFF", ""},                                  // not UTF-8: dropped
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(QueuedCodes([&](Keyboard& keyboard) { keyboard.PushText(c.utf8); }), c.codes)
        << c.utf8;
  }
}

// Enter, Esc, Backspace and Tab give one control code; the other keys here give a zero byte
// followed by a key code. The function keys are numbered in a row: F1 is 0x3B, so F5 is 0x3B + 4 =
// 0x3F and F10 is 0x44.
TEST(KeyboardQueue, CommandKeys_GivePcCodes) {
  const std::pair<CommandKey, std::string> cases[] = {
      {CommandKey::Enter, "\r"},
      {CommandKey::Esc, "\x1B"},
      {CommandKey::Backspace, "\b"},
      {CommandKey::Tab, "\t"},
      {CommandKey::Up, std::string{'\0', '\x48'}},
      {CommandKey::Down, std::string{'\0', '\x50'}},
      {CommandKey::Left, std::string{'\0', '\x4B'}},
      {CommandKey::Right, std::string{'\0', '\x4D'}},
      {CommandKey::Home, std::string{'\0', '\x47'}},
      {CommandKey::End, std::string{'\0', '\x4F'}},
      {CommandKey::PgUp, std::string{'\0', '\x49'}},
      {CommandKey::PgDn, std::string{'\0', '\x51'}},
      {CommandKey::Ins, std::string{'\0', '\x52'}},
      {CommandKey::Del, std::string{'\0', '\x53'}},
      {CommandKey::F1, std::string{'\0', '\x3B'}},
      {CommandKey::F5, std::string{'\0', '\x3F'}},
      {CommandKey::F10, std::string{'\0', '\x44'}},
  };
  for (const auto& [command, codes] : cases) {
    const CommandKey key = command;  // a binding of its own for the lambda to capture
    EXPECT_EQ(QueuedCodes([key](Keyboard& keyboard) { keyboard.PushCommandKey(key); }), codes)
        << static_cast<int>(key);
  }
}

}  // namespace

}  // namespace filmview
