// Key scripts: the keys a test or a demonstration types before the real keyboard, written
// as UTF-8 text with brace tokens for the keys that are not characters, and the typist
// that hands them to the keyboard one look at a time.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PointerEvent.hpp"
#include "system/Result.hpp"

namespace filmview {

/// One step of a script: a key (one code, or 0 and a scan code), a pause, a snapshot, or a
/// pointer event (a click is a press and a release at one point).
struct ScriptStep {
  enum class Kind { Key, Idle, Shot, Click, Press, Move, Release };
  Kind kind = Kind::Key;
  std::string codes;  // Key: the codes that arrive together
  int looks = 0;      // Idle: how many looks find nothing
  std::string file;   // Shot: the PNG file to write, as typed
  int x = 0;          // Click, Press, Move, Release: the point of the 640×350 picture
  int y = 0;
  bool operator==(const ScriptStep&) const = default;
};

/// Reads a script: each character is one key (mapped to CP437), and {Esc} {Enter}
/// {Backspace} {Tab} {Up} {Down} {Left} {Right} {Home} {End} {PgUp} {PgDn} {Ins} {Del}
/// {F1}..{F10} {{ {idle N} {shot FILE} {click X Y} {press X Y} {move X Y} {release X Y}
/// stand for the rest. Refuses characters without a
/// CP437 code, unknown tokens and unclosed braces with one UTF-8 line naming the offender.
Result<std::vector<ScriptStep>> ParseKeyScript(std::string_view utf8);

/// What one look at the keyboard receives from the script.
struct ScriptLook {
  std::string codes;                  // keys that now wait (both codes of an extended key)
  std::vector<std::string> shots;     // snapshots to write before the look is answered
  bool idled = false;                 // an {idle N} made this look find nothing
  std::vector<PointerEvent> pointer;  // pointer events made at this look
};

/// The typist: hands over the steps in order, one key per look it is allowed to type at.
class KeyScript {
 public:
  KeyScript() = default;
  explicit KeyScript(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}

  /// The typist's move at a look where it may type (no key waits and the previous look
  /// found nothing): pending snapshots, then one pause look, one key or one pointer step.
  ScriptLook Type();
  /// True when every step has been handed over.
  bool Exhausted() const { return next_ >= steps_.size(); }

 private:
  std::vector<ScriptStep> steps_;  // the whole script
  std::size_t next_ = 0;           // the first step not yet handed over
  int idleLeft_ = -1;              // looks left of the pause at next_ (-1: not started)
};

}  // namespace filmview
