#include "platform/WindowGeometry.hpp"

#include <algorithm>

namespace filmview {

WindowRect InitialWindowSize(int desktopWidth, int desktopHeight) {
  int unit = std::min({1280 / 4, 960 / 3, desktopWidth / 4, desktopHeight / 3});
  unit = std::max(unit, 80);
  return {0, 0, 4 * unit, 3 * unit};
}

WindowRect PictureRect(int areaWidth, int areaHeight) {
  if (areaWidth <= 0 || areaHeight <= 0) return {};
  // The side that limits the picture is taken whole, the other in 4:3 proportion.
  long long width = areaWidth;
  long long height = areaHeight;
  if (width * 3 > height * 4) {
    width = height * 4 / 3;
  } else {
    height = width * 3 / 4;
  }
  int w = static_cast<int>(std::max(1LL, width));
  int h = static_cast<int>(std::max(1LL, height));
  return {(areaWidth - w) / 2, (areaHeight - h) / 2, w, h};
}

}  // namespace filmview
