#include "platform/PictureScaler.hpp"

#include <algorithm>
#include <cstring>

namespace filmview {

namespace {

// For each of size target pixels the source pixel under its centre, of sourceSize; and for
// each source pixel the first target pixel that shows it (or a later one), size at the end.
void MapAxis(int size, int sourceSize, std::vector<int>& source, std::vector<int>& first) {
  source.assign(static_cast<std::size_t>(std::max(size, 0)), 0);
  for (int t = 0; t < size; ++t) {
    const long long centre = (2LL * t + 1) * sourceSize / (2LL * size);
    source[t] = static_cast<int>(std::min<long long>(centre, sourceSize - 1));
  }
  first.assign(static_cast<std::size_t>(sourceSize) + 1, std::max(size, 0));
  for (int t = size - 1; t >= 0; --t) first[source[t]] = t;
  for (int s = sourceSize - 1; s >= 0; --s) first[s] = std::min(first[s], first[s + 1]);
}

}  // namespace

WindowRect ChangedRect(const Page& before, const Page& after) {
  const auto row = [](const Page& page, int y) { return page.data() + y * kScreenWidth; };
  int top = 0;
  while (top < kScreenHeight && std::memcmp(row(before, top), row(after, top), kScreenWidth) == 0)
    ++top;
  if (top == kScreenHeight) return {};
  int bottom = kScreenHeight - 1;
  while (std::memcmp(row(before, bottom), row(after, bottom), kScreenWidth) == 0) --bottom;
  int left = kScreenWidth;
  int right = -1;
  for (int y = top; y <= bottom; ++y) {
    const std::uint8_t* a = row(before, y);
    const std::uint8_t* b = row(after, y);
    int x = 0;
    while (x < left && a[x] == b[x]) ++x;
    left = std::min(left, x);
    x = kScreenWidth - 1;
    while (x > right && a[x] == b[x]) --x;
    right = std::max(right, x);
  }
  return {left, top, right - left + 1, bottom - top + 1};
}

void PictureScaler::SetPlace(WindowRect place, const std::array<std::uint32_t, 16>& colours) {
  place_ = place;
  colours_ = colours;
  MapAxis(place.width, kScreenWidth, sourceX_, firstX_);
  MapAxis(place.height, kScreenHeight, sourceY_, firstY_);
}

WindowRect PictureScaler::Scale(const Page& picture, WindowRect part, std::uint8_t* pixels,
                                int pitch, int bytesPerPixel) const {
  const int x0 = std::clamp(part.x, 0, kScreenWidth);
  const int y0 = std::clamp(part.y, 0, kScreenHeight);
  const int x1 = std::clamp(part.x + part.width, x0, kScreenWidth);
  const int y1 = std::clamp(part.y + part.height, y0, kScreenHeight);
  // In place coordinates: the columns and rows that show the part.
  const WindowRect written{firstX_[x0], firstY_[y0], firstX_[x1] - firstX_[x0],
                           firstY_[y1] - firstY_[y0]};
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

template <int kBytes>
void PictureScaler::ScaleRows(const Page& picture, WindowRect written, std::uint8_t* pixels,
                              int pitch) const {
  const std::size_t rowBytes = static_cast<std::size_t>(written.width) * kBytes;
  const std::uint8_t* previous = nullptr;
  for (int ty = written.y; ty < written.y + written.height; ++ty) {
    std::uint8_t* out = pixels + static_cast<std::ptrdiff_t>(place_.y + ty) * pitch +
                        static_cast<std::ptrdiff_t>(place_.x + written.x) * kBytes;
    // Window rows that show the same picture row are copies of the first of them.
    if (previous != nullptr && sourceY_[ty] == sourceY_[ty - 1]) {
      std::memcpy(out, previous, rowBytes);
    } else {
      const std::uint8_t* source = picture.data() + sourceY_[ty] * kScreenWidth;
      std::uint8_t* at = out;
      for (int tx = written.x; tx < written.x + written.width; ++tx, at += kBytes) {
        const std::uint32_t value = colours_[source[sourceX_[tx]] & 15];
        std::memcpy(at, &value, kBytes);  // its low bytes first: x86-64 is little-endian
      }
    }
    previous = out;
  }
}

}  // namespace filmview
