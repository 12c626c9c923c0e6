// Key scripts: what each character and token turns into, and what is refused.
#include "platform/KeyScript.hpp"

#include <gtest/gtest.h>

namespace filmview {

namespace {

using Kind = ScriptStep::Kind;

// One key press: a single byte for a plain key, or a zero byte and a second code for an extended
// one. Members a step does not use stay empty or zero.
ScriptStep Key(std::string codes) {
  return {Kind::Key, std::move(codes), 0, {}};
}
ScriptStep Idle(int looks) {
  return {Kind::Idle, {}, looks, {}};
}
ScriptStep Shot(std::string file) {
  return {Kind::Shot, {}, 0, std::move(file)};
}
// Serves all four pointer kinds, which differ only in kind; Click is the default.
ScriptStep Click(int x, int y, Kind kind = Kind::Click) {
  return {kind, {}, 0, {}, x, y};
}

struct ParseCase {
  const char* script;
  std::vector<ScriptStep> steps;
};

// Text outside braces becomes one key step per character, turned from UTF-8 into its CP437 byte; a
// token in braces becomes one step of its own kind. In "{{}" the first two characters stand for
// one open brace, and the closing brace left over is an ordinary key.
TEST(KeyScriptParse, CharsAndTokens_BecomeSteps) {
  // Built from a list of chars, because a string made from a literal would end at the leading zero
  // byte.
  const std::string up{'\0', '\x48'};
  const ParseCase cases[] = {
      {"", {}},
      {"aZ1 ", {Key("a"), Key("Z"), Key("1"), Key(" ")}},
      {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F",  // äöüÄÖÜß
       {Key("\x84"), Key("\x94"), Key("\x81"), Key("\x8E"), Key("\x99"), Key("\x9A"), Key("\xE1")}},
      {"\xCE\xB1\xCE\xA6\xCE\x98\xC2\xB0\xC2\xB2",  // αΦΘ°²
       {Key("\xE0"), Key("\xE8"), Key("\xE9"), Key("\xF8"), Key("\xFD")}},
      {"{Esc}{Enter}{Backspace}{Tab}", {Key("\x1B"), Key("\r"), Key("\b"), Key("\t")}},
      {"{Up}{Down}{Left}{Right}",
       {Key(up), Key(std::string{'\0', '\x50'}), Key(std::string{'\0', '\x4B'}),
        Key(std::string{'\0', '\x4D'})}},
      {"{Home}{End}{PgUp}{PgDn}{Ins}{Del}",
       {Key(std::string{'\0', '\x47'}), Key(std::string{'\0', '\x4F'}),
        Key(std::string{'\0', '\x49'}), Key(std::string{'\0', '\x51'}),
        Key(std::string{'\0', '\x52'}), Key(std::string{'\0', '\x53'})}},
      {"{F1}{F10}", {Key(std::string{'\0', '\x3B'}), Key(std::string{'\0', '\x44'})}},
      {"{{}", {Key("{"), Key("}")}},
      {"a{idle 3}b{idle 0}", {Key("a"), Idle(3), Key("b"), Idle(0)}},
      {"{shot out/a b.png}{Esc}", {Shot("out/a b.png"), Key("\x1B")}},
      {"{click 520 305}1{click 0 0}{click 639 349}",
       {Click(520, 305), Key("1"), Click(0, 0), Click(639, 349)}},
      {"{press 1 2}{move 639 349}{release 0 0}",
       {Click(1, 2, Kind::Press), Click(639, 349, Kind::Move), Click(0, 0, Kind::Release)}},
  };
  for (const ParseCase& c : cases) {
    auto parsed = ParseKeyScript(c.script);
    // Must be an ASSERT: the next line reads the steps, which exist only after a successful parse.
    ASSERT_TRUE(parsed) << c.script << ": " << parsed.message();
    EXPECT_EQ(*parsed, c.steps) << c.script;
  }
}

// A script that must fail to parse.
struct RefusalCase {
  const char* script;
  const char* messagePart;  // the error must name what was wrong
};

// Token names are matched exactly, capitals included, so {esc} is refused although {Esc} is a key.
// Pointer positions must lie on the page, 0 to 639 and 0 to 349; 640 and 350 are the first values
// past it. The numbers must be separated by exactly one space. 99999999999 is more than a 32-bit
// count of looks can hold.
TEST(KeyScriptParse, KeylessText_Refused) {
  const RefusalCase cases[] = {
      {"ab\xE2\x82\xAC", "\xE2\x82\xAC"},  // the euro sign has no CP437 code
      {"\xE2\x82\xAC", "U+20AC"},
      {"a\nb", "control character"},  // a line break is {Enter}
      {"{Escape}", "{Escape}"},
      {"{esc}", "{esc}"},
      {"{idle}", "{idle}"},
      {"{idle x}", "idle"},
      {"{idle -1}", "idle"},
      {"{idle 99999999999}", "idle"},
      {"{shot }", "{shot }"},
      {"{click 640 0}", "640 0"},
      {"{click 0 350}", "0 350"},
      {"{click -1 5}", "-1 5"},
      {"{click 5}", "click"},
      {"{click 5 5 5}", "5 5 5"},
      {"{click 5  5}", "click"},
      {"{click x y}", "x y"},
      {"{press 640 0}", "{press X Y}"},
      {"{move 5}", "{move X Y}"},
      {"{release}", "{release}"},
      {"{pressed 1 2}", "{pressed 1 2}"},
      {"abc{Enter", "without"},
      {"\xC3", "UTF-8"},          // cut-off sequence
      {"\xC3\x28", "UTF-8"},      // bad continuation byte
      {"\xC0\xAF", "UTF-8"},      // overlong encoding of '/'
      {"\xED\xA0\x80", "UTF-8"},  // a lone surrogate
  };
  for (const RefusalCase& c : cases) {
    auto parsed = ParseKeyScript(c.script);
    EXPECT_FALSE(parsed) << c.script;
    // Only a part is searched for, so the wording around it may change as long as the message
    // still names the offending text.
    EXPECT_NE(parsed.message().find(c.messagePart), std::string::npos)
        << c.script << ": " << parsed.message();
  }
}

}  // namespace

}  // namespace filmview
