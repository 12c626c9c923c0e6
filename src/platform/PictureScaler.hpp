// The 640×350 picture scaled into a window's pixels, nearest neighbour: each window pixel shows
// the picture pixel under its centre. Only the part of the picture that changed since the last
// present is scaled again, so that a frame of the film costs its density panel, not the window.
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

class PictureScaler {
 public:
  /// The picture fills place (in window pixels); colours are the window's pixel values of the
  /// 16 palette entries.
  void SetPlace(WindowRect place, const std::array<std::uint32_t, 16>& colours);
  WindowRect Place() const { return place_; }

  /// Writes the window pixels that show part (in picture pixels) of picture into pixels, a
  /// window of pitch bytes a row and bytesPerPixel (1 to 4) bytes a pixel, and returns the
  /// window rectangle written (empty when part covers no window pixel).
  WindowRect Scale(const Page& picture, WindowRect part, std::uint8_t* pixels, int pitch,
                   int bytesPerPixel) const;

 private:
  template <int kBytes>
  void ScaleRows(const Page& picture, WindowRect written, std::uint8_t* pixels, int pitch) const;

  WindowRect place_;
  std::array<std::uint32_t, 16> colours_{};
  std::vector<int> sourceX_;  // the picture column under each window column of the place
  std::vector<int> sourceY_;  // the picture row under each window row of the place
  std::vector<int> firstX_;   // the first place column that shows picture column i (0..640)
  std::vector<int> firstY_;   // the first place row that shows picture row i (0..350)
};

}  // namespace filmview
