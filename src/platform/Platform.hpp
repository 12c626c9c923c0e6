// Everything the player draws with and reads keys from, created in one piece: the back end,
// the drawing state, the text console, the keyboard and the two-page screen.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Backend.hpp"
#include "platform/Graphics.hpp"
#include "platform/Keyboard.hpp"
#include "platform/Screen.hpp"
#include "platform/TextConsole.hpp"
#include "system/Result.hpp"
#include "system/SystemCalls.hpp"  // the seam the snapshot is written through

namespace filmview {

class Platform {
 public:
  /// Takes over backend, which also decides whether a run ends when its key script does.
  explicit Platform(std::unique_ptr<Backend> backend);
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  Backend& backend() { return *backend_; }
  Graphics& graphics() { return graphics_; }
  TextConsole& console() { return console_; }
  Keyboard& keyboard() { return keyboard_; }
  Screen& screen() { return screen_; }

  /// Sets what a `{shot}` target is checked against before it is written: a refusal is reported
  /// as a failed snapshot and nothing is written.
  void SetSnapshotGuard(std::function<Status(const std::string&)> guard) {
    snapshotGuard_ = std::move(guard);
  }

 private:
  bool TakeSnapshot(const std::string& path);

  std::function<Status(const std::string&)> snapshotGuard_;  // empty: every target may be written
  std::unique_ptr<Backend> backend_;                         // window or none
  Graphics graphics_;                                        // the two pages and the drawing state
  TextConsole console_;                                      // the dialog's and help screen's text
  Keyboard keyboard_;                                        // one queue of key codes
  Screen screen_;  // page roles and the switches between them
};

enum class BackendKind { Window, Headless };

/// Creates the platform with a window or headless (defined in the platform_sdl library), or
/// refuses with one UTF-8 line; for a window without a display the line names --headless.
Result<std::unique_ptr<Platform>> CreatePlatform(BackendKind kind);

/// Writes the 640×350 PNG of what is shown as every file is written; refused (and no file),
/// naming the file and why, when it cannot be written.
Status WriteSnapshot(Screen& screen, const std::string& path,
                     SystemCalls& calls = RealSystemCalls());

}  // namespace filmview
