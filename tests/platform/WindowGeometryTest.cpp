// Where the window starts and where the 4:3 picture sits in it.
#include "platform/WindowGeometry.hpp"

#include <gtest/gtest.h>

namespace filmview {

namespace {

// These tests pin the integer arithmetic that places the window on the desktop, the picture in the
// window and a click in the picture. Each runs a table of inputs and exact results through one
// free function, without opening a window. Sizes round down, and areas too small or empty have
// results of their own.
TEST(WindowGeometry, FirstSize_Largest4By3ThatFits) {
  // Sizes are whole multiples of 4 by 3: for 1279 by 959 both sides allow 319 units, giving 1276
  // by 957. Below 640 by 480 the minimum wins over fitting.
  const std::pair<WindowRect, WindowRect> cases[] = {
      {{0, 0, 1920, 1080}, {0, 0, 1440, 1080}}, {{0, 0, 1280, 1024}, {0, 0, 1280, 960}},
      {{0, 0, 1280, 960}, {0, 0, 1280, 960}},   {{0, 0, 1024, 768}, {0, 0, 1024, 768}},
      {{0, 0, 1366, 720}, {0, 0, 960, 720}},    {{0, 0, 1279, 959}, {0, 0, 1276, 957}},
      {{0, 0, 3840, 2160}, {0, 0, 2880, 2160}}, {{0, 0, 3840, 2112}, {0, 0, 2816, 2112}},
      {{0, 0, 100, 100}, {0, 0, 640, 480}},     {{0, 0, 0, 0}, {0, 0, 640, 480}},
  };
  for (const auto& [desktop, size] : cases) {
    EXPECT_EQ(InitialWindowSize(desktop.width, desktop.height), size)
        << desktop.width << "x" << desktop.height;
  }
}

// The frame included, the first window lies in the usable area, centred there.
TEST(WindowGeometry, FirstPlace_FrameIncludedInUsableArea) {
  // In the first case 1080 - 20 - 5 leaves 1055 rows, so 351 units give 1404 by 1053. With the
  // frame that is 1406 wide, and (1920 - 1406) / 2 = 257.
  const struct {
    WindowRect usable;
    FrameExtents frame;
    WindowRect place;  // the frame's corner, the window's own size
  } cases[] = {
      {{0, 0, 1920, 1080}, {1, 1, 20, 5}, {257, 1, 1404, 1053}},
      {{0, 0, 1920, 1080}, {}, {240, 0, 1440, 1080}},
      {{0, 30, 1920, 1050}, {4, 4, 28, 4}, {278, 30, 1356, 1017}},  // a panel above
      {{1920, 0, 1280, 1024}, {1, 1, 20, 5}, {1921, 21, 1276, 957}},
      {{0, 0, 640, 480}, {1, 1, 20, 5}, {0, 0, 640, 480}},  // too small: on the desktop still
  };
  for (const auto& c : cases) {
    const WindowRect place = FirstWindowPlace(c.usable, c.frame);
    EXPECT_EQ(place, c.place) << c.usable.width << "x" << c.usable.height;
    // A window at the minimum size may stick out once its frame is added, so the bounds are
    // checked only for larger ones.
    if (place.width > kMinimumWindowWidth) {
      EXPECT_GE(place.x, c.usable.x);
      EXPECT_GE(place.y, c.usable.y);
      EXPECT_LE(place.x + c.frame.left + place.width + c.frame.right, c.usable.x + c.usable.width);
      EXPECT_LE(place.y + c.frame.top + place.height + c.frame.bottom,
                c.usable.y + c.usable.height);
    }
  }
}

TEST(WindowGeometry, Picture_LetterboxedCentred) {
  // For 640 by 350 the height limits: 350 * 4 / 3 is 466 rounded down, and (640 - 466) / 2 = 87. A
  // side of zero or less gives an empty rectangle.
  const std::pair<WindowRect, WindowRect> cases[] = {
      {{0, 0, 1280, 960}, {0, 0, 1280, 960}},   {{0, 0, 1000, 600}, {100, 0, 800, 600}},
      {{0, 0, 1280, 1024}, {0, 32, 1280, 960}}, {{0, 0, 640, 350}, {87, 0, 466, 350}},
      {{0, 0, 801, 600}, {0, 0, 800, 600}},     {{0, 0, 3, 1}, {1, 0, 1, 1}},
      {{0, 0, 0, 600}, {0, 0, 0, 0}},           {{0, 0, 600, -5}, {0, 0, 0, 0}},
  };
  for (const auto& [area, picture] : cases) {
    EXPECT_EQ(PictureRect(area.width, area.height), picture) << area.width << "x" << area.height;
  }
}

// The right and bottom edges are exclusive: with the picture at 100 and 800 wide, 899 is its last
// column and 900 is outside. Inside, 836 of 960 rows becomes 836 * 350 / 960 = 304, rounded down.
TEST(WindowGeometry, ClickedPoint_OfThePicture) {
  const WindowRect fills{0, 0, 1280, 960};
  const WindowRect letterboxed{100, 0, 800, 600};
  const struct {
    WindowRect place;
    int x, y;
    std::optional<PicturePoint> point;
  } cases[] = {
      {fills, 0, 0, PicturePoint{0, 0}},
      {fills, 1279, 959, PicturePoint{639, 349}},
      {fills, 1040, 836, PicturePoint{520, 304}},
      {fills, 1280, 10, std::nullopt},
      {fills, -1, 10, std::nullopt},
      {letterboxed, 99, 300, std::nullopt},  // the border beside the picture
      {letterboxed, 100, 300, PicturePoint{0, 175}},
      {letterboxed, 899, 599, PicturePoint{639, 349}},
      {letterboxed, 900, 300, std::nullopt},
      {{0, 0, 0, 0}, 0, 0, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PicturePointAt(c.place, c.x, c.y), c.point) << c.x << "," << c.y;
}

}  // namespace

}  // namespace filmview
