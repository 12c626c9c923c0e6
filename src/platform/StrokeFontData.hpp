// The glyph table of the small stroked font, generated at build time by fontgen from the
// Hershey simplex font and our own additions; read only through StrokeFont.
#pragma once

#include <array>
#include <cstddef>

#include "platform/StrokeFont.hpp"

namespace filmview {

namespace strokefont_data {
extern const StrokePoint kPoints[];
extern const std::size_t kPointCount;
extern const std::array<StrokeGlyph, 256> kGlyphs;  // by CP437 code
extern const std::array<bool, 256> kOwnGlyph;       // false: the replacement box
// The pixels of each glyph at the design size, by CP437 code; all rows 0: drawn by its strokes.
extern const std::array<PixelGlyph, 256> kPixelGlyphs;
}  // namespace strokefont_data

}  // namespace filmview
