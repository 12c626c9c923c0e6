// PNG through libpng: fast compressed snapshots, and any PNG file read back.
#include "platform/Png.hpp"

#include <cstdio>
#include <memory>

#include <png.h>  // libpng's simplified read and write interface

namespace filmview {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f != nullptr) std::fclose(f);
  }
};

// Splits each colour into the byte order PNG_FORMAT_RGB names: 0x55AAFF becomes 55, AA, FF, with
// no padding between rows.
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

// The pixel count must match as well, because libpng gets only a pointer and a row length and
// would read past the end of a shorter buffer.
bool ValidSize(const RgbImage& image) {
  return image.width > 0 && image.height > 0 && image.width <= kMaxPictureSide &&
         image.height <= kMaxPictureSide &&
         image.pixels.size() == static_cast<std::size_t>(image.width) * image.height;
}

}  // namespace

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
  // This call only works out the encoded size, so that the second one can write into a string that
  // is large enough.
  if (png_image_write_get_memory_size(png, size, 0, rgb.data(), image.width * 3, nullptr)) {
    bytes.emplace(size, '\0');
    if (png_image_write_to_memory(&png, bytes->data(), &size, 0, rgb.data(), image.width * 3,
                                  nullptr)) {
      // size now holds the bytes really written.
      bytes->resize(size);
    } else {
      bytes.reset();
    }
  }
  png_image_free(&png);
  return bytes;
}

std::optional<RgbImage> ReadPngRgb(const std::string& path) {
  // The file is closed on every return, the early ones included.
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::nullopt;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_stdio(&png, file.get()) == 0) {
    png_image_free(&png);
    return std::nullopt;
  }
  // The header is known by now but no pixel memory has been taken, so an oversized picture is
  // refused before it costs any.
  if (png.width == 0 || png.height == 0 || png.width > kMaxPictureSide ||
      png.height > kMaxPictureSide) {
    png_image_free(&png);
    return std::nullopt;
  }
  // Asks libpng to convert whatever the file holds to three bytes a pixel. It must come before
  // PNG_IMAGE_SIZE, which reckons the buffer from this format.
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(png));
  // The row stride 0 means rows packed without gaps, which lets the loop below find pixel i at
  // byte 3 * i.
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

}  // namespace filmview
