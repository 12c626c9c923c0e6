// The two-page screen of the player: which page is shown, the page flip timed to
// the display, and the switches between the graphics screen and the text console.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Graphics.hpp"

namespace filmview {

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
  /// Presents the shown picture at the display's refresh, at least one refresh after the
  /// previous one (at once without a display), and passes the window's events on.
  void WaitForRetrace();
  /// Shows the page just drawn, paced by the display, and makes the other page the drawn one.
  void FlipPages();
  /// Flips the pages like FlipPages, but never waits: the page just drawn is shown only when
  /// the display is ready for another, else a later flip shows what is drawn by then.
  void FlipPagesUnpaced();
  /// Draws on the page being shown, which stays shown.
  void DrawOnShownPage();
  /// Draws on and shows the same page, so that every stroke is seen as it is drawn.
  void DrawAndShowSamePage();
  /// Draws on the hidden page while the shown page stays on the display.
  void DrawOnHiddenPage();
  /// Runs draw(graphics) on the drawn page, flips, and runs it again on the page drawn now, so
  /// that the static panels look the same whichever page is shown.
  template <class Draw>
  void DrawOnBothPages(Draw draw) {
    draw(graphics_);
    FlipPages();
    draw(graphics_);
  }
  /// Fills both pages with the fill colour (white after InitScreen), flipping twice; the drawn
  /// page is the hidden one afterwards.
  void ClearBothPages();
  /// Waits ms milliseconds while the window stays responsive.
  void Delay(int ms);

  /// Shows what became visible since the last present (drawing on the shown page, text
  /// written); nothing happens when the picture is unchanged or nobody sees it.
  void PresentShown();
  /// The picture shown now: the visual page in graphics, else the rendered text screen.
  void ShownPicture(Page& picture) const;

 private:
  Backend& backend_;               // where the shown picture goes
  Graphics& graphics_;             // the two pages drawn on
  TextConsole& console_;           // shown instead of the pages outside graphics
  Keyboard& keyboard_;             // given the window's events at every flip
  std::uint8_t shownPage_ = 0;     // the page being displayed; never reset after start
  std::int16_t screenMaxX_ = 639;  // the graphics screen's last column, read at InitScreen
  std::int16_t screenMaxY_ = 349;  // and its last row
  bool inGraphics_ = false;        // graphics screen up, else the text console is shown
  std::unique_ptr<Page> presented_ = std::make_unique<Page>();  // the picture last presented
  std::unique_ptr<Page> rendered_ = std::make_unique<Page>();   // the text screen, rendered
  bool presentedValid_ = false;  // presented_ holds what the back end shows
};

}  // namespace filmview
