/*
 * Integer arithmetic without shared state that fits 4:3 rectangles into a desktop or a drawing
 * area and maps a point of that area back to a pixel of the picture.
 */
#include "platform/WindowGeometry.hpp"

#include <algorithm>

namespace filmview {

WindowRect InitialWindowSize(int desktopWidth, int desktopHeight) {
  // Counting in whole units of 4×3 pixels keeps the shape exact: 1920×1080 gives min(480, 360) =
  // 360, so 1440×1080. The floor of 160 units is 640×480, even on a smaller desktop.
  const int unit = std::max(std::min(desktopWidth / 4, desktopHeight / 3), kMinimumWindowWidth / 4);
  return {0, 0, 4 * unit, 3 * unit};
}

WindowRect FirstWindowPlace(const WindowRect& usable, const FrameExtents& frame) {
  const int frameWidth = frame.left + frame.right, frameHeight = frame.top + frame.bottom;
  WindowRect place = InitialWindowSize(usable.width - frameWidth, usable.height - frameHeight);
  // A desktop too small for the smallest window keeps the frame's corner on it.
  place.x = usable.x + std::max(0, (usable.width - frameWidth - place.width) / 2);
  place.y = usable.y + std::max(0, (usable.height - frameHeight - place.height) / 2);
  return place;
}

WindowRect PictureRect(int areaWidth, int areaHeight) {
  if (areaWidth <= 0 || areaHeight <= 0) return {};
  // The side that limits the picture is taken whole, the other in 4:3 proportion.
  long long width = areaWidth;
  long long height = areaHeight;
  // Cross-multiplied to compare the shapes without rounding: 1920×1080 gives 5760 > 4320, so the
  // height limits and the width becomes 1440.
  if (width * 3 > height * 4) {
    width = height * 4 / 3;
  } else {
    height = width * 3 / 4;
  }
  // In a 1×1 area the height rounds down to 0; at least one pixel is kept.
  int w = static_cast<int>(std::max(1LL, width));
  int h = static_cast<int>(std::max(1LL, height));
  return {(areaWidth - w) / 2, (areaHeight - h) / 2, w, h};
}

std::optional<PicturePoint> PicturePointAt(const WindowRect& place, int x, int y) {
  constexpr long long kPictureWidth = 640, kPictureHeight = 350;
  if (place.width <= 0 || place.height <= 0) return std::nullopt;
  const long long dx = x - place.x, dy = y - place.y;
  // The right and bottom edges are exclusive, so the scaled point stays within 639 and 349: at
  // width 1440, dx 1439 gives 639.
  if (dx < 0 || dy < 0 || dx >= place.width || dy >= place.height) return std::nullopt;
  return PicturePoint{static_cast<int>(dx * kPictureWidth / place.width),
                      static_cast<int>(dy * kPictureHeight / place.height)};
}

}  // namespace filmview
