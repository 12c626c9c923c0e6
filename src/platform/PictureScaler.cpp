/*
 * Turns a picture of palette entries into window pixels of 1 to 4 bytes, and finds the rectangles
 * in which two pictures differ, so that little needs scaling. SetPlace must run before Scale: it
 * works out which picture pixels each place column and row shows and in what shares, and the
 * lookup back from picture pixels to place pixels. Scale uses that lookup to find the window
 * pixels of a part and fills them row by row. Colours are mixed across first, kept for two picture
 * rows at a time, then mixed down between those two.
 */
#include "platform/PictureScaler.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace filmview {

namespace {

constexpr int kFull = 256;  // the weight of a whole window pixel

// For each picture pixel 0..sourceSize, the first window pixel whose tap (first or second)
// reaches it; the number of taps at the end.
std::vector<int> FirstReaching(const std::vector<PictureScaler::Tap>& taps, int sourceSize,
                               int PictureScaler::Tap::*which) {
  // The taps never step back, so t only moves forward over all s. At 960 for 640 the second pixels
  // run 0, 1, 1, 2 and the first ones 0, 0, 1, 2: picture pixel 1 gives 1 by second and pixel 2
  // gives 3 by first, so columns 1 and 2 show pixel 1.
  std::vector<int> from(static_cast<std::size_t>(sourceSize) + 1);
  std::size_t t = 0;
  for (int s = 0; s <= sourceSize; ++s) {
    while (t < taps.size() && taps[t].*which < s) ++t;
    from[s] = static_cast<int>(t);
  }
  return from;
}

}  // namespace

std::vector<PictureScaler::Tap> AxisTaps(int size, int sourceSize) {
  std::vector<PictureScaler::Tap> taps(static_cast<std::size_t>(std::max(size, 0)));
  for (int t = 0; t < size; ++t) {
    PictureScaler::Tap& tap = taps[t];
    if (size < sourceSize) {
      // Doubling both terms keeps the middle of window pixel t whole: at 320 for 640, window pixel
      // 0 shows picture pixel 1 and window pixel 1 shows 3.
      const long long centre = (2LL * t + 1) * sourceSize / (2LL * size);
      tap.first = tap.second = static_cast<int>(std::min<long long>(centre, sourceSize - 1));
      continue;
    }
    // Window pixel t covers the picture from t·sourceSize/size to (t+1)·sourceSize/size; in
    // units of 1/size picture pixel, which keeps the sums whole.
    const long long begin = static_cast<long long>(t) * sourceSize;
    const long long end = begin + sourceSize;
    const long long first = begin / size;
    const long long edge = (first + 1) * size;
    tap.first = tap.second = static_cast<int>(first);
    if (end > edge && first + 1 < sourceSize) {
      // The share past the edge, rounded to the nearest 1/256: at 960 for 640, window pixel 1
      // spans 640 to 1280 with the edge at 960, so (320·512 + 640) / 1280 gives 128, a half. A
      // share that rounds to 0 leaves the tap unmixed.
      const int weight =
          static_cast<int>(((end - edge) * kFull * 2 + sourceSize) / (2LL * sourceSize));
      if (weight > 0) {
        tap.second = static_cast<int>(first + 1);
        tap.weight = weight;
      }
    }
  }
  return taps;
}

WindowRect ChangedRect(const Page& before, const Page& after) {
  const auto row = [](const Page& page, int y) { return page.data() + y * kScreenWidth; };
  int top = 0;
  while (top < kScreenHeight && std::memcmp(row(before, top), row(after, top), kScreenWidth) == 0)
    ++top;
  // Equal pictures end here. Past this point row top is known to differ, so the search up from the
  // bottom stops there at the latest and needs no bound.
  if (top == kScreenHeight) return {};
  int bottom = kScreenHeight - 1;
  while (std::memcmp(row(before, bottom), row(after, bottom), kScreenWidth) == 0) --bottom;
  int left = kScreenWidth;
  int right = -1;
  for (int y = top; y <= bottom; ++y) {
    const std::uint8_t* a = row(before, y);
    const std::uint8_t* b = row(after, y);
    // Each row is searched only outside the left and right found so far, since nothing between
    // them could widen the rectangle; an equal row changes neither.
    int x = 0;
    while (x < left && a[x] == b[x]) ++x;
    left = std::min(left, x);
    x = kScreenWidth - 1;
    while (x > right && a[x] == b[x]) --x;
    right = std::max(right, x);
  }
  return {left, top, right - left + 1, bottom - top + 1};
}

