// Reads an X window dump (xwd, ZPixmap, 24 or 32 bits per pixel) of the demo's window and
// checks it: the picture letterboxed in 4:3 with a white border, the demo's colour bars and
// frame, or the text screen's blue background. Also writes the dump as a PNG to look at.
//   xwdcheck DUMP.xwd OUT.png pattern|text [WIDTHxHEIGHT]
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Graphics.hpp"        // kEgaPalette
#include "platform/Png.hpp"             // WritePngRgb
#include "platform/WindowGeometry.hpp"  // where the picture should sit

namespace filmview {

namespace {

std::uint32_t Be32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return static_cast<std::uint32_t>(d[at]) << 24 | d[at + 1] << 16 | d[at + 2] << 8 | d[at + 3];
}

int Shift(std::uint32_t mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

bool Decode(const std::string& path, RgbImage& image, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> d((std::istreambuf_iterator<char>(in)), {});
  if (d.size() < 100) {
    error = "dump too short";
    return false;
  }
  std::uint32_t headerSize = Be32(d, 0), format = Be32(d, 8), width = Be32(d, 16),
                height = Be32(d, 20), byteOrder = Be32(d, 28), bitsPerPixel = Be32(d, 44),
                bytesPerLine = Be32(d, 48), redMask = Be32(d, 56), greenMask = Be32(d, 60),
                blueMask = Be32(d, 64), colours = Be32(d, 76);
  if (Be32(d, 4) != 7 || format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24)) {
    error = "not a 24/32-bit ZPixmap dump";
    return false;
  }
  std::size_t start = headerSize + 12ull * colours;
  if (width == 0 || height == 0 || width > 8192 || height > 8192 ||
      d.size() < start + static_cast<std::size_t>(bytesPerLine) * height) {
    error = "dump size does not match its header";
    return false;
  }
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  int bytes = static_cast<int>(bitsPerPixel / 8);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint8_t* p = &d[start + y * bytesPerLine + x * bytes];
      std::uint32_t v = 0;
      for (int i = 0; i < bytes; ++i) {
        v |= static_cast<std::uint32_t>(p[byteOrder == 0 ? i : bytes - 1 - i]) << (8 * i);
      }
      std::uint32_t r = (v & redMask) >> Shift(redMask), g = (v & greenMask) >> Shift(greenMask),
                    b = (v & blueMask) >> Shift(blueMask);
      image.pixels[y * width + x] = r << 16 | g << 8 | b;
    }
  }
  return true;
}

struct Checker {
  const RgbImage& image;
  WindowRect picture;
  int failures = 0;

  // The window pixel at the centre of picture pixel (px, py).
  std::uint32_t At(int px, int py) const {
    int x = picture.x + (2 * px + 1) * picture.width / (2 * kScreenWidth);
    int y = picture.y + (2 * py + 1) * picture.height / (2 * kScreenHeight);
    return image.pixels[static_cast<std::size_t>(y) * image.width + x];
  }
  void Expect(const char* what, std::uint32_t got, int colour) {
    if (got == kEgaPalette[colour]) return;
    std::printf("xwdcheck: %s is %06X, expected colour %d (%06X)\n", what, got, colour,
                kEgaPalette[colour]);
    ++failures;
  }
};

}  // namespace

}  // namespace filmview

using namespace filmview;

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: xwdcheck DUMP.xwd OUT.png pattern|text [WIDTHxHEIGHT]\n");
    return 2;
  }
  RgbImage image;
  std::string error;
  if (!Decode(argv[1], image, error)) {
    std::printf("xwdcheck: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  // The picture is for a person to look at; the checks below do not need it.
  if (const Status written = WritePngRgb(argv[2], image); !written) {
    std::printf("xwdcheck: %s\n", written.message().c_str());
  }
  std::string mode = argv[3];
  Checker check{image, PictureRect(image.width, image.height)};
  if (argc > 4) {
    std::string expected = argv[4];
    std::string got = std::to_string(image.width) + "x" + std::to_string(image.height);
    if (got != expected) {
      std::printf("xwdcheck: window is %s, expected %s\n", got.c_str(), expected.c_str());
      ++check.failures;
    }
  }
  // The border: every window pixel left of, right of, above and below the picture.
  int borderColour = mode == "text" ? 0 : 15;
  for (int y = 0; y < image.height; y += 7) {
    for (int x = 0; x < image.width; x += 7) {
      bool inside = x >= check.picture.x && x < check.picture.x + check.picture.width &&
                    y >= check.picture.y && y < check.picture.y + check.picture.height;
      if (!inside && check.failures < 20) {
        check.Expect("border", image.pixels[static_cast<std::size_t>(y) * image.width + x],
                     borderColour);
      }
    }
  }
  if (mode == "pattern") {
    for (int colour = 0; colour < 16; ++colour) {
      std::string what = "bar " + std::to_string(colour);
      check.Expect(what.c_str(), check.At(colour * 40 + 20, 87), colour);
      check.Expect(what.c_str(), check.At(colour * 40 + 1, 170), colour);
    }
    check.Expect("frame top", check.At(320, 185), 0);
    check.Expect("frame left", check.At(10, 260), 0);
    check.Expect("inside the frame", check.At(320, 320), 15);
    check.Expect("outside the frame", check.At(5, 345), 15);
  } else {
    check.Expect("text background", check.At(600, 300), 1);
    check.Expect("text background", check.At(4, 345), 1);
  }
  if (check.failures) return 1;
  std::printf("xwdcheck: %s ok (picture %dx%d at %d,%d)\n", mode.c_str(), check.picture.width,
              check.picture.height, check.picture.x, check.picture.y);
  return 0;
}
