// Where the picture goes and where keys come from: a window on the desktop, or nothing at
// all for scripted runs. The rest of the system sees only this interface.
#pragma once

#include <string>

#include "platform/Graphics.hpp"  // Page

namespace filmview {

class Keyboard;

/// Whether a present waits for the display's refresh (a page flip) or shows at once.
enum class PresentTiming { Immediate, Retrace };

class Backend {
 public:
  virtual ~Backend() = default;

  /// True when there is no window: delays and retraces return at once, keys come from a script.
  virtual bool Headless() const = 0;
  /// Shows the 640×350 picture; with Retrace the call returns once it is on the display.
  virtual void Present(const Page& picture, PresentTiming timing) = 0;
  /// Waits ms milliseconds while passing window events to keyboard.
  virtual void Delay(int ms, Keyboard& keyboard) = 0;
  /// Passes the window events that arrived to keyboard, without waiting.
  virtual void PumpEvents(Keyboard& keyboard) = 0;
  /// Waits at most timeoutMs for a window event and passes what arrived to keyboard.
  virtual void WaitForEvents(Keyboard& keyboard, int timeoutMs) = 0;
  /// The window's title, UTF-8.
  virtual void SetTitle(const std::string& utf8) = 0;
  /// The colour (0..15) of the window area around the picture.
  virtual void SetBorderColour(int colour) = 0;
  /// The colour last set for the area around the picture.
  virtual int BorderColour() const = 0;
  /// Switches between the window and full screen.
  virtual void ToggleFullScreen() = 0;
};

}  // namespace filmview