namespace {

// Runs of set flags in [from, to], runs less than kChangeGap apart joined: [first, last] each.
std::vector<std::pair<int, int>> Runs(const std::vector<char>& set, int from, int to) {
  std::vector<std::pair<int, int>> runs;
  for (int i = from; i <= to; ++i) {
    if (!set[i]) continue;
    // Flags at 10 and 26 join into one run, which then takes in the unset ones between; 10 and 27
    // stay apart.
    if (!runs.empty() && i - runs.back().second <= kChangeGap) {
      runs.back().second = i;
    } else {
      runs.emplace_back(i, i);
    }
  }
  return runs;
}

}  // namespace

std::vector<WindowRect> ChangedRects(const Page& before, const Page& after) {
  const WindowRect whole = ChangedRect(before, after);
  if (whole.width == 0) return {};
  const int top = whole.y, bottom = whole.y + whole.height - 1;
  const int left = whole.x, right = whole.x + whole.width - 1;
  // Columns are split over the whole height of the change, then each run of columns is split by
  // rows on its own. Two changes one above the other in the same columns thus become two
  // rectangles of equal width.
  std::vector<char> column(kScreenWidth, 0);
  for (int y = top; y <= bottom; ++y) {
    const std::uint8_t* a = before.data() + y * kScreenWidth;
    const std::uint8_t* b = after.data() + y * kScreenWidth;
    for (int x = left; x <= right; ++x) column[x] |= a[x] != b[x];
  }
  std::vector<WindowRect> rects;
  std::vector<char> row(kScreenHeight, 0);
  for (const auto& [x1, x2] : Runs(column, left, right)) {
    for (int y = top; y <= bottom; ++y) {
      const std::size_t at = static_cast<std::size_t>(y) * kScreenWidth + x1;
      // Every row from top to bottom is set anew, so no flag is left over from the previous run of
      // columns.
      row[y] = std::memcmp(before.data() + at, after.data() + at, x2 - x1 + 1) != 0;
    }
    for (const auto& [y1, y2] : Runs(row, top, bottom))
      rects.push_back({x1, y1, x2 - x1 + 1, y2 - y1 + 1});
  }
  return rects;
}

void PictureScaler::SetPlace(WindowRect place, const std::array<std::uint32_t, 16>& colours,
                             ChannelMasks masks) {
  place_ = place;
  colours_ = colours;
  masks_ = masks;
  rgb888_ = masks == ChannelMasks{0xFF0000, 0x00FF00, 0x0000FF};
  tapsX_ = AxisTaps(place.width, kScreenWidth);
  tapsY_ = AxisTaps(place.height, kScreenHeight);
  secondFromX_ = FirstReaching(tapsX_, kScreenWidth, &Tap::second);
  firstFromX_ = FirstReaching(tapsX_, kScreenWidth, &Tap::first);
  secondFromY_ = FirstReaching(tapsY_, kScreenHeight, &Tap::second);
  firstFromY_ = FirstReaching(tapsY_, kScreenHeight, &Tap::first);
  rowOf_ = {-1, -1};
}

std::uint32_t PictureScaler::Mix(std::uint32_t a, std::uint32_t b, int weight) const {
  if (a == b) return a;
  if (rgb888_) {
    const std::uint32_t keep = static_cast<std::uint32_t>(kFull - weight);
    const std::uint32_t w = static_cast<std::uint32_t>(weight);
    // Red and blue go through one multiplication: the weights add up to 256, so blue's sum stays
    // within 16 bits and cannot carry into red, and the whole fits 32 bits. Black and white at
    // weight 128 give 0x7F7F7F.
    const std::uint32_t redBlue = ((a & 0xFF00FF) * keep + (b & 0xFF00FF) * w) >> 8 & 0xFF00FF;
    const std::uint32_t green = ((a & 0x00FF00) * keep + (b & 0x00FF00) * w) >> 8 & 0x00FF00;
    return redBlue | green;
  }
  // Palette indices cannot be averaged; at an even split, weight 128, a is kept.
  if (masks_ == ChannelMasks{}) return weight * 2 > kFull ? b : a;
  std::uint32_t mixed = 0;
  for (const std::uint32_t mask : masks_) {
    // 64 bits, because a channel at the top of the pixel value would overflow 32 when multiplied
    // by up to 256.
    const std::uint64_t sum = static_cast<std::uint64_t>(a & mask) * (kFull - weight) +
                              static_cast<std::uint64_t>(b & mask) * weight;
    mixed |= static_cast<std::uint32_t>(sum >> 8) & mask;
  }
  return mixed;
}

