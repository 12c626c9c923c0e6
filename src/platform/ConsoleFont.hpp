// The glyphs of the text console: code page 437 in 8×14 cells, extracted at build time
// from Debian's console-setup fonts (see FONTS.md).
#pragma once

#include <array>
#include <cstdint>

namespace filmview {

/// Row r of code c, bit 7 the leftmost pixel.
extern const std::array<std::array<std::uint8_t, 14>, 256> kConsoleFontGlyphs;

}  // namespace filmview
