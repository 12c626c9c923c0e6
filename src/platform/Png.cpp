/*
 * Turns pages of palette indices into RGB pictures for PNG files and finds the indices again when
 * a file is read. Writing goes from page to RGB to encoded bytes in memory, so the target is
 * touched only once encoding has succeeded.
 */
#include "platform/Png.hpp"

#include <algorithm>

#include "system/SafeWrite.hpp"  // temporary file renamed over the target

namespace filmview {

RgbImage PageToRgb(const Page& pixels, int width, int height) {
  RgbImage image;
  // The empty picture returned here is refused by EncodePng, so a bad size ends as a failed
  // Status.
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
    return image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    // Rounding down keeps sy on the page: at height 700, row 699 gives 699 × 350 / 700 = 349, the
    // last row.
    const int sy = static_cast<int>(static_cast<long long>(y) * kScreenHeight / height);
    for (int x = 0; x < width; ++x) {
      const int sx = static_cast<int>(static_cast<long long>(x) * kScreenWidth / width);
      image.pixels[static_cast<std::size_t>(y) * width + x] =
          kEgaPalette[pixels[sy * kScreenWidth + sx] & 15];
    }
  }
  return image;
}

Status WritePngRgb(const std::string& path, const RgbImage& image, SystemCalls& calls) {
  const std::optional<std::string> bytes = EncodePng(image);
  if (!bytes) return Status::Failed(path + ": the picture is empty or too large");
  return WriteFileSafely(path, *bytes, calls);
}

Status WritePng(const std::string& path, const Page& pixels, SystemCalls& calls) {
  return WritePngRgb(path, PageToRgb(pixels), calls);
}

std::optional<Page> ReadPng(const std::string& path) {
  const std::optional<RgbImage> image = ReadPngRgb(path);
  if (!image || image->width != kScreenWidth || image->height != kScreenHeight) {
    return std::nullopt;
  }
  Page page{};
  for (std::size_t i = 0; i < page.size(); ++i) {
    const auto found = std::find(kEgaPalette.begin(), kEgaPalette.end(), image->pixels[i]);
    // One colour outside the palette refuses the whole picture; no nearest colour is chosen.
    if (found == kEgaPalette.end()) return std::nullopt;
    page[i] = static_cast<std::uint8_t>(found - kEgaPalette.begin());
  }
  return page;
}

}  // namespace filmview
