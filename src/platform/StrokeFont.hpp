// The small stroked font of the graphics screen: every character the player writes as
// polylines on a grid of font units, scaled to the text size and drawn 1 pixel wide; at the
// design size, the labels' size, as pixels of our own drawing with the same advances.
// The ASCII strokes are read at build time from the Hershey simplex font; the umlauts,
// ß, the Greek letters and the signs are composed or drawn by us.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace filmview {

/// One vertex of a glyph in font units (x to the right, y downwards); a vertex with
/// x == kPenUp ends the polyline before it.
struct StrokePoint {
  std::int8_t x = 0;
  std::int8_t y = 0;
};

inline constexpr std::int8_t kPenUp = -128;

/// Font units of the cell: the tallest strokes reach kCellTop, the deepest kCellBottom.
inline constexpr int kCellTop = -16;
inline constexpr int kCellBottom = 16;

/// One character: its advance runs from left to right (font units) and its strokes are
/// points[first .. first + count).
struct StrokeGlyph {
  std::int8_t left = 0;
  std::int8_t right = 0;
  std::uint16_t first = 0;
  std::uint16_t count = 0;
};

/// The text size whose glyphs are drawn pixel by pixel rather than stroked: at 2/7 pixel per
/// font unit the strokes of small letters run together ("s" like "a", "n" like "Π").
inline constexpr int kDesignSize = 4;
inline constexpr int kDesignRows = 10;  // rows of the design size's cell
/// A glyph at the design size: bit c of row r is the pixel in column c (from the glyph's pen
/// position) and row r (from the top of the cell).
using PixelGlyph = std::array<std::uint16_t, kDesignRows>;

/// The glyph of a CP437 code; codes the font lacks get the replacement box.
const StrokeGlyph& GlyphFor(unsigned char code);
/// The vertices of a glyph, pen-up markers included.
std::span<const StrokePoint> GlyphPoints(const StrokeGlyph& glyph);
/// True when the font has a glyph of its own for code (not the replacement box).
bool HasGlyph(unsigned char code);
/// The pixels of a CP437 code at the design size; all rows 0 for the space.
const PixelGlyph& PixelGlyphFor(unsigned char code);

/// Pixels per font unit as a fraction num/den.
struct StrokeScale {
  int num = 2;  // pixels ...
  int den = 7;  // ... per this many font units; 2/7 is the design size 4
};
/// The scale of a text size, held to 1..10; 4 is the design size and 6 is 5/3 of it.
StrokeScale ScaleForSize(int size);

/// Receives one 1-pixel segment in screen pixels, both ends included.
using SegmentSink = std::function<void(int x1, int y1, int x2, int y2)>;

/// Hands every stroke of the text, placed with its top-left corner at (x, y), to sink.
void StrokeText(int x, int y, int size, std::string_view cp437, const SegmentSink& sink);
/// The advance of the text in pixels at that size.
int StrokeTextWidth(int size, std::string_view cp437);
/// Height in pixels of the character cell at that size (rows kCellTop..kCellBottom).
int StrokeCellHeight(int size);

}  // namespace filmview
