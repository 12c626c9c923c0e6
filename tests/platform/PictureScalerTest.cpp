// The picture scaled into window pixels: at whole multiples every picture pixel is an exact
// block; otherwise a window pixel shows the colours of the picture pixels it covers in their
// shares, so that lines of equal width come out equally thick with at most one mixed pixel at
// each edge. The border around the place is never written, and scaling only the changed part of
// a new picture gives the window a full scaling gives.
#include "platform/PictureScaler.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace filmview {

namespace {

constexpr std::uint8_t kUnwritten = 0xEE;

// A window of its own pixel width and channels, every byte unwritten at first.
struct Window {
  Window(int w, int h, int bytes)
      : width(w), height(h), bytesPerPixel(bytes), pitch(w * bytes + 5) {
    pixels.assign(static_cast<std::size_t>(pitch) * h, kUnwritten);
    if (bytes == 2) masks = {0xF800, 0x07E0, 0x001F};
    if (bytes >= 3) masks = {0xFF0000, 0x00FF00, 0x0000FF};
  }
  std::uint32_t At(int x, int y) const {
    std::uint32_t v = 0;
    std::memcpy(&v, &pixels[static_cast<std::size_t>(y) * pitch + x * bytesPerPixel],
                bytesPerPixel);
    return v;
  }
  // The window's value of an RGB colour; a palette window's pixels are palette indices.
  std::uint32_t Value(std::uint32_t rgb) const {
    std::uint32_t v = 0;
    for (int c = 0; c < 3; ++c) {
      const std::uint32_t channel = rgb >> (16 - 8 * c) & 0xFF;
      const std::uint32_t mask = masks[c];
      if (mask == 0) continue;
      int shift = 0;
      while (!(mask >> shift & 1)) ++shift;
      const std::uint32_t top = mask >> shift;
      v |= (channel * top / 255) << shift;
    }
    return v;
  }
  std::array<std::uint32_t, 16> Colours() const {
    std::array<std::uint32_t, 16> colours{};
    for (int i = 0; i < 16; ++i) colours[i] = masks[0] ? Value(kEgaPalette[i]) : i;
    return colours;
  }
  // A channel of a window value, from 0 to 1.
  double Channel(std::uint32_t v, int c) const {
    const std::uint32_t mask = masks[c];
    return static_cast<double>(v & mask) / mask;
  }
  int width, height, bytesPerPixel, pitch;
  ChannelMasks masks{};
  std::vector<std::uint8_t> pixels;
};

std::unique_ptr<Page> RandomPicture(std::mt19937& random) {
  auto page = std::make_unique<Page>();
  for (auto& p : *page) p = static_cast<std::uint8_t>(random() % 16);
  return page;
}

WindowRect ScaleWhole(PictureScaler& scaler, const Page& picture, Window& window) {
  return scaler.Scale(picture, {0, 0, kScreenWidth, kScreenHeight}, window.pixels.data(),
                      window.pitch, window.bytesPerPixel);
}

// The share of picture pixel s (of source) in window pixel t (of size), worked out afresh:
// the overlap of [t, t+1) with the picture pixel's span, or below one window pixel a picture
// pixel the pixel under the window pixel's centre.
double Share(int t, int size, int s, int source) {
  if (size < source) return (2 * t + 1) * source / (2 * size) == s ? 1 : 0;
  const double begin = static_cast<double>(s) * size / source;
  const double end = static_cast<double>(s + 1) * size / source;
  return std::max(0.0, std::min<double>(end, t + 1) - std::max<double>(begin, t));
}

// Every window pixel in place shows the picture in the shares it covers (a palette window the
// colour of the largest share), and no pixel outside place was written.
void ExpectShows(const Window& window, WindowRect place, const Page& picture) {
  const std::uint32_t mask = static_cast<std::uint32_t>((1ull << (8 * window.bytesPerPixel)) - 1);
  const std::uint32_t unwritten = kUnwritten * 0x01010101u & mask;
  const auto colours = window.Colours();
  int failures = 0;
  for (int y = 0; y < window.height && failures < 5; ++y) {
    for (int x = 0; x < window.width && failures < 5; ++x) {
      const bool inside =
          x >= place.x && x < place.x + place.width && y >= place.y && y < place.y + place.height;
      const std::uint32_t got = window.At(x, y);
      if (!inside) {
        if (got != unwritten) {
          ADD_FAILURE() << "border pixel (" << x << ", " << y << ") written";
          ++failures;
        }
        continue;
      }
      const int tx = x - place.x, ty = y - place.y;
      const int px = static_cast<int>(static_cast<long long>(tx) * kScreenWidth / place.width);
      const int py = static_cast<int>(static_cast<long long>(ty) * kScreenHeight / place.height);
      double expected[3] = {0, 0, 0};
      double largest = -1;
      std::uint32_t largestColour = 0;
      for (int sy = std::max(py - 1, 0); sy <= std::min(py + 1, kScreenHeight - 1); ++sy) {
        for (int sx = std::max(px - 1, 0); sx <= std::min(px + 1, kScreenWidth - 1); ++sx) {
          const double share =
              Share(tx, place.width, sx, kScreenWidth) * Share(ty, place.height, sy, kScreenHeight);
          const std::uint32_t colour = colours[picture[sy * kScreenWidth + sx]];
          if (share > largest + 1e-9) {
            largest = share;
            largestColour = colour;
          }
          for (int c = 0; c < 3; ++c) expected[c] += share * window.Channel(colour, c);
        }
      }
      bool right = true;
      if (window.masks[0] == 0) {
        right = largest > 0.5 + 1e-9 ? got == largestColour : true;  // a tie may go either way
      } else {
        // Shares are taken in 256ths, and each channel rounded down twice.
        for (int c = 0; c < 3; ++c) {
          const double step = 1.0 / (window.masks[c] >> std::countr_zero(window.masks[c]));
          right = right && std::abs(window.Channel(got, c) - expected[c]) <= 2 * step + 0.01;
        }
      }
      if (!right) {
        ADD_FAILURE() << "window pixel (" << x << ", " << y << ") is " << std::hex << got;
        ++failures;
      }
    }
  }
}

TEST(PictureScaler, WholeMultiples_ExactBlocks) {
  std::mt19937 random(3);
  const auto picture = RandomPicture(random);
  const struct {
    int kx, ky, bytes;
  } cases[] = {{1, 1, 4}, {2, 2, 4}, {3, 3, 3}, {2, 1, 2}, {1, 2, 1}, {4, 6, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kx << "x" << c.ky << ", " << c.bytes << " bytes");
    const WindowRect place{1, 2, kScreenWidth * c.kx, kScreenHeight * c.ky};
    Window window(place.width + 3, place.height + 4, c.bytes);
    PictureScaler scaler;
    scaler.SetPlace(place, window.Colours(), window.masks);
    EXPECT_EQ(ScaleWhole(scaler, *picture, window), place);
    const auto colours = window.Colours();
    int failures = 0;
    for (int y = 0; y < place.height && failures < 5; ++y) {
      for (int x = 0; x < place.width && failures < 5; ++x) {
        const std::uint32_t expected = colours[(*picture)[y / c.ky * kScreenWidth + x / c.kx]];
        if (window.At(place.x + x, place.y + y) != expected) {
          ADD_FAILURE() << "window pixel (" << x << ", " << y << ")";
          ++failures;
        }
      }
    }
  }
}

TEST(PictureScaler, EachPixel_ColoursInTheSharesItCovers) {
  std::mt19937 random(1);
  const auto picture = RandomPicture(random);
  const struct {
    int width, height, bytes;
  } windows[] = {{1280, 960, 4}, {1366, 768, 4}, {1000, 600, 3}, {700, 900, 2},
                 {641, 351, 4},  {320, 240, 4},  {1920, 1080, 1}};
  for (const auto& w : windows) {
    SCOPED_TRACE(testing::Message() << w.width << "x" << w.height << ", " << w.bytes << " bytes");
    Window window(w.width, w.height, w.bytes);
    PictureScaler scaler;
    const WindowRect place = PictureRect(w.width, w.height);
    scaler.SetPlace(place, window.Colours(), window.masks);
    EXPECT_EQ(ScaleWhole(scaler, *picture, window), place);
    ExpectShows(window, place, *picture);
  }
}

// White lines one picture pixel wide on black, across and down, at every phase of the scaling:
// each covers the same width of window pixels, with at most one mixed pixel at either edge.
TEST(PictureScaler, EqualLines_EquallyThick) {
  auto picture = std::make_unique<Page>();
  for (int y = 1; y < kScreenHeight - 1; y += 3) {
    for (int x = 0; x < kScreenWidth; ++x) (*picture)[y * kScreenWidth + x] = 15;
  }
  auto columns = std::make_unique<Page>();
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 1; x < kScreenWidth - 1; x += 3) (*columns)[y * kScreenWidth + x] = 15;
  }
  for (const auto& [width, height] :
       {std::pair{1280, 960}, {1024, 768}, {640, 480}, {800, 600}, {1440, 1080}, {2880, 2160}}) {
    const WindowRect place{0, 0, width, height};
    for (const bool across : {true, false}) {
      SCOPED_TRACE(testing::Message() << place.width << "x" << place.height
                                      << (across ? " lines across" : " lines down"));
      Window window(place.width, place.height, 4);
      PictureScaler scaler;
      scaler.SetPlace(place, window.Colours(), window.masks);
      ScaleWhole(scaler, across ? *picture : *columns, window);
      const int length = across ? place.height : place.width;
      const double expected = static_cast<double>(length) / (across ? kScreenHeight : kScreenWidth);
      // Along the middle column (or row): runs of lit pixels, one per line.
      std::vector<double> widths;
      std::vector<int> mixedInLine;
      bool inLine = false;
      for (int t = 0; t < length; ++t) {
        const std::uint32_t v =
            across ? window.At(place.width / 2, t) : window.At(t, place.height / 2);
        const double lit = window.Channel(v, 1);
        if (lit > 0) {
          if (!inLine) {
            widths.push_back(0);
            mixedInLine.push_back(0);
          }
          inLine = true;
          widths.back() += lit;
          if (lit < 1) ++mixedInLine.back();
        } else {
          inLine = false;
        }
      }
      ASSERT_EQ(widths.size(), static_cast<std::size_t>(across ? 116 : 213));
      for (std::size_t i = 0; i < widths.size(); ++i) {
        EXPECT_NEAR(widths[i], expected, 0.02) << "line " << i;
        EXPECT_LE(mixedInLine[i], 2) << "line " << i;
      }
    }
  }
}

