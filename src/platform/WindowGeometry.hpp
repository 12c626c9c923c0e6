// Where the 640×350 picture sits in a window: a 4:3 shape, in which its pixels are taller than
// wide and the panels keep their proportions, as large as the window allows, centred, the rest
// of the window in the border colour.
#pragma once

#include <optional>

namespace filmview {

struct WindowRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const WindowRect&) const = default;
};

/// The smallest window: below it columns of picture pixels would be dropped and text break up.
inline constexpr int kMinimumWindowWidth = 640;
inline constexpr int kMinimumWindowHeight = 480;

/// The window's first size: the largest 4:3 size that fits into the usable desktop area;
/// never below the smallest window.
WindowRect InitialWindowSize(int desktopWidth, int desktopHeight);

/// The frame a window manager puts around a window, in pixels on each side.
struct FrameExtents {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  bool operator==(const FrameExtents&) const = default;
};

/// The first window in the usable desktop area: the largest 4:3 size whose frame fits in it
/// (never below the smallest window), centred there frame included. x and y are where the
/// frame's top-left corner goes, width and height the window's own size.
WindowRect FirstWindowPlace(const WindowRect& usable, const FrameExtents& frame);

/// A point of the 640×350 picture.
struct PicturePoint {
  int x = 0;
  int y = 0;
  bool operator==(const PicturePoint&) const = default;
};

/// Returns the point of the 640×350 picture shown at (x, y) of the drawing area when the
/// picture fills place there; nullopt outside the picture.
std::optional<PicturePoint> PicturePointAt(const WindowRect& place, int x, int y);

/// The picture's place in a drawing area of the given size: the largest 4:3 rectangle that
/// fits, centred (any odd pixel of the margin goes right or down).
WindowRect PictureRect(int areaWidth, int areaHeight);

}  // namespace filmview
