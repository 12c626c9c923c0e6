// The encoder behind GifRecorder: giflib's on the desktop, an uncompressed one in the web page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Graphics.hpp"  // Page
#include "system/Result.hpp"

namespace filmview {

/// Puts frame i of the animation into the page.
using GifFrameSource = std::function<void(std::size_t i, Page& page)>;

/// The bytes of a looping GIF89a scale times the export size in the 16 screen colours, count
/// frames of delayCs centiseconds each; refused with a UTF-8 line when the encoder fails.
Result<std::vector<std::uint8_t>> EncodeGif(std::size_t count, const GifFrameSource& frame,
                                            int delayCs, int scale);

}  // namespace filmview
