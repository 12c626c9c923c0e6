/*
 * Turns a key script into steps and then deals them out one look at a time. The parser walks the
 * text once, and the first thing it cannot read refuses the whole script with a message. The
 * typist keeps its place in next_ and, within a pause, in idleLeft_. Each call to Type gathers
 * snapshots until a pause, key or pointer step ends the look, so the program can react to one step
 * before the next arrives.
 */
#include "platform/KeyScript.hpp"

#include <array>
#include <charconv>  // std::from_chars for {idle N} and the points of pointer steps
#include <utility>

#include "platform/Keyboard.hpp"  // CommandKeyCodes
#include "text/CodePage.hpp"      // CharacterToCp437: each character is one key
#include "text/Utf8.hpp"          // NextCharacter, AppendUtf8

namespace filmview {

namespace {

// The name is compared exactly, case included, so {esc} is refused as an unknown token.
struct NamedKey {
  std::string_view name;
  CommandKey key;
};

constexpr std::array<NamedKey, 24> kNamedKeys = {{
    {"Esc", CommandKey::Esc},   {"Enter", CommandKey::Enter}, {"Backspace", CommandKey::Backspace},
    {"Tab", CommandKey::Tab},   {"Up", CommandKey::Up},       {"Down", CommandKey::Down},
    {"Left", CommandKey::Left}, {"Right", CommandKey::Right}, {"Home", CommandKey::Home},
    {"End", CommandKey::End},   {"PgUp", CommandKey::PgUp},   {"PgDn", CommandKey::PgDn},
    {"Ins", CommandKey::Ins},   {"Del", CommandKey::Del},     {"F1", CommandKey::F1},
    {"F2", CommandKey::F2},     {"F3", CommandKey::F3},       {"F4", CommandKey::F4},
    {"F5", CommandKey::F5},     {"F6", CommandKey::F6},       {"F7", CommandKey::F7},
    {"F8", CommandKey::F8},     {"F9", CommandKey::F9},       {"F10", CommandKey::F10},
}};

std::string Utf8Of(char32_t c) {
  std::string out;
  AppendUtf8(out, c);
  return out;
}

// Writes four digits up to U+FFFF and six beyond: shift starts at 12 or 20 and drops by 4, so
// 0x1F600 becomes U+01F600.
std::string Hex(char32_t c) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (int shift = c > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) out += kDigits[c >> shift & 0xF];
  return "U+" + out;
}

using Steps = std::vector<ScriptStep>;

// Anything but Move and Release counts as a press; Type handles Click itself and never passes it
// here.
PointerAction PointerActionOf(ScriptStep::Kind kind) {
  if (kind == ScriptStep::Kind::Move) return PointerAction::Move;
  return kind == ScriptStep::Kind::Release ? PointerAction::Release : PointerAction::Press;
}

// "X Y" of {click X Y}, {press X Y}, {move X Y} and {release X Y}: a point of the 640×350
// picture.
Result<ScriptStep> ParsePoint(ScriptStep::Kind kind, std::string_view word,
                              std::string_view point) {
  const auto failed = [word, point] {
    return Result<ScriptStep>::Failed("key script: {" + std::string(word) +
                                      " X Y} needs a point of the 640x350 screen (0..639 "
                                      "0..349), not \"" +
                                      std::string(point) + "\"");
  };
  int x = -1, y = -1;
  const char* end = point.data() + point.size();
  auto [afterX, xError] = std::from_chars(point.data(), end, x);
  // The end test must come before the dereference. Exactly one space may part the numbers, since
  // from_chars skips no blanks: "320 175" passes, "320  175" and "320" fail.
  if (xError != std::errc{} || afterX == end || *afterX != ' ') return failed();
  auto [afterY, yError] = std::from_chars(afterX + 1, end, y);
  if (yError != std::errc{} || afterY != end) return failed();
  if (x < 0 || x > 639 || y < 0 || y > 349) return failed();
  return ScriptStep{kind, {}, 0, {}, x, y};
}

// A token between braces: a named key, {idle N}, {shot FILE} or {click X Y}; refused when
// unknown.
Result<ScriptStep> ParseToken(std::string_view token) {
  for (const NamedKey& named : kNamedKeys) {
    if (token == named.name)
      return ScriptStep{ScriptStep::Kind::Key, CommandKeyCodes(named.key), 0, {}};
  }
  if (token.starts_with("idle ")) {
    std::string_view digits = token.substr(5);
    int looks = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), looks);
    // The number must fill the token: {idle 5} passes, while {idle 5x} stops short of the end and
    // {idle -1} is negative.
    if (ec == std::errc{} && end == digits.data() + digits.size() && looks >= 0 &&
        !digits.empty()) {
      return ScriptStep{ScriptStep::Kind::Idle, {}, looks, {}};
    }
    return Result<ScriptStep>::Failed("key script: {idle N} needs a whole number of looks, not \"" +
                                      std::string(digits) + "\"");
  }
  using Kind = ScriptStep::Kind;
  for (const auto& [word, kind] : {std::pair{std::string_view("click"), Kind::Click},
                                   std::pair{std::string_view("press"), Kind::Press},
                                   std::pair{std::string_view("move"), Kind::Move},
                                   std::pair{std::string_view("release"), Kind::Release}}) {
    // The space is part of the match, so {click} without a point ends as an unknown token, not as
    // a bad point.
    if (token.starts_with(word) && token.size() > word.size() && token[word.size()] == ' ')
      return ParsePoint(kind, word, token.substr(word.size() + 1));
  }
  // The name is everything after the space, further spaces included, and cannot hold a "}", which
  // would have closed the token.
  if (token.starts_with("shot ") && token.size() > 5) {
    return ScriptStep{ScriptStep::Kind::Shot, {}, 0, std::string(token.substr(5))};
  }
  return Result<ScriptStep>::Failed("key script: unknown token {" + std::string(token) + "}");
}

}  // namespace

