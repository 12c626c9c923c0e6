// The encoder behind GifRecorder. One owner decides what each frame writes: the first frame
// whole, every later one as the rectangle that changed since the frame before it, drawn over
// that frame, with a transparent colour where the unchanged pixels inside the rectangle then
// compress better. A writer only compresses and frames what it is handed: giflib's on the
// desktop, the project's own LZW writer in the web page, where no giflib exists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/Graphics.hpp"  // Page
#include "system/Result.hpp"

namespace filmview {

/// Puts frame i of the animation into the page.
using GifFrameSource = std::function<void(std::size_t i, Page& page)>;

/// A frame's rectangle on the animation's canvas, in pixels of the scaled picture.
struct GifRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

/// No colour of the frame is transparent.
inline constexpr int kGifOpaque = -1;

/// Writes a looping GIF89a of the 16 screen colours, frame after frame; each frame is drawn
/// over the one before it (nothing is disposed).
class GifWriter {
 public:
  virtual ~GifWriter() = default;
  /// Starts the animation on a canvas of width × height; false when the writer cannot.
  virtual bool Start(int width, int height) = 0;
  /// Adds a frame shown delayCs centiseconds: pixels are the rectangle's palette indices row by
  /// row; where they are transparent (0..15, or kGifOpaque), the frame before shows through.
  virtual bool Frame(const GifRect& rect, int delayCs, int transparent,
                     std::span<const std::uint8_t> pixels) = 0;
  /// The whole file once the last frame was added; refused when the writer failed.
  virtual Result<std::vector<std::uint8_t>> Finish() = 0;
};

/// The project's own writer: LZW codes of up to 12 bits from a string table, cleared when full.
std::unique_ptr<GifWriter> MakeLzwGifWriter();
/// The writer this build exports with: giflib's on the desktop, the LZW writer in the page.
std::unique_ptr<GifWriter> MakeGifWriter();

/// The bytes of a looping GIF89a scale times the export size in the 16 screen colours, count
/// frames of delayCs centiseconds each, through writer; refused with a UTF-8 line when the
/// writer fails.
Result<std::vector<std::uint8_t>> EncodeGif(std::size_t count, const GifFrameSource& frame,
                                            int delayCs, int scale, GifWriter& writer);

/// EncodeGif through the writer of this build.
Result<std::vector<std::uint8_t>> EncodeGif(std::size_t count, const GifFrameSource& frame,
                                            int delayCs, int scale);

}  // namespace filmview