WindowRect PictureScaler::Scale(const Page& picture, WindowRect part, std::uint8_t* pixels,
                                int pitch, int bytesPerPixel) {
  const int x0 = std::clamp(part.x, 0, kScreenWidth);
  const int y0 = std::clamp(part.y, 0, kScreenHeight);
  const int x1 = std::clamp(part.x + part.width, x0, kScreenWidth);
  const int y1 = std::clamp(part.y + part.height, y0, kScreenHeight);
  if (x1 == x0 || y1 == y0) return {};
  // In place coordinates: the columns and rows that show the part, with its mixed edges.
  const WindowRect written{secondFromX_[x0], secondFromY_[y0], firstFromX_[x1] - secondFromX_[x0],
                           firstFromY_[y1] - secondFromY_[y0]};
  // In a place smaller than the picture some pixels are not shown at all: at width 320, picture
  // column 0 falls between the centres and its width here is 0.
  if (written.width <= 0 || written.height <= 0) return {};
  switch (bytesPerPixel) {
    case 1:
      ScaleRows<1>(picture, written, pixels, pitch);
      break;
    case 2:
      ScaleRows<2>(picture, written, pixels, pitch);
      break;
    case 3:
      ScaleRows<3>(picture, written, pixels, pitch);
      break;
    default:
      ScaleRows<4>(picture, written, pixels, pitch);
      break;
  }
  return {place_.x + written.x, place_.y + written.y, written.width, written.height};
}

// Picture row y scaled across for the place columns fromX to toX, kept for the next rows.
const std::uint32_t* PictureScaler::Row(const Page& picture, int y, int fromX, int toX) {
  for (int slot = 0; slot < 2; ++slot) {
    if (rowOf_[slot] == y) {
      nextRow_ = 1 - slot;  // the other row is the older one
      return rows_[slot].data();
    }
  }
  // Either way out of Row leaves nextRow_ on the slot not returned, so the pointer from one call
  // survives the next call, and ScaleRows can hold two rows at once. A row is found by its number
  // alone, so all calls between two resets of rowOf_ must ask for the same columns.
  const int slot = nextRow_;
  nextRow_ = 1 - nextRow_;
  rowOf_[slot] = y;
  std::vector<std::uint32_t>& row = rows_[slot];
  row.resize(static_cast<std::size_t>(toX - fromX));
  const std::uint8_t* source = picture.data() + y * kScreenWidth;
  for (int tx = fromX; tx < toX; ++tx) {
    const Tap& tap = tapsX_[tx];
    std::uint32_t value = colours_[source[tap.first] & 15];
    if (tap.weight != 0) value = Mix(value, colours_[source[tap.second] & 15], tap.weight);
    row[tx - fromX] = value;
  }
  return row.data();
}

template <int kBytes>
void PictureScaler::ScaleRows(const Page& picture, WindowRect written, std::uint8_t* pixels,
                              int pitch) {
  rowOf_ = {-1, -1};  // the picture and the columns are new
  const int fromX = written.x;
  const int toX = written.x + written.width;
  const std::size_t rowBytes = static_cast<std::size_t>(written.width) * kBytes;
  std::vector<std::uint32_t>& mixed = mixed_;
  mixed.resize(static_cast<std::size_t>(written.width));
  const std::uint8_t* previous = nullptr;
  for (int ty = written.y; ty < written.y + written.height; ++ty) {
    std::uint8_t* out = pixels + static_cast<std::ptrdiff_t>(place_.y + ty) * pitch +
                        static_cast<std::ptrdiff_t>(place_.x + fromX) * kBytes;
    const Tap& tap = tapsY_[ty];
    // Window rows that show the same picture rows in the same shares are copies.
    if (previous != nullptr && tap == tapsY_[ty - 1]) {
      std::memcpy(out, previous, rowBytes);
      previous = out;
      continue;
    }
    // Going down the place, the second row of one tap is often the first of the next and is found
    // already scaled. At a corner the values mixed here are themselves mixed across, so four
    // picture pixels share it.
    const std::uint32_t* values = Row(picture, tap.first, fromX, toX);
    if (tap.weight != 0) {
      const std::uint32_t* next = Row(picture, tap.second, fromX, toX);
      for (int i = 0; i < written.width; ++i) mixed[i] = Mix(values[i], next[i], tap.weight);
      values = mixed.data();
    }
    if constexpr (kBytes == 4) {
      std::memcpy(out, values, rowBytes);
    } else {
      for (int i = 0; i < written.width; ++i) {
        std::memcpy(out + i * kBytes, &values[i], kBytes);  // low bytes first: little-endian
      }
    }
    previous = out;
  }
}

}  // namespace filmview
