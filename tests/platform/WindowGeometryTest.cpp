// Where the window starts and where the 4:3 picture sits in it.
#include "platform/WindowGeometry.hpp"

#include <gtest/gtest.h>

namespace filmview {

namespace {

TEST(WindowGeometry, FirstSize_4By3UpTo1280x960) {
  const std::pair<WindowRect, WindowRect> cases[] = {
      {{0, 0, 1920, 1080}, {0, 0, 1280, 960}}, {{0, 0, 1280, 1024}, {0, 0, 1280, 960}},
      {{0, 0, 1280, 960}, {0, 0, 1280, 960}},  {{0, 0, 1024, 768}, {0, 0, 1024, 768}},
      {{0, 0, 1366, 720}, {0, 0, 960, 720}},   {{0, 0, 1279, 959}, {0, 0, 1276, 957}},
      {{0, 0, 100, 100}, {0, 0, 320, 240}},    {{0, 0, 0, 0}, {0, 0, 320, 240}},
  };
  for (const auto& [desktop, size] : cases) {
    EXPECT_EQ(InitialWindowSize(desktop.width, desktop.height), size)
        << desktop.width << "x" << desktop.height;
  }
}

TEST(WindowGeometry, Picture_LetterboxedCentred) {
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

}  // namespace

}  // namespace filmview
