// The page's icons, made at build time from the program's own screen: the density panel of a
// picture of the default film, cut square as the 4:3 screen shows it and scaled by area shares.
// Usage: make_icon SHOT.png ICON.png SIZE
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "display/PanelLayout.hpp"  // kDensityRect: the part of the screen an icon shows
#include "platform/Png.hpp"

namespace {

using filmview::RgbImage;

// The density panel's right part: 300 columns by 220 rows, square on the 4:3 screen.
constexpr int kCutWidth = 300;
constexpr int kCutHeight = 220;

// What each of size output pixels takes of length source pixels: weights by overlap.
std::vector<std::vector<std::pair<int, double>>> Shares(int size, int length) {
  std::vector<std::vector<std::pair<int, double>>> shares(size);
  const double step = static_cast<double>(length) / size;
  for (int i = 0; i < size; ++i) {
    const double from = i * step, to = (i + 1) * step;
    for (int k = static_cast<int>(from); k < length && k < to; ++k) {
      const double overlap = std::min(to, k + 1.0) - std::max(from, static_cast<double>(k));
      if (overlap > 0) shares[i].emplace_back(k, overlap / step);
    }
  }
  return shares;
}

RgbImage Icon(const RgbImage& shot, int size) {
  const int left = filmview::kDensityRect.x2 + 1 - kCutWidth;
  const int top = filmview::kDensityRect.y1;
  const auto across = Shares(size, kCutWidth), down = Shares(size, kCutHeight);
  RgbImage icon{size, size, std::vector<std::uint32_t>(static_cast<std::size_t>(size) * size)};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::array<double, 3> sum{};
      for (const auto& [row, wy] : down[y]) {
        for (const auto& [column, wx] : across[x]) {
          const std::uint32_t rgb = shot.pixels[(top + row) * shot.width + left + column];
          for (int c = 0; c < 3; ++c) sum[c] += wx * wy * ((rgb >> (16 - 8 * c)) & 0xFF);
        }
      }
      std::uint32_t rgb = 0;
      for (int c = 0; c < 3; ++c)
        rgb = (rgb << 8) | static_cast<std::uint32_t>(std::clamp(sum[c] + 0.5, 0.0, 255.0));
      icon.pixels[static_cast<std::size_t>(y) * size + x] = rgb;
    }
  }
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  int size = 0;
  const std::string sizeText = argc == 4 ? argv[3] : "";
  const auto [end, error] =
      std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
  if (argc != 4 || error != std::errc{} || end != sizeText.data() + sizeText.size() || size < 16 ||
      size > 4096) {
    std::cerr << "usage: make_icon SHOT.png ICON.png SIZE (16 to 4096)\n";
    return 2;
  }
  const auto shot = filmview::ReadPngRgb(argv[1]);
  if (!shot || shot->width != filmview::kScreenWidth || shot->height != filmview::kScreenHeight) {
    std::cerr << "make_icon: " << argv[1] << " is no 640x350 picture of the screen\n";
    return 1;
  }
  const filmview::Status written = filmview::WritePngRgb(argv[2], Icon(*shot, size));
  if (!written) {
    std::cerr << "make_icon: " << written.message() << '\n';
    return 1;
  }
  return 0;
}
