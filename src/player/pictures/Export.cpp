#include "player/pictures/Export.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

#include "platform/Png.hpp"                 // RgbImage, EncodePng
#include "player/pictures/GifEncoding.hpp"  // EncodeGif
#include "system/SafeWrite.hpp"             // temporary file renamed over the target

namespace filmview {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Pages are mostly long runs of white, so a run-length copy keeps a whole period of the
// largest film (255 pages) in a few megabytes instead of 57.
Bytes EncodeRuns(const Page& page) {
  Bytes runs;
  std::size_t i = 0;
  while (i < page.size()) {
    const std::uint8_t value = page[i];
    std::size_t length = 1;
    while (i + length < page.size() && length < 255 && page[i + length] == value) ++length;
    runs.push_back(static_cast<std::uint8_t>(length));
    runs.push_back(value);
    i += length;
  }
  return runs;
}

void DecodeRuns(const Bytes& runs, Page& page) {
  std::size_t at = 0;
  for (std::size_t i = 0; i + 1 < runs.size(); i += 2) {
    std::fill_n(page.begin() + static_cast<std::ptrdiff_t>(at), runs[i], runs[i + 1]);
    at += runs[i];
  }
}

Status Failure(const std::string& path, const std::string& what) {
  return Status::Failed(path + ": " + what);
}

}  // namespace

int DefaultFrameMs(int frameCount) {
  return std::max(20, 4000 / std::max(1, frameCount));
}

int FrameDelayCentiseconds(int frameMs) {
  const long rounded = std::lround(static_cast<double>(frameMs) / 10.0);
  return static_cast<int>(std::clamp(rounded, 2L, 65535L));
}

int SourceRow(int exportRow) {
  return exportRow * kScreenHeight / kExportHeight;
}

std::vector<std::uint8_t> ScaledRow(const Page& page, int y, int scale) {
  const auto* source =
      page.data() + static_cast<std::ptrdiff_t>(SourceRow(y / scale)) * kScreenWidth;
  std::vector<std::uint8_t> row(static_cast<std::size_t>(kExportWidth) * scale);
  for (std::size_t x = 0; x < row.size(); ++x) row[x] = source[x / scale];
  return row;
}

void GifRecorder::AddFrame(const Page& page) {
  frames_.push_back(EncodeRuns(page));
}

Status GifRecorder::Finish(const std::string& path, int frameMs, SystemCalls& calls) const {
  if (frames_.empty()) return Failure(path, "no frame to write");
  const auto bytes = EncodeGif(
      frames_.size(), [this](std::size_t i, Page& page) { DecodeRuns(frames_[i], page); },
      FrameDelayCentiseconds(frameMs), scale_);
  if (!bytes) return Failure(path, bytes.message());
  const std::string_view content(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  // The writer's own message names the file and what failed, or why it was refused.
  return WriteFileSafely(path, content, calls);
}

Status ExportPng(const std::string& path, const Page& page, int scale, SystemCalls& calls) {
  RgbImage image;
  image.width = kExportWidth * scale;
  image.height = kExportHeight * scale;
  image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y)
    for (const std::uint8_t index : ScaledRow(page, y, scale))
      image.pixels.push_back(kEgaPalette[index & 15]);
  // Encoded in memory, so that the file is written the way every other file is.
  const std::optional<std::string> bytes = EncodePng(image);
  if (!bytes) return Failure(path, "cannot encode the picture");
  return WriteFileSafely(path, *bytes, calls);
}

}  // namespace filmview
