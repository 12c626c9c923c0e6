// Looping GIF animations through giflib.
#include <gif_lib.h>  // EGifOpen and the GIF89a writer

#include <array>
#include <memory>
#include <new>  // std::bad_alloc

#include "player/pictures/Export.hpp"  // kExportWidth, kExportHeight, ScaledRow
#include "player/pictures/GifEncoding.hpp"

namespace filmview {

namespace {

using Bytes = std::vector<std::uint8_t>;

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

}  // namespace

Result<std::vector<std::uint8_t>> EncodeGif(std::size_t count, const GifFrameSource& frame,
                                            int delayCs, int scale) {
  using Encoded = Result<std::vector<std::uint8_t>>;
  GifBytes gifBytes;
  GifWriter writer;
  int error = 0;
  writer.gif = EGifOpen(&gifBytes, AppendToBytes, &error);
  const char* failed = nullptr;
  if (writer.gif == nullptr || !WriteHeader(writer.gif, scale))
    failed = "cannot start the animation";
  auto page = std::make_unique<Page>();
  for (std::size_t i = 0; failed == nullptr && i < count; ++i) {
    frame(i, *page);
    if (!WriteFrame(writer.gif, *page, delayCs, scale)) failed = "cannot encode a frame";
  }
  if (!writer.Close() && failed == nullptr) failed = "cannot finish the animation";
  if (gifBytes.outOfMemory) throw std::bad_alloc();
  if (failed != nullptr) return Encoded::Failed(failed);
  return std::move(gifBytes.bytes);
}

}  // namespace filmview
