// The keyboard of the player: one queue of PC key codes, fed by the window, by a key
// script, or both. Every KeyPressed, ReadKey and line input is a "look"; a key script
// hands its keys over only at looks, the way a typist's keys arrive between two polls.
// The pointer's presses, moves and releases wait in the same queue as events of their own;
// looks for a key pass over them, and over a page's choices of a catalog entry. At most
// kMostWaitingKeys keys wait (Esc is always taken).
#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/KeyScript.hpp"
#include "platform/PointerEvent.hpp"

namespace filmview {

class Backend;

/// PC key codes as ReadKey returns them; extended keys come as 0 followed by a scan code.
namespace keys {
inline constexpr std::uint8_t kExtended = 0;
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEsc = 27;
inline constexpr std::uint8_t kScanF1 = 0x3B;  // F1..F10 are 0x3B..0x44
inline constexpr std::uint8_t kScanHome = 0x47;
inline constexpr std::uint8_t kScanUp = 0x48;
inline constexpr std::uint8_t kScanPgUp = 0x49;
inline constexpr std::uint8_t kScanLeft = 0x4B;
inline constexpr std::uint8_t kScanRight = 0x4D;
inline constexpr std::uint8_t kScanEnd = 0x4F;
inline constexpr std::uint8_t kScanDown = 0x50;
inline constexpr std::uint8_t kScanPgDn = 0x51;
inline constexpr std::uint8_t kScanIns = 0x52;
inline constexpr std::uint8_t kScanDel = 0x53;
}  // namespace keys

/// The keys that are commands rather than characters; back ends report them by this name.
enum class CommandKey {
  Enter,
  Esc,
  Backspace,
  Tab,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PgUp,
  PgDn,
  Ins,
  Del,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
};

/// The PC codes of a command key: one code, or 0 and the scan code.
std::string CommandKeyCodes(CommandKey key);
/// The CP437 codes of UTF-8 text typed; characters without one are left out.
std::string TypedTextCodes(std::string_view utf8);

/// The most keys (a character, a command key, or a line of text put in at once) that wait
/// unread; a key beyond them is dropped, so that a hammered keyboard cannot delay the next
/// command for long. Esc, pointer presses and releases, and a script's keys are never dropped.
inline constexpr std::size_t kMostWaitingKeys = 64;

/// Thrown at a look (or a delay) once the user closed the window, or when a headless run has
/// no scripted key left; the session catches it and shuts down as after Esc, with exit code 0.
class QuitRequested : public std::exception {
 public:
  const char* what() const noexcept override { return "quit requested"; }
};

/// What a look does when no key waits and the key script has nothing more to type.
enum class WhenScriptEnds {
  Quit,             // headless: the run is over, the look throws QuitRequested
  WaitForKeyboard,  // window: the real keyboard takes over
};

class Keyboard {
 public:
  /// Keys come from backend's events (nullptr: only from the script and PushKey).
  explicit Keyboard(Backend* backend = nullptr,
                    WhenScriptEnds whenScriptEnds = WhenScriptEnds::Quit);
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  /// Keys of script are typed in order before the real keyboard: each one only at a look
  /// that follows a look which found nothing (the very first look counts as following one),
  /// both codes of an extended key at once.
  void SetScript(KeyScript script);
  /// Called at every look and before every wait, so that what became visible is shown.
  void SetPresenter(std::function<void()> presenter) { presenter_ = std::move(presenter); }
  /// Writes the snapshot of what is shown to a file; false when it could not be written.
  void SetSnapshotWriter(std::function<bool(const std::string&)> writer) {
    snapshotWriter_ = std::move(writer);
  }

  /// A line of text is asked for (true) or has been typed (false); the back end is told.
  void SetLineInput(bool active);

  /// True when a key waits; never blocks. Pointer events waiting before it are dropped: where
  /// a key is looked for, the pointer means nothing.
  bool KeyPressed();
  /// The next key code, waiting (and keeping the window responsive) until there is one;
  /// pointer events before it are dropped.
  std::uint8_t ReadKey();
  /// What waits first, after one look as KeyPressed makes it; never blocks.
  enum class Ahead { Nothing, Key, Pointer, Choice };
  Ahead Poll();
  /// The pointer event that waits first, if one does, without a look: PeekPointer leaves it
  /// waiting, ReadPointer takes it.
  std::optional<PointerEvent> PeekPointer() const;
  std::optional<PointerEvent> ReadPointer();
  /// The catalog entry a page's list chose, if that waits first; taken.
  std::optional<int> ReadChoice();

  /// Back ends: one typed character, as its CP437 code.
  void PushKey(std::uint8_t code) { PushKeyCodes(std::string(1, static_cast<char>(code))); }
  /// Back ends: UTF-8 text typed, one key however long; characters without a CP437 code are
  /// dropped.
  void PushText(std::string_view utf8);
  /// Back ends: a command key, queued as its one or two codes together.
  void PushCommandKey(CommandKey key) { PushKeyCodes(CommandKeyCodes(key)); }
  /// Back ends: one key of several codes (a line edited at once), queued together; dropped as
  /// a whole when kMostWaitingKeys wait.
  void PushKeyCodes(std::string codes);
  /// Back ends: the pointer at a point of the 640×350 picture. A move replaces the move that
  /// is still waiting.
  void PushPointer(PointerEvent event);
  /// Back ends: the entry of the whole catalog (0 the first) chosen in a page's list; it waits
  /// as a key does, and is dropped where a key is looked for.
  void PushChoice(int entry);
  /// Back ends: a press and a release at one point.
  void PushClick(int x, int y);
  /// Back ends: the window was closed; the next look or delay throws QuitRequested.
  void RequestQuit() { quitRequested_ = true; }
  /// True once the window was closed, before the look that throws QuitRequested.
  bool QuitPending() const { return quitRequested_; }
  /// Throws QuitRequested once the window was closed; delays call it.
  void ThrowIfQuit() const;

  /// Key codes, pointer presses and releases waiting in the queue: what ends a pause (a move
  /// of the pointer does not).
  std::size_t Waiting() const;
  /// Snapshots that could not be written so far, as their file names.
  const std::vector<std::string>& FailedSnapshots() const { return failedSnapshots_; }

 private:
  // A key's codes, a pointer event (codes empty), or a choice (choice ≥ 0).
  struct Entry {
    std::string codes;
    PointerEvent pointer;
    int choice = -1;
    bool IsKey() const { return !codes.empty(); }
    bool IsPointer() const { return codes.empty() && choice < 0; }
  };

  bool Look();
  void DropPointerAhead();

  Backend* backend_ = nullptr;                            // source of window events; null in tests
  WhenScriptEnds whenScriptEnds_ = WhenScriptEnds::Quit;  // after the script: end the run or wait
  std::deque<Entry> queue_;                               // keys and pointer events not read
  std::optional<KeyScript> script_;                       // keys still to be typed by the script
  bool lastLookFoundNothing_ = true;  // a scripted key may arrive at the next look
  bool quitRequested_ = false;        // the window was closed
  std::function<void()> presenter_;   // shows what became visible since the last present
  std::function<bool(const std::string&)> snapshotWriter_;  // {shot FILE} writer
  std::vector<std::string> failedSnapshots_;  // {shot FILE} files that could not be written
  std::uint64_t lastEmptyPollTicks_ = 0;      // when KeyPressed last found nothing (ms)
};

}  // namespace filmview
