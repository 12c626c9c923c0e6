#include "platform/Screen.hpp"

#include "platform/Backend.hpp"
#include "platform/Keyboard.hpp"
#include "platform/TextConsole.hpp"

namespace filmview {

Screen::Screen(Backend& backend, Graphics& graphics, TextConsole& console, Keyboard& keyboard)
    : backend_(backend), graphics_(graphics), console_(console), keyboard_(keyboard) {
  keyboard_.SetPresenter([this] { PresentShown(); });
}

Screen::~Screen() {
  keyboard_.SetPresenter({});
}

void Screen::InitScreen() {
  // Entering graphics is a mode switch: fresh drawing state, page 0 drawn and shown, both
  // pages black until the caller clears them.
  graphics_.ResetState();
  graphics_.SetActivePage(0);
  graphics_.SetVisualPage(0);
  graphics_.PagePixels(0).fill(PaletteIndex(Colour::Black));
  graphics_.PagePixels(1).fill(PaletteIndex(Colour::Black));
  screenMaxX_ = static_cast<std::int16_t>(graphics_.GetMaxX());
  screenMaxY_ = static_cast<std::int16_t>(graphics_.GetMaxY());
  backend_.SetBorderColour(Colour::White);
  inGraphics_ = true;
}

void Screen::CloseGraph() {
  inGraphics_ = false;
  backend_.SetBorderColour(Colour::Black);  // the text mode's border is black again
}

void Screen::WaitForRetrace() {
  if (backend_.ShowsPictures()) {
    ShownPicture(*presented_);
    presentedValid_ = true;
    backend_.Present(*presented_, PresentTiming::Retrace);
  } else {
    // Nobody looks: the flip is only marked, without rendering or keeping the picture.
    backend_.Present(graphics_.PagePixels(graphics_.VisualPage()), PresentTiming::Retrace);
  }
  // Keys typed and a closed window are noted even while a film is computed; they take
  // effect at the next look.
  backend_.PumpEvents(keyboard_);
}

void Screen::FlipPages() {
  // The flip is the present itself, paced by the display's refresh: the page just drawn
  // reaches the display whole.
  graphics_.SetActivePage(shownPage_);
  shownPage_ = static_cast<std::uint8_t>(1 - shownPage_);
  graphics_.SetVisualPage(shownPage_);
  WaitForRetrace();
}

void Screen::FlipPagesUnpaced() {
  if (backend_.RefreshDue()) {
    FlipPages();
    return;
  }
  graphics_.SetActivePage(shownPage_);
  shownPage_ = static_cast<std::uint8_t>(1 - shownPage_);
  graphics_.SetVisualPage(shownPage_);
  backend_.PumpEvents(keyboard_);
}

void Screen::DrawOnShownPage() {
  graphics_.SetActivePage(shownPage_);
}

void Screen::DrawAndShowSamePage() {
  graphics_.SetActivePage(shownPage_);
  graphics_.SetVisualPage(shownPage_);
}

void Screen::DrawOnHiddenPage() {
  graphics_.SetActivePage(1 - shownPage_);
  graphics_.SetVisualPage(shownPage_);
}

void Screen::ClearBothPages() {
  FlipPages();
  graphics_.SetColor(Colour::White);
  graphics_.Bar(0, 0, screenMaxX_, screenMaxY_);
  FlipPages();
  graphics_.Bar(0, 0, screenMaxX_, screenMaxY_);
}

void Screen::Delay(int ms) {
  PresentShown();
  backend_.Delay(ms, keyboard_);
}

void Screen::ShownPicture(Page& picture) const {
  if (inGraphics_) {
    picture = graphics_.PagePixels(graphics_.VisualPage());
  } else {
    console_.Render(picture);
  }
}

void Screen::PresentShown() {
  if (!backend_.ShowsPictures()) return;  // nobody looks; snapshots read the pages directly
  const Page* shown = &graphics_.PagePixels(graphics_.VisualPage());
  if (!inGraphics_) {
    console_.Render(*rendered_);
    shown = rendered_.get();
  }
  if (presentedValid_ && *shown == *presented_) return;
  *presented_ = *shown;
  presentedValid_ = true;
  backend_.Present(*presented_, PresentTiming::Immediate);
}

}  // namespace filmview
