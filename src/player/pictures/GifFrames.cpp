// What each frame of an exported animation writes: the rectangle that changed since the frame
// before, scaled alone, with a transparent colour where that makes fewer runs of equal pixels.
#include <algorithm>
#include <cstring>  // std::memcmp, std::memcpy
#include <memory>
#include <optional>
#include <utility>

#include "player/pictures/Export.hpp"  // kExportWidth, kExportHeight, SourceRow
#include "player/pictures/GifEncoding.hpp"

namespace filmview {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Screen pixels x0..x1 of rows y0..y1.
struct ScreenBox {
  int x0 = 0;
  int y0 = 0;
  int x1 = kScreenWidth - 1;
  int y1 = kScreenHeight - 1;
};

const std::uint8_t* Row(const Page& page, int y) {
  return page.data() + static_cast<std::ptrdiff_t>(y) * kScreenWidth;
}

bool SameRow(const Page& a, const Page& b, int y) {
  return std::memcmp(Row(a, y), Row(b, y), kScreenWidth) == 0;
}

// The smallest box holding every pixel that differs; nothing when none does.
std::optional<ScreenBox> ChangedBox(const Page& before, const Page& now) {
  ScreenBox box{kScreenWidth, 0, -1, kScreenHeight - 1};
  while (box.y0 <= box.y1 && SameRow(before, now, box.y0)) ++box.y0;
  if (box.y0 > box.y1) return std::nullopt;
  while (SameRow(before, now, box.y1)) --box.y1;
  for (int y = box.y0; y <= box.y1; ++y) {
    const std::uint8_t* b = Row(before, y);
    const std::uint8_t* n = Row(now, y);
    for (int x = 0; x < box.x0; ++x) {
      if (b[x] != n[x]) {
        box.x0 = x;
        break;
      }
    }
    for (int x = kScreenWidth - 1; x > box.x1; --x) {
      if (b[x] != n[x]) {
        box.x1 = x;
        break;
      }
    }
  }
  return box;
}

// The lowest colour that no changed pixel of the box takes on, or kGifOpaque when each does.
int FreeColour(const Page& before, const Page& now, const ScreenBox& box) {
  std::array<bool, 16> taken{};
  for (int y = box.y0; y <= box.y1; ++y) {
    const std::uint8_t* b = Row(before, y);
    const std::uint8_t* n = Row(now, y);
    for (int x = box.x0; x <= box.x1; ++x)
      if (b[x] != n[x]) taken[n[x]] = true;
  }
  const auto free = std::find(taken.begin(), taken.end(), false);
  return free == taken.end() ? kGifOpaque : static_cast<int>(free - taken.begin());
}

// Row y of the box as written: the new colours, except that an unchanged pixel that would
// break a run becomes transparent (a run of the transparent colour goes on over unchanged
// pixels of any colour).
void BoxRow(const Page* before, const Page& now, const ScreenBox& box, int y, int transparent,
            std::uint8_t* out) {
  const std::uint8_t* n = Row(now, y) + box.x0;
  const int width = box.x1 - box.x0 + 1;
  if (transparent == kGifOpaque) {
    std::memcpy(out, n, static_cast<std::size_t>(width));
    return;
  }
  const std::uint8_t* b = Row(*before, y) + box.x0;
  const auto clear = static_cast<std::uint8_t>(transparent);
  std::uint8_t last = clear;
  for (int x = 0; x < width; ++x) {
    last = b[x] != n[x] || last == n[x] ? n[x] : clear;
    out[x] = last;
  }
}

// Places where the colour written changes from one pixel to the next along the rows.
long RunsOf(const Page* before, const Page& now, const ScreenBox& box, int transparent,
            std::vector<std::uint8_t>& row) {
  long runs = 0;
  for (int y = box.y0; y <= box.y1; ++y) {
    BoxRow(before, now, box, y, transparent, row.data());
    for (int x = 1; x <= box.x1 - box.x0; ++x) runs += row[x] != row[x - 1];
  }
  return runs;
}

int FirstExportRow(int screenRow) {
  int y = 0;
  while (SourceRow(y) < screenRow) ++y;
  return y;
}

int LastExportRow(int screenRow) {
  int y = kExportHeight - 1;
  while (SourceRow(y) > screenRow) --y;
  return y;
}

// One frame as it is handed to the writer.
class FramePixels {
 public:
  explicit FramePixels(int scale) : scale_(scale) {}

