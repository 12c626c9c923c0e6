// Small helpers for pixel checks of the panels on the headless drawing surface: the player's
// film with its start-up rectangles, counting or bounding the pixels of one colour, and the
// colours expected at chosen points.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlayerFilm.hpp"  // MakePlayerFilm
#include "film/Film.hpp"
#include "platform/Graphics.hpp"

namespace filmview {

namespace testsurface {

inline constexpr Colour kGrey = Colour::DarkGray;  // no panel uses it: what a panel leaves alone

struct Box {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;  // empty when x2 < x1
  bool operator==(const Box&) const = default;
  bool Empty() const { return x2 < x1; }
};

/// Counts the pixels of a colour on the active page inside the box, corners included.
inline int CountColour(const Graphics& g, Box box, Colour colour) {
  int n = 0;
  for (int y = std::max(box.y1, 0); y <= std::min(box.y2, kScreenHeight - 1); ++y) {
    for (int x = std::max(box.x1, 0); x <= std::min(box.x2, kScreenWidth - 1); ++x) {
      if (g.Pixel(g.ActivePage(), x, y) == colour) ++n;
    }
  }
  return n;
}

/// The smallest box holding every pixel of a colour on the active page.
inline Box BoundingBox(const Graphics& g, Colour colour) {
  Box box{kScreenWidth, kScreenHeight, -1, -1};
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (g.Pixel(g.ActivePage(), x, y) != colour) continue;
      box.x1 = std::min(box.x1, x);
      box.y1 = std::min(box.y1, y);
      box.x2 = std::max(box.x2, x);
      box.y2 = std::max(box.y2, y);
    }
  }
  return box.x2 < 0 ? Box{} : box;
}

/// Fills the whole active page with one colour.
inline void FillPage(Graphics& g, Colour colour) {
  g.PagePixels(g.ActivePage()).fill(PaletteIndex(colour));
}

inline Colour At(const Graphics& g, int x, int y) {
  return g.Pixel(g.ActivePage(), x, y);
}

/// The colour expected at one point of the page.
struct PixelCheck {
  int x = 0, y = 0;
  Colour colour = Colour::Black;
  const char* what = "";  // what stands there, for a failure
};

/// Expects each pixel's colour on the active page; context names the case in a failure.
inline void ExpectPixels(const Graphics& g, const std::vector<PixelCheck>& pixels,
                         const std::string& context = "") {
  for (const PixelCheck& p : pixels) {
    EXPECT_EQ(At(g, p.x, p.y), p.colour)
        << context << " " << p.what << " at (" << p.x << ", " << p.y << ")";
  }
}

}  // namespace testsurface

}  // namespace filmview
