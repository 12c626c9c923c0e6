#include "platform/Graphics.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/StrokeFont.hpp"

namespace filmview {

namespace {

using Wide = __int128;  // products of two 33-bit spans

// The minor-axis offset of step i of a line with spans major >= minor >= 0: the nearest
// integer to i·minor/major, halves rounded away from the start.
std::int64_t MinorOffset(std::int64_t i, std::int64_t major, std::int64_t minor) {
  if (major == 0) return 0;
  const Wide n = Wide{2} * i * minor + major;
  return static_cast<std::int64_t>(n / (Wide{2} * major));
}

// First step in [lo, hi] whose offset is at least target (hi + 1 when none is).
std::int64_t FirstStepReaching(std::int64_t lo, std::int64_t hi, std::int64_t target,
                               std::int64_t major, std::int64_t minor) {
  while (lo <= hi) {
    const std::int64_t mid = lo + (hi - lo) / 2;
    if (MinorOffset(mid, major, minor) >= target) {
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  return lo;
}

struct Span {
  std::int64_t lo = 0;
  std::int64_t hi = -1;
};

// A line stepped along its major axis from (a0, b0), a rising by one per step and b by
// signB per offset change, over steps 0..major. Returns the steps whose pixel lies in
// [aMin, aMax] × [bMin, bMax].
Span VisibleSteps(std::int64_t a0, std::int64_t b0, std::int64_t major, std::int64_t minor,
                  int signB, std::int64_t aMin, std::int64_t aMax, std::int64_t bMin,
                  std::int64_t bMax) {
  Span s{std::max<std::int64_t>(0, aMin - a0), std::min(major, aMax - a0)};
  if (s.lo > s.hi) return s;
  // Offsets o with b0 + signB·o inside [bMin, bMax].
  const std::int64_t oLo = signB > 0 ? bMin - b0 : b0 - bMax;
  const std::int64_t oHi = signB > 0 ? bMax - b0 : b0 - bMin;
  const std::int64_t first = FirstStepReaching(s.lo, s.hi, oLo, major, minor);
  const std::int64_t beyond = FirstStepReaching(s.lo, s.hi, oHi + 1, major, minor);
  return {first, beyond - 1};
}

}  // namespace

Graphics::Graphics() {
  ResetState();
}

void Graphics::ResetState() {
  colour_ = Colour::White;
  fillColour_ = Colour::White;
  thickness_ = LineThickness::Normal;
  textSize_ = kLabelTextSize;
  currentX_ = 0;
  currentY_ = 0;
  clip_ = ClipBox{};
}

void Graphics::SetClip(ClipBox box) {
  clip_.x1 = std::max(box.x1, 0);
  clip_.y1 = std::max(box.y1, 0);
  clip_.x2 = std::min(box.x2, GetMaxX());
  clip_.y2 = std::min(box.y2, GetMaxY());
}

ClipScope::ClipScope(Graphics& graphics, ClipBox box)
    : graphics_(graphics), saved_(graphics.Clip()) {
  graphics.SetClip({std::max(box.x1, saved_.x1), std::max(box.y1, saved_.y1),
                    std::min(box.x2, saved_.x2), std::min(box.y2, saved_.y2)});
}

void Graphics::SetActivePage(int page) {
  activePage_ = page & 1;
}
void Graphics::SetVisualPage(int page) {
  visualPage_ = page & 1;
}
void Graphics::SetLineStyle(LineThickness thickness) {
  thickness_ = thickness;
}
void Graphics::SetTextStyle(int size) {
  textSize_ = std::clamp(size, 1, 10);
}

void Graphics::Bar(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, clip_.x1);
  y1 = std::max(y1, clip_.y1);
  x2 = std::min(x2, clip_.x2);
  y2 = std::min(y2, clip_.y2);
  if (x1 > x2 || y1 > y2) return;
  Page& page = pages_[activePage_];
  const std::uint8_t fill = PaletteIndex(fillColour_);
  for (int y = y1; y <= y2; ++y) {
    std::fill(page.begin() + y * kScreenWidth + x1, page.begin() + y * kScreenWidth + x2 + 1, fill);
  }
}

void Graphics::Line(int x1, int y1, int x2, int y2) {
  DrawLine(x1, y1, x2, y2, thickness_);
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2, LineThickness thickness) {
  const std::int64_t dx = std::int64_t{x2} - x1;
  const std::int64_t dy = std::int64_t{y2} - y1;
  // Lines as steep as they are wide count as horizontal, so their thick form adds rows.
  const bool horizontal = std::llabs(dx) >= std::llabs(dy);
  const int halo = thickness == LineThickness::Thick ? 1 : 0;
  // Step from the end with the smaller major coordinate, so that a line and its reverse
  // cover the same pixels.
  std::int64_t a0 = horizontal ? x1 : y1;
  std::int64_t b0 = horizontal ? y1 : x1;
  std::int64_t a1 = horizontal ? x2 : y2;
  std::int64_t b1 = horizontal ? y2 : x2;
  if (a1 < a0) {
    std::swap(a0, a1);
    std::swap(b0, b1);
  }
  const std::int64_t major = a1 - a0;
  const std::int64_t minor = std::llabs(b1 - b0);
  const int signB = b1 >= b0 ? 1 : -1;
  const std::int64_t aMin = horizontal ? clip_.x1 : clip_.y1;
  const std::int64_t aMax = horizontal ? clip_.x2 : clip_.y2;
  const std::int64_t bMin = horizontal ? clip_.y1 : clip_.x1;
  const std::int64_t bMax = horizontal ? clip_.y2 : clip_.x2;
  const Span steps =
      VisibleSteps(a0, b0, major, minor, signB, aMin, aMax, bMin - halo, bMax + halo);
  if (steps.lo > steps.hi) return;

  // Walk the visible steps with the remainder of the offset's division.
  const Wide twoMajor = Wide{2} * major;
  Wide num = Wide{2} * steps.lo * minor + major;
  std::int64_t offset = MinorOffset(steps.lo, major, minor);
  Wide rest = num - offset * twoMajor;
  for (std::int64_t i = steps.lo; i <= steps.hi; ++i) {
    const int a = static_cast<int>(a0 + i);
    const int b = static_cast<int>(b0 + signB * offset);
    for (int side = -halo; side <= halo; ++side) {
      if (horizontal) {
        Plot(a, b + side);
      } else {
        Plot(b + side, a);
      }
    }
    rest += Wide{2} * minor;
    if (rest >= twoMajor) {
      rest -= twoMajor;
      ++offset;
    }
  }
}

void Graphics::MoveTo(int x, int y) {
  currentX_ = x;
  currentY_ = y;
}

void Graphics::LineTo(int x, int y) {
  Line(currentX_, currentY_, x, y);
  MoveTo(x, y);
}

void Graphics::OutTextXY(int x, int y, std::string_view cp437) {
  StrokeText(x, y, textSize_, cp437, [this](int ax, int ay, int bx, int by) {
    DrawLine(ax, ay, bx, by, LineThickness::Normal);
  });
}

int Graphics::TextWidth(std::string_view cp437) const {
  return StrokeTextWidth(textSize_, cp437);
}

Colour Graphics::Pixel(int page, int x, int y) const {
  if (x < 0 || x > GetMaxX() || y < 0 || y > GetMaxY()) return Colour::Black;
  return ColourOf(pages_[page & 1][y * kScreenWidth + x]);
}

void Graphics::Plot(int x, int y) {
  if (x < clip_.x1 || x > clip_.x2 || y < clip_.y1 || y > clip_.y2) return;
  pages_[activePage_][y * kScreenWidth + x] = PaletteIndex(colour_);
}

}  // namespace filmview
