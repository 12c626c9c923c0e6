#include "platform/Png.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <png.h>  // libpng's simplified read and write interface

#include "system/SafeWrite.hpp"  // temporary file renamed over the target

namespace filmview {

namespace {

constexpr int kMaxSide = 16384;  // larger pictures are refused rather than allocated

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f != nullptr) std::fclose(f);
  }
};

std::vector<std::uint8_t> ToBytes(const RgbImage& image) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(image.pixels.size() * 3);
  for (const std::uint32_t c : image.pixels) {
    bytes.push_back(static_cast<std::uint8_t>(c >> 16));
    bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    bytes.push_back(static_cast<std::uint8_t>(c));
  }
  return bytes;
}

bool ValidSize(const RgbImage& image) {
  return image.width > 0 && image.height > 0 && image.width <= kMaxSide &&
         image.height <= kMaxSide &&
         image.pixels.size() == static_cast<std::size_t>(image.width) * image.height;
}

}  // namespace

RgbImage PageToRgb(const Page& pixels, int width, int height) {
  RgbImage image;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const int sy = static_cast<int>(static_cast<long long>(y) * kScreenHeight / height);
    for (int x = 0; x < width; ++x) {
      const int sx = static_cast<int>(static_cast<long long>(x) * kScreenWidth / width);
      image.pixels[static_cast<std::size_t>(y) * width + x] =
          kEgaPalette[pixels[sy * kScreenWidth + sx] & 15];
    }
  }
  return image;
}

std::optional<std::string> EncodePng(const RgbImage& image) {
  if (!ValidSize(image)) return std::nullopt;
  const std::vector<std::uint8_t> rgb = ToBytes(image);
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  png.flags = PNG_IMAGE_FLAG_FAST;  // snapshots are taken while a film plays
  png_alloc_size_t size = 0;
  std::optional<std::string> bytes;
  if (png_image_write_get_memory_size(png, size, 0, rgb.data(), image.width * 3, nullptr)) {
    bytes.emplace(size, '\0');
    if (png_image_write_to_memory(&png, bytes->data(), &size, 0, rgb.data(), image.width * 3,
                                  nullptr)) {
      bytes->resize(size);
    } else {
      bytes.reset();
    }
  }
  png_image_free(&png);
  return bytes;
}

Status WritePngRgb(const std::string& path, const RgbImage& image, SystemCalls& calls) {
  const std::optional<std::string> bytes = EncodePng(image);
  if (!bytes) return Status::Failed(path + ": the picture is empty or too large");
  return WriteFileSafely(path, *bytes, calls);
}

Status WritePng(const std::string& path, const Page& pixels, SystemCalls& calls) {
  return WritePngRgb(path, PageToRgb(pixels), calls);
}

std::optional<RgbImage> ReadPngRgb(const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::nullopt;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_stdio(&png, file.get()) == 0) {
    png_image_free(&png);
    return std::nullopt;
  }
  if (png.width == 0 || png.height == 0 || png.width > kMaxSide || png.height > kMaxSide) {
    png_image_free(&png);
    return std::nullopt;
  }
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr) == 0) {
    png_image_free(&png);
    return std::nullopt;
  }
  RgbImage image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    image.pixels[i] =
        std::uint32_t{bytes[3 * i]} << 16 | std::uint32_t{bytes[3 * i + 1]} << 8 | bytes[3 * i + 2];
  }
  png_image_free(&png);
  return image;
}

std::optional<Page> ReadPng(const std::string& path) {
  const std::optional<RgbImage> image = ReadPngRgb(path);
  if (!image || image->width != kScreenWidth || image->height != kScreenHeight) {
    return std::nullopt;
  }
  Page page{};
  for (std::size_t i = 0; i < page.size(); ++i) {
    const auto found = std::find(kEgaPalette.begin(), kEgaPalette.end(), image->pixels[i]);
    if (found == kEgaPalette.end()) return std::nullopt;
    page[i] = static_cast<std::uint8_t>(found - kEgaPalette.begin());
  }
  return page;
}

}  // namespace filmview