  // The frame now drawn over before, or whole when there is no frame before it.
  void Make(const Page* before, const Page& now) {
    std::optional<ScreenBox> box = ScreenBox{};
    transparent_ = kGifOpaque;
    if (before != nullptr) {
      box = ChangedBox(*before, now);
      if (!box) box = ScreenBox{0, 0, 0, 0};  // one pixel, as it stands
      symbols_.resize(static_cast<std::size_t>(box->x1 - box->x0 + 1));
      const int free = FreeColour(*before, now, *box);
      if (free != kGifOpaque && RunsOf(before, now, *box, free, symbols_) <
                                    RunsOf(before, now, *box, kGifOpaque, symbols_))
        transparent_ = free;
    }
    Scale(before, now, *box);
  }

  const GifRect& rect() const { return rect_; }
  int transparent() const { return transparent_; }
  std::span<const std::uint8_t> pixels() const { return pixels_; }

 private:
  void Scale(const Page* before, const Page& now, const ScreenBox& box) {
    const int first = FirstExportRow(box.y0), last = LastExportRow(box.y1);
    const int width = box.x1 - box.x0 + 1;
    rect_ = {box.x0 * scale_, first * scale_, width * scale_, (last - first + 1) * scale_};
    symbols_.resize(static_cast<std::size_t>(width));
    scaled_.resize(static_cast<std::size_t>(rect_.width));
    pixels_.resize(static_cast<std::size_t>(rect_.width) * rect_.height);
    std::uint8_t* out = pixels_.data();
    int shown = -1;  // the screen row in scaled_
    for (int y = first; y <= last; ++y) {
      if (SourceRow(y) != shown) {
        shown = SourceRow(y);
        BoxRow(before, now, box, shown, transparent_, symbols_.data());
        for (std::size_t x = 0; x < scaled_.size(); ++x) scaled_[x] = symbols_[x / scale_];
      }
      for (int copy = 0; copy < scale_; ++copy, out += rect_.width)
        std::memcpy(out, scaled_.data(), scaled_.size());
    }
  }

  int scale_ = 1;                 // times the export size
  GifRect rect_;                  // where the frame is drawn
  int transparent_ = kGifOpaque;  // the colour that lets the frame before show
  Bytes symbols_;                 // one screen row of the box as written
  Bytes scaled_;                  // that row scaled across
  Bytes pixels_;                  // the rectangle, row by row
};

}  // namespace

Result<std::vector<std::uint8_t>> EncodeGif(std::size_t count, const GifFrameSource& frame,
                                            int delayCs, int scale, GifWriter& writer) {
  using Encoded = Result<std::vector<std::uint8_t>>;
  if (!writer.Start(kExportWidth * scale, kExportHeight * scale))
    return Encoded::Failed("cannot start the animation");
  auto before = std::make_unique<Page>(), now = std::make_unique<Page>();
  FramePixels pixels(scale);
  for (std::size_t i = 0; i < count; ++i) {
    frame(i, *now);
    for (std::uint8_t& p : *now) p &= 15u;
    pixels.Make(i == 0 ? nullptr : before.get(), *now);
    if (!writer.Frame(pixels.rect(), delayCs, pixels.transparent(), pixels.pixels()))
      return Encoded::Failed("cannot encode a frame");
    std::swap(before, now);
  }
  return writer.Finish();
}

Result<std::vector<std::uint8_t>> EncodeGif(std::size_t count, const GifFrameSource& frame,
                                            int delayCs, int scale) {
  return EncodeGif(count, frame, delayCs, scale, *MakeGifWriter());
}

}  // namespace filmview
