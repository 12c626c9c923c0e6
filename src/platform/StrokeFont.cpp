#include "platform/StrokeFont.hpp"

#include <algorithm>

#include "platform/StrokeFontData.hpp"

namespace filmview {

namespace {

// Pulls in a vertex of text placed near the ends of the int range so that it stays an int; a
// stroke spans a few pixels, so strokes pulled in from that far still lie wholly off the page.
int Clamped(long long v) {
  constexpr long long kFar = 1LL << 30;
  return static_cast<int>(std::clamp(v, -kFar, kFar));
}

// Nearest pixel of v font units at the scale, halves rounded up; v may be negative.
int ToPixels(long long v, StrokeScale s) {
  const long long n = 2 * v * s.num + s.den;
  const long long d = 2LL * s.den;
  return static_cast<int>(n >= 0 ? n / d : -((-n + d - 1) / d));
}

}  // namespace

const StrokeGlyph& GlyphFor(unsigned char code) {
  return strokefont_data::kGlyphs[code];
}

std::span<const StrokePoint> GlyphPoints(const StrokeGlyph& glyph) {
  return {strokefont_data::kPoints + glyph.first, glyph.count};
}

bool HasGlyph(unsigned char code) {
  return strokefont_data::kOwnGlyph[code];
}

const PixelGlyph& PixelGlyphFor(unsigned char code) {
  return strokefont_data::kPixelGlyphs[code];
}

StrokeScale ScaleForSize(int size) {
  // Relative to the design size 4: sizes below it shrink by quarters, sizes above grow by
  // thirds, so 6 is 5/3 of 4. One unit at size 4 is 2/7 pixel: the 32-unit cell fits 10 rows.
  if (size < 1) size = 1;
  if (size > 10) size = 10;
  if (size < 4) return {2 * size, 28};
  return {2 * (size - 1), 21};
}

// Hands the pixels of a glyph at the design size to sink, one horizontal run at a time.
void DrawPixelGlyph(int x, int y, const PixelGlyph& glyph, const SegmentSink& sink) {
  for (int row = 0; row < kDesignRows; ++row) {
    const unsigned bits = glyph[row];
    for (int column = 0; column < 16;) {
      if (!(bits >> column & 1u)) {
        ++column;
        continue;
      }
      const int first = column;
      while (column < 16 && (bits >> column & 1u)) ++column;
      const int left = Clamped(static_cast<long long>(x) + first);
      const int right = Clamped(static_cast<long long>(x) + column - 1);
      const int at = Clamped(static_cast<long long>(y) + row);
      sink(left, at, right, at);
    }
  }
}

void StrokeText(int x, int y, int size, std::string_view cp437, const SegmentSink& sink) {
  const StrokeScale s = ScaleForSize(size);
  const bool pixels = std::clamp(size, 1, 10) == kDesignSize;
  long long pen = 0;  // font units from the text's left edge to this glyph's left edge
  for (const char c : cp437) {
    const StrokeGlyph& g = GlyphFor(static_cast<unsigned char>(c));
    if (pixels) {
      DrawPixelGlyph(Clamped(static_cast<long long>(x) + ToPixels(pen, s)), y,
                     PixelGlyphFor(static_cast<unsigned char>(c)), sink);
      pen += g.right - g.left;
      continue;
    }
    bool down = false;
    int px = 0;
    int py = 0;
    for (const StrokePoint p : GlyphPoints(g)) {
      if (p.x == kPenUp) {
        down = false;
        continue;
      }
      const int nx = Clamped(static_cast<long long>(x) + ToPixels(pen + p.x - g.left, s));
      const int ny = Clamped(static_cast<long long>(y) + ToPixels(p.y - kCellTop, s));
      if (down) sink(px, py, nx, ny);
      px = nx;
      py = ny;
      down = true;
    }
    pen += g.right - g.left;
  }
}

int StrokeTextWidth(int size, std::string_view cp437) {
  long long units = 0;
  for (const char c : cp437) {
    const StrokeGlyph& g = GlyphFor(static_cast<unsigned char>(c));
    units += g.right - g.left;
  }
  return ToPixels(units, ScaleForSize(size));
}

int StrokeCellHeight(int size) {
  return ToPixels(kCellBottom - kCellTop, ScaleForSize(size)) + 1;
}

}  // namespace filmview
