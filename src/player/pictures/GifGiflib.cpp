// The desktop's GIF writer: giflib compresses and frames what the encoder hands it.
#include <gif_lib.h>  // EGifOpen and the GIF89a writer

#include <array>
#include <memory>
#include <new>  // std::bad_alloc

#include "platform/Colour.hpp"  // kEgaPalette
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
struct GiflibFile {
  GiflibFile() = default;
  GiflibFile(const GiflibFile&) = delete;
  GiflibFile& operator=(const GiflibFile&) = delete;
  ~GiflibFile() { Close(); }
  bool Close() {
    if (gif == nullptr) return true;
    int error = 0;
    const bool ok = EGifCloseFile(gif, &error) == GIF_OK;
    gif = nullptr;
    return ok;
  }

  GifFileType* gif = nullptr;  // the open writer, or nullptr once closed
};

bool WriteHeader(GifFileType* gif, int width, int height) {
  std::array<GifColorType, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i].Red = static_cast<GifByteType>(kEgaPalette[i] >> 16);
    colours[i].Green = static_cast<GifByteType>(kEgaPalette[i] >> 8);
    colours[i].Blue = static_cast<GifByteType>(kEgaPalette[i]);
  }
  ColorMapObject* map = GifMakeMapObject(16, colours.data());
  if (map == nullptr) return false;
  EGifSetGifVersion(gif, true);
  const bool ok = EGifPutScreenDesc(gif, width, height, 4, 15, map) == GIF_OK;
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

bool WriteFrame(GifFileType* gif, const GifRect& rect, int delayCs, int transparent,
                std::span<const std::uint8_t> pixels) {
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = delayCs;
  control.TransparentColor = transparent == kGifOpaque ? NO_TRANSPARENT_COLOR : transparent;
  std::array<GifByteType, 4> extension{};
  EGifGCBToExtension(&control, extension.data());
  if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension.data()) != GIF_OK) return false;
  if (EGifPutImageDesc(gif, rect.left, rect.top, rect.width, rect.height, false, nullptr) != GIF_OK)
    return false;
  // giflib reads the lines without writing them.
  auto* line = const_cast<GifPixelType*>(pixels.data());
  for (int y = 0; y < rect.height; ++y, line += rect.width)
    if (EGifPutLine(gif, line, rect.width) != GIF_OK) return false;
  return true;
}

class GiflibGifWriter : public GifWriter {
 public:
  bool Start(int width, int height) override {
    int error = 0;
    writer_.gif = EGifOpen(&bytes_, AppendToBytes, &error);
    return writer_.gif != nullptr && WriteHeader(writer_.gif, width, height);
  }

  bool Frame(const GifRect& rect, int delayCs, int transparent,
             std::span<const std::uint8_t> pixels) override {
    const bool ok = pixels.size() == static_cast<std::size_t>(rect.width) * rect.height &&
                    WriteFrame(writer_.gif, rect, delayCs, transparent, pixels);
    if (bytes_.outOfMemory) throw std::bad_alloc();
    return ok;
  }

  Result<std::vector<std::uint8_t>> Finish() override {
    const bool closed = writer_.Close();
    if (bytes_.outOfMemory) throw std::bad_alloc();
    if (!closed) return Result<std::vector<std::uint8_t>>::Failed("cannot finish the animation");
    return std::move(bytes_.bytes);
  }

 private:
  GifBytes bytes_;     // what giflib has written
  GiflibFile writer_;  // the open giflib writer
};

}  // namespace

std::unique_ptr<GifWriter> MakeGifWriter() {
  return std::make_unique<GiflibGifWriter>();
}

}  // namespace filmview
