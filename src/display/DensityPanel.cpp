#include "display/DensityPanel.hpp"

#include <cstdint>

#include "platform/Graphics.hpp"
#include "platform/Screen.hpp"

namespace filmview {

void Draw(Graphics& graphics, const FrameBuffer& frame, PanelRect rect, bool clear) {
  graphics.SetColor(Colour::White);
  // The extra column and row take the outer third of the thick curve along the right and
  // bottom edges; the axes lie further out and stay.
  if (clear) graphics.Bar(rect.x1, rect.y1, rect.x2 + 1, rect.y2 + 1);
  graphics.SetColor(Colour::Red);
  graphics.SetLineStyle(LineThickness::Thick);

  const std::int32_t width = rect.x2 - rect.x1;
  const std::int32_t height = rect.y2 - rect.y1;
  const auto levelY = [&](std::uint8_t level) {
    return static_cast<std::int16_t>(rect.y2 - height * level / 256);
  };
  graphics.MoveTo(rect.x1, levelY(frame.levels[0]));
  const std::int32_t last = frame.maxPoint;
  for (std::int32_t i = 1; i <= last; ++i) {
    graphics.LineTo(static_cast<std::int16_t>(rect.x1 + width * i / last), levelY(frame.levels[i]));
  }
}

void DrawCurrentFrame(Graphics& graphics, Film& film, bool clear) {
  if (film.currentFrame > film.maxFrame) film.currentFrame = 0;
  if (film.currentFrame <= film.maxBuffer && film.frames[film.currentFrame]) {
    Draw(graphics, *film.frames[film.currentFrame], film.densityRect, clear);
  }
  SkipFrame(film);
}

void SkipFrame(Film& film) {
  ++film.currentFrame;  // 8 bits: 255 wraps to 0
  if (film.currentFrame > film.maxFrame) film.currentFrame = 0;
}

void SetCurrentFrame(Film& film, std::uint8_t n) {
  // The remainder is taken by F, not by the F + 1 frames, so frame F is never chosen here.
  film.currentFrame = film.maxFrame == 0 ? 0 : static_cast<std::uint8_t>(n % film.maxFrame);
}

FrameShown MakeFrameShown(Film& film, Screen& screen) {
  return [&film, &screen](const FrameBuffer& frame) {
    Draw(screen.graphics(), frame, film.densityRect, true);
    // The computation never waits for the display: a frame reaches it when it is ready for
    // one, and only the last frame waits for its refresh, so that the finished film is seen.
    if (&frame == film.frames[film.maxFrame].get()) {
      screen.FlipPages();
    } else {
      screen.FlipPagesUnpaced();
    }
  };
}

}  // namespace filmview
