// The web page exports through the project's own LZW writer: it has no giflib.
#include "player/pictures/GifEncoding.hpp"

namespace filmview {

std::unique_ptr<GifWriter> MakeGifWriter() {
  return MakeLzwGifWriter();
}

}  // namespace filmview
