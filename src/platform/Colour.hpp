// The palette of the screen: the sixteen EGA colours by name, in palette order, and the RGB value
// each shows as. The panels draw and the console writes in these colours; the pages and the
// pictures made of them hold the palette index of each pixel.
#pragma once

#include <array>
#include <cstdint>

namespace filmview {

/// A colour of the EGA palette; its value is the palette index 0..15.
enum class Colour : std::uint8_t {
  Black,
  Blue,
  Green,
  Cyan,
  Red,
  Magenta,
  Brown,
  LightGray,
  DarkGray,
  LightBlue,
  LightGreen,
  LightCyan,
  LightRed,
  LightMagenta,
  Yellow,
  White,
};

/// The 16 colours of the EGA default palette as 0xRRGGBB, by palette index.
inline constexpr std::array<std::uint32_t, 16> kEgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

/// Returns the palette index of a colour, as a page stores it.
constexpr std::uint8_t PaletteIndex(Colour colour) {
  return static_cast<std::uint8_t>(colour);
}

/// Returns the colour of a palette index; only its low four bits count.
constexpr Colour ColourOf(int index) {
  return static_cast<Colour>(index & 15);
}

}  // namespace filmview
