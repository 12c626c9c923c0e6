// The 640×350 picture scaled into a window's pixels, crisp and even: each picture pixel is in
// effect repeated the largest whole number of times that fits, and the fraction left over is
// shared at its edges, so that a window pixel on the border between two picture pixels shows
// their colours in the shares of it they cover. Edges keep to one mixed pixel, lines of equal
// width in the picture cover equal widths in the window, and at whole multiples of 640×350 the
// window shows every picture pixel as an exact block. Only the parts of the picture that changed
// since the last present are scaled again, so that a frame of the film costs its density panel
// (and what follows the frame beside it), not the window.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/Graphics.hpp"        // Page
#include "platform/WindowGeometry.hpp"  // WindowRect

namespace filmview {

/// The smallest rectangle of picture pixels that holds every pixel in which the two pictures
/// differ; width and height 0 when they are equal.
WindowRect ChangedRect(const Page& before, const Page& after);

/// Rectangles of picture pixels, apart from each other, that together hold every pixel in which
/// the two pictures differ: changes in panels side by side or one above the other, a frame
/// and the panels that follow it, are sent apart rather than with everything between them.
/// Changes closer than kChangeGap pixels share a rectangle; none when the pictures are equal.
inline constexpr int kChangeGap = 16;
std::vector<WindowRect> ChangedRects(const Page& before, const Page& after);

/// The bits of the red, green and blue channel in a window pixel value; all 0 for a window of
/// palette indices, where colours cannot be mixed and each pixel takes its larger share.
using ChannelMasks = std::array<std::uint32_t, 3>;

class PictureScaler {
 public:
  /// The picture fills place (in window pixels); colours are the window's pixel values of the
  /// 16 palette entries, masks the channels in them.
  void SetPlace(WindowRect place, const std::array<std::uint32_t, 16>& colours,
                ChannelMasks masks = {});
  WindowRect Place() const { return place_; }

  /// Writes the window pixels that show part (in picture pixels) of picture into pixels, a
  /// window of pitch bytes a row and bytesPerPixel (1 to 4) bytes a pixel, and returns the
  /// window rectangle written (empty when part covers no window pixel).
  WindowRect Scale(const Page& picture, WindowRect part, std::uint8_t* pixels, int pitch,
                   int bytesPerPixel);

  /// What one window pixel shows along one axis: the picture pixel first, and when it lies on
  /// an edge, the next one in a share of weight/256.
  struct Tap {
    int first = 0;
    int second = 0;
    int weight = 0;
    bool operator==(const Tap&) const = default;
  };

 private:
  template <int kBytes>
  void ScaleRows(const Page& picture, WindowRect written, std::uint8_t* pixels, int pitch);
  const std::uint32_t* Row(const Page& picture, int y, int fromX, int toX);
  std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int weight) const;

  WindowRect place_;
  std::array<std::uint32_t, 16> colours_{};
  ChannelMasks masks_{};
  bool rgb888_ = false;     // masks_ are 8-bit channels at bits 16, 8 and 0
  std::vector<Tap> tapsX_;  // what each window column of the place shows
  std::vector<Tap> tapsY_;  // what each window row of the place shows
  // For picture column i (0..640): the first place column whose second tap is i or later, and
  // the first whose first tap is; rows alike. A part of the picture from i to j is shown by the
  // place columns from secondFromX_[i] to firstFromX_[j].
  std::vector<int> secondFromX_, firstFromX_, secondFromY_, firstFromY_;
  // Picture rows scaled across, for the columns being written: which rows they are (−1: none).
  std::array<std::vector<std::uint32_t>, 2> rows_;
  std::array<int, 2> rowOf_{-1, -1};
  int nextRow_ = 0;                   // the slot the next row goes to
  std::vector<std::uint32_t> mixed_;  // two of them mixed
};

/// What each of size window pixels shows of sourceSize picture pixels along one axis. From
/// sourceSize up each picture pixel covers size/sourceSize window pixels; below it each window
/// pixel shows the picture pixel under its centre.
std::vector<PictureScaler::Tap> AxisTaps(int size, int sourceSize);

}  // namespace filmview