Result<Steps> ParseKeyScript(std::string_view utf8) {
  Steps steps;
  std::size_t at = 0;
  while (at < utf8.size()) {
    if (utf8[at] == '{') {
      // Tested before the search for "}", so that {{Esc} types the five characters {, E, s, c and
      // } instead of pressing Esc.
      if (utf8.substr(at, 2) == "{{") {
        steps.push_back({ScriptStep::Kind::Key, "{", 0, {}});
        at += 2;
        continue;
      }
      std::size_t close = utf8.find('}', at);
      if (close == std::string_view::npos) {
        return Result<Steps>::Failed(
            "key script: \"{\" without \"}\" (write {{ for the character {)");
      }
      Result<ScriptStep> step = ParseToken(utf8.substr(at + 1, close - at - 1));
      if (!step) return Result<Steps>::Failed(step.status());
      steps.push_back(std::move(*step));
      at = close + 1;
      continue;
    }
    // NextCharacter moves at, so the start is kept for the message to name the byte where the bad
    // character begins.
    std::size_t start = at;
    std::optional<char32_t> c = NextCharacter(utf8, at);
    if (!c) {
      return Result<Steps>::Failed("key script: malformed UTF-8 at byte " + std::to_string(start));
    }
    std::optional<std::uint8_t> code = CharacterToCp437(*c);
    if (!code) {
      return Result<Steps>::Failed(*c < 0x20 || *c == 0x7F
                                       ? "key script: control character " + Hex(*c) +
                                             " (use {Enter}, {Tab}, {Esc} or {Backspace})"
                                       : "key script: \"" + Utf8Of(*c) + "\" (" + Hex(*c) +
                                             ") has no code in code page 437");
    }
    steps.push_back({ScriptStep::Kind::Key, std::string(1, static_cast<char>(*code)), 0, {}});
  }
  return steps;
}

ScriptLook KeyScript::Type() {
  ScriptLook look;
  while (next_ < steps_.size()) {
    ScriptStep& step = steps_[next_];
    switch (step.kind) {
      case ScriptStep::Kind::Shot:
        // A snapshot does not end the look: {shot a.png}{shot b.png}x hands over both files and
        // the key x together, and the files are written before the key waits.
        look.shots.push_back(step.file);
        ++next_;
        continue;
      case ScriptStep::Kind::Idle:
        // A negative idleLeft_ means the pause has not begun. {idle 2} goes from 2 to 1 at the
        // first look and to 0 at the second, and the third look gets the next step. {idle 0} uses
        // up no look.
        if (idleLeft_ < 0) idleLeft_ = step.looks;
        if (idleLeft_ == 0) {
          idleLeft_ = -1;
          ++next_;
          continue;
        }
        if (--idleLeft_ == 0) {
          // Moving on within the last pause look makes Exhausted true at once when the pause ends
          // the script; the reset lets a following pause load its own count.
          idleLeft_ = -1;
          ++next_;
        }
        look.idled = true;
        return look;
      case ScriptStep::Kind::Key:
        look.codes = step.codes;
        ++next_;
        return look;
      case ScriptStep::Kind::Click:
        look.pointer = {{PointerAction::Press, step.x, step.y},
                        {PointerAction::Release, step.x, step.y}};
        ++next_;
        return look;
      case ScriptStep::Kind::Press:
      case ScriptStep::Kind::Move:
      case ScriptStep::Kind::Release:
        look.pointer = {{PointerActionOf(step.kind), step.x, step.y}};
        ++next_;
        return look;
    }
  }
  // Reached when the steps run out; the look may still carry snapshots from the end of the script.
  return look;
}

}  // namespace filmview
