#include "player/Export.hpp"

#include <gif_lib.h>  // EGifOpen and the GIF89a writer

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <new>  // std::bad_alloc
#include <optional>

#include "platform/Png.hpp"      // RgbImage, EncodePng
#include "system/SafeWrite.hpp"  // temporary file renamed over the target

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

// The animation as giflib hands it over. Memory that runs out is noted rather than thrown
// through giflib's C frames, and thrown again once giflib has returned.
struct GifBytes {
  Bytes bytes;
  bool outOfMemory = false;
};

int AppendToBytes(GifFileType* gif, const GifByteType* data, int length) {
  auto* gifBytes = static_cast<GifBytes*>(gif->UserData);
  try {
    gifBytes->bytes.insert(gifBytes->bytes.end(), data, data + length);
  } catch (const std::bad_alloc&) {
    gifBytes->outOfMemory = true;
    return 0;
  }
  return length;
}

// Owns the giflib writer; closing it flushes the trailer into the byte buffer.
struct GifWriter {
  GifWriter() = default;
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;
  ~GifWriter() { Close(); }
  bool Close() {
    if (gif == nullptr) return true;
    int error = 0;
    const bool ok = EGifCloseFile(gif, &error) == GIF_OK;
    gif = nullptr;
    return ok;
  }

  GifFileType* gif = nullptr;  // the open writer, or nullptr once closed
};

bool WriteHeader(GifFileType* gif, int scale) {
  std::array<GifColorType, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i].Red = static_cast<GifByteType>(kEgaPalette[i] >> 16);
    colours[i].Green = static_cast<GifByteType>(kEgaPalette[i] >> 8);
    colours[i].Blue = static_cast<GifByteType>(kEgaPalette[i]);
  }
  ColorMapObject* map = GifMakeMapObject(16, colours.data());
  if (map == nullptr) return false;
  EGifSetGifVersion(gif, true);
  const bool ok =
      EGifPutScreenDesc(gif, kExportWidth * scale, kExportHeight * scale, 4, 15, map) == GIF_OK;
  GifFreeMapObject(map);
  if (!ok) return false;
  // The application extension that makes viewers loop the animation forever.
  static constexpr char kNetscape[] = "NETSCAPE2.0";
  static constexpr GifByteType kLoopForever[] = {1, 0, 0};
  return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, kNetscape) == GIF_OK &&
         EGifPutExtensionBlock(gif, 3, kLoopForever) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool WriteFrame(GifFileType* gif, const Page& page, int delayCs, int scale) {
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = delayCs;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  std::array<GifByteType, 4> extension{};
  EGifGCBToExtension(&control, extension.data());
  if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension.data()) != GIF_OK) return false;
  const int width = kExportWidth * scale;
  const int height = kExportHeight * scale;
  if (EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) != GIF_OK) return false;
  for (int y = 0; y < height; ++y) {
    std::vector<GifPixelType> row = ScaledRow(page, y, scale);
    if (EGifPutLine(gif, row.data(), width) != GIF_OK) return false;
  }
  return true;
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
  GifBytes gifBytes;
  GifWriter writer;
  int error = 0;
  writer.gif = EGifOpen(&gifBytes, AppendToBytes, &error);
  const char* failed = nullptr;
  if (writer.gif == nullptr || !WriteHeader(writer.gif, scale_))
    failed = "cannot start the animation";
  const int delay = FrameDelayCentiseconds(frameMs);
  auto page = std::make_unique<Page>();
  for (auto runs = frames_.begin(); failed == nullptr && runs != frames_.end(); ++runs) {
    DecodeRuns(*runs, *page);
    if (!WriteFrame(writer.gif, *page, delay, scale_)) failed = "cannot encode a frame";
  }
  if (!writer.Close() && failed == nullptr) failed = "cannot finish the animation";
  if (gifBytes.outOfMemory) throw std::bad_alloc();
  if (failed != nullptr) return Failure(path, failed);
  const Bytes& bytes = gifBytes.bytes;
  const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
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
