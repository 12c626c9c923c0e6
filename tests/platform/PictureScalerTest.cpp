// The picture scaled into window pixels: every window pixel shows the picture pixel under its
// centre, whatever the window's size and pixel width, the border around it is never written,
// and scaling only the changed part of a new picture gives the window a full scaling gives.
#include "platform/PictureScaler.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace filmview {

namespace {

constexpr std::uint8_t kUnwritten = 0xEE;

std::array<std::uint32_t, 16> Colours() {
  std::array<std::uint32_t, 16> colours{};
  for (int i = 0; i < 16; ++i) colours[i] = 0x010203u * static_cast<std::uint32_t>(i + 1);
  return colours;
}

// A window of its own pixel width, every byte unwritten at first.
struct Window {
  Window(int w, int h, int bytes)
      : width(w), height(h), bytesPerPixel(bytes), pitch(w * bytes + 5) {
    pixels.assign(static_cast<std::size_t>(pitch) * h, kUnwritten);
  }
  std::uint32_t At(int x, int y) const {
    std::uint32_t v = 0;
    std::memcpy(&v, &pixels[static_cast<std::size_t>(y) * pitch + x * bytesPerPixel],
                bytesPerPixel);
    return v;
  }
  int width, height, bytesPerPixel, pitch;
  std::vector<std::uint8_t> pixels;
};

std::unique_ptr<Page> RandomPicture(std::mt19937& random) {
  auto page = std::make_unique<Page>();
  for (auto& p : *page) p = static_cast<std::uint8_t>(random() % 16);
  return page;
}

// What a window pixel must show: the picture pixel under its centre, or nothing outside place.
void ExpectShows(const Window& window, WindowRect place, const Page& picture) {
  const std::uint32_t unwritten =
      kUnwritten * 0x01010101u & ((1ull << (8 * window.bytesPerPixel)) - 1);
  const std::uint32_t mask = static_cast<std::uint32_t>((1ull << (8 * window.bytesPerPixel)) - 1);
  int failures = 0;
  for (int y = 0; y < window.height && failures < 5; ++y) {
    for (int x = 0; x < window.width && failures < 5; ++x) {
      const bool inside =
          x >= place.x && x < place.x + place.width && y >= place.y && y < place.y + place.height;
      std::uint32_t expected = unwritten;
      if (inside) {
        // The centre of window pixel x lies at x + 1/2, which is picture column
        // (x − place.x + 1/2) · 640 / width.
        const int px = (2 * (x - place.x) + 1) * kScreenWidth / (2 * place.width);
        const int py = (2 * (y - place.y) + 1) * kScreenHeight / (2 * place.height);
        expected = Colours()[picture[py * kScreenWidth + px]] & mask;
      }
      if (window.At(x, y) != expected) {
        ADD_FAILURE() << "window pixel (" << x << ", " << y << ") is " << window.At(x, y)
                      << ", expected " << expected;
        ++failures;
      }
    }
  }
}

TEST(PictureScaler, WholePicture_EachPixelTheOneUnderItsCentre) {
  std::mt19937 random(1);
  const auto picture = RandomPicture(random);
  const struct {
    int width, height, bytes;
  } windows[] = {{1280, 960, 4}, {1000, 600, 4}, {700, 900, 3},
                 {641, 351, 2},  {320, 240, 4},  {1920, 1080, 1}};
  for (const auto& w : windows) {
    SCOPED_TRACE(testing::Message() << w.width << "x" << w.height << ", " << w.bytes << " bytes");
    Window window(w.width, w.height, w.bytes);
    PictureScaler scaler;
    const WindowRect place = PictureRect(w.width, w.height);
    scaler.SetPlace(place, Colours());
    const WindowRect written = scaler.Scale(*picture, {0, 0, kScreenWidth, kScreenHeight},
                                            window.pixels.data(), window.pitch, w.bytes);
    EXPECT_EQ(written, place);
    ExpectShows(window, place, *picture);
  }
}

TEST(PictureScaler, ChangedPartOnly_SameAsWholePicture) {
  std::mt19937 random(2);
  for (const WindowRect place :
       {PictureRect(1280, 960), PictureRect(900, 700), WindowRect{3, 5, 400, 230}}) {
    SCOPED_TRACE(testing::Message() << place.width << "x" << place.height);
    PictureScaler scaler;
    scaler.SetPlace(place, Colours());
    Window window(place.x + place.width + 2, place.y + place.height + 3, 4);
    auto shown = RandomPicture(random);
    scaler.Scale(*shown, {0, 0, kScreenWidth, kScreenHeight}, window.pixels.data(), window.pitch,
                 4);
    for (int step = 0; step < 20; ++step) {
      auto next = std::make_unique<Page>(*shown);
      // A few changed pixels, or a changed block as a frame of the film gives.
      const int x = static_cast<int>(random() % kScreenWidth);
      const int y = static_cast<int>(random() % kScreenHeight);
      const int w = step % 2 ? 1 : static_cast<int>(random() % (kScreenWidth - x)) + 1;
      const int h = step % 2 ? 1 : static_cast<int>(random() % (kScreenHeight - y)) + 1;
      for (int row = y; row < y + h; ++row) {
        for (int column = x; column < x + w; ++column) (*next)[row * kScreenWidth + column] ^= 5;
      }
      const WindowRect part = ChangedRect(*shown, *next);
      EXPECT_EQ(part, (WindowRect{x, y, w, h}));
      scaler.Scale(*next, part, window.pixels.data(), window.pitch, 4);
      shown = std::move(next);
    }
    ExpectShows(window, place, *shown);
  }
}

TEST(ChangedRect, Differences_SmallestRectHoldingThem) {
  auto before = std::make_unique<Page>();
  const struct {
    const char* what;
    std::vector<std::pair<int, int>> changed;
    WindowRect expected;
  } cases[] = {
      {"nothing", {}, {0, 0, 0, 0}},
      {"the first pixel", {{0, 0}}, {0, 0, 1, 1}},
      {"the last pixel", {{639, 349}}, {639, 349, 1, 1}},
      {"two corners", {{639, 0}, {0, 349}}, {0, 0, 640, 350}},
      {"a curve's ends", {{35, 100}, {450, 27}, {200, 230}}, {35, 27, 416, 204}},
  };
  for (const auto& c : cases) {
    auto after = std::make_unique<Page>(*before);
    for (auto [x, y] : c.changed) (*after)[y * kScreenWidth + x] = 4;
    EXPECT_EQ(ChangedRect(*before, *after), c.expected) << c.what;
  }
}

}  // namespace

}  // namespace filmview