TEST(PictureScaler, ChangedPartOnly_SameAsWholePicture) {
  std::mt19937 random(2);
  const struct {
    WindowRect place;
    int bytes;
  } cases[] = {{PictureRect(1280, 960), 4},
               {PictureRect(900, 700), 4},
               {PictureRect(1366, 768), 3},
               {{3, 5, 400, 230}, 4},
               {{2, 1, 1280, 700}, 2}};
  for (const auto& c : cases) {
    const WindowRect place = c.place;
    SCOPED_TRACE(testing::Message() << place.width << "x" << place.height);
    PictureScaler scaler;
    Window window(place.x + place.width + 2, place.y + place.height + 3, c.bytes);
    scaler.SetPlace(place, window.Colours(), window.masks);
    auto shown = RandomPicture(random);
    ScaleWhole(scaler, *shown, window);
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
      scaler.Scale(*next, part, window.pixels.data(), window.pitch, c.bytes);
      shown = std::move(next);
    }
    Window whole(window.width, window.height, c.bytes);
    ScaleWhole(scaler, *shown, whole);
    EXPECT_TRUE(window.pixels == whole.pixels);
    EXPECT_EQ(scaler.Scale(*shown, {5, 5, 0, 3}, window.pixels.data(), window.pitch, c.bytes),
              WindowRect{});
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

// The changes of one played frame with the traces and the twin: the density curve and the
// marker under its axis, the trace panel's cursor, the dot over the phase panel. Each part is
// sent apart; every changed pixel lies in one rectangle, and none holds a large unchanged area.
TEST(ChangedRects, PanelsApart_EachItsOwnRectangle) {
  auto before = std::make_unique<Page>();
  const struct {
    const char* what;
    std::vector<WindowRect> changed;  // filled rectangles
    std::vector<WindowRect> expected;
  } cases[] = {
      {"nothing", {}, {}},
      {"one pixel", {{639, 349, 1, 1}}, {{639, 349, 1, 1}}},
      {"close together: one", {{10, 10, 5, 5}, {30, 12, 2, 2}}, {{10, 10, 22, 5}}},
      {"side by side",
       {{35, 30, 400, 200}, {500, 40, 1, 100}},
       {{35, 30, 400, 200}, {500, 40, 1, 100}}},
      {"the frame, the marker, the cursor and the dot",
       {{35, 37, 416, 194}, {200, 236, 11, 6}, {520, 40, 1, 100}, {560, 200, 7, 7}},
       {{35, 37, 416, 205}, {520, 40, 1, 100}, {560, 200, 7, 7}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto after = std::make_unique<Page>(*before);
    for (const WindowRect& r : c.changed) {
      for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) (*after)[y * kScreenWidth + x] = 4;
    }
    EXPECT_EQ(ChangedRects(*before, *after), c.expected);
  }
}

}  // namespace

}  // namespace filmview
