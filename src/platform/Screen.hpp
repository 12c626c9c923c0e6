// The two-page screen of the player: which page is shown, the page flip timed to
// the display, and the switches between the graphics screen and the text console.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Graphics.hpp"

class Backend;
class Keyboard;
class TextConsole;

class Screen {
 public:
  /// The screen draws through graphics and presents through backend; both outlive it.
  Screen(Backend& backend, Graphics& graphics, TextConsole& console, Keyboard& keyboard);
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  Graphics& graphics() { return graphics_; }
  TextConsole& console() { return console_; }
  Keyboard& keyboard() { return keyboard_; }
  Backend& backend() { return backend_; }

  std::uint8_t ShownPage() const { return shownPage_; }
  std::int16_t ScreenMaxX() const { return screenMaxX_; }
  std::int16_t ScreenMaxY() const { return screenMaxY_; }
  bool InGraphics() const { return inGraphics_; }

  /// Enters graphics (640×350, two pages), reads the screen size and makes the border white.
  void InitScreen();
  /// Leaves graphics for the text console.
  void CloseGraph();
  /// Returns once the display is in its vertical retrace (at once if it already is).
  void WaitForRetrace();
  void FlipPages();
  void DrawOnShownPage();
  void DrawAndShowSamePage();
  void DrawOnHiddenPage();
  void ClearBothPages();
  /// Waits ms milliseconds while the window stays responsive.
  void Delay(int ms);

  /// Shows what became visible since the last present (drawing on the shown page, text
  /// written); nothing happens when the picture is unchanged.
  void PresentShown();
  /// The picture shown now: the visual page in graphics, else the rendered text screen.
  void ShownPicture(Page& picture) const;

 private:
  Backend& backend_;
  Graphics& graphics_;
  TextConsole& console_;
  Keyboard& keyboard_;
  std::uint8_t shownPage_ = 0;  // the page being displayed; never reset after start
  std::int16_t screenMaxX_ = 639;
  std::int16_t screenMaxY_ = 349;
  bool inGraphics_ = false;  // graphics screen up, else the text console is shown
  std::unique_ptr<Page> presented_ = std::make_unique<Page>();  // the picture last presented
  std::unique_ptr<Page> rendered_ = std::make_unique<Page>();   // the text screen, rendered
  bool presentedValid_ = false;  // presented_ holds what the back end shows
};
