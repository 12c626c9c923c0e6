// The frames of an animation read back by giflib, composed as a viewer shows them: for the
// export tests and the benchmark that replays the largest film's export.
#pragma once

#include <gif_lib.h>  // GifFileType, SavedImage, DGifSavedExtensionToGCB

#include <cstddef>
#include <vector>

namespace filmview {

// Each image of the animation drawn over the frame before it, as a viewer shows it; nothing
// when an image asks to be disposed of or leaves the canvas.
inline std::vector<std::vector<GifByteType>> ComposeGif(GifFileType* gif) {
  std::vector<std::vector<GifByteType>> frames;
  std::vector<GifByteType> canvas(static_cast<std::size_t>(gif->SWidth) * gif->SHeight,
                                  static_cast<GifByteType>(gif->SBackGroundColor));
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const GifImageDesc& at = image.ImageDesc;
    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &control);
    if ((control.DisposalMode != DISPOSE_DO_NOT && control.DisposalMode != DISPOSAL_UNSPECIFIED) ||
        at.Left < 0 || at.Top < 0 || at.Left + at.Width > gif->SWidth ||
        at.Top + at.Height > gif->SHeight || at.Interlace)
      return {};
    for (int y = 0; y < at.Height; ++y)
      for (int x = 0; x < at.Width; ++x) {
        const GifByteType pixel = image.RasterBits[y * at.Width + x];
        if (pixel != control.TransparentColor)
          canvas[static_cast<std::size_t>(at.Top + y) * gif->SWidth + at.Left + x] = pixel;
      }
    frames.push_back(canvas);
  }
  return frames;
}

}  // namespace filmview
