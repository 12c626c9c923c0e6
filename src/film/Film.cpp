/*
 * Fills the film's pool with frame buffers until the memory query reports too little or the pool
 * is full, then records the highest index reached.
 */
#include "film/Film.hpp"

#include <limits>
#include <stdexcept>  // runtime_error for a pool without buffers

namespace filmview {

std::size_t PlentyOfMemory() {
  return std::numeric_limits<std::size_t>::max();
}

Film::Film(const FilmPanels& panels, long double width, std::uint8_t coefficients,
           std::uint8_t frames, std::uint16_t points, const FreeMemoryQuery& freeMemory)
    : StateRecord(width, coefficients, frames, points),
      densityRect(panels.density),
      coefficientRect(panels.coefficient),
      timeRect(panels.time),
      phaseRect(panels.phase),
      titleRect(panels.title) {
  int count = 0;
  while (freeMemory() > kMemoryReserve && count <= kPoolSize - 1) {
    // The constructor's parameter frames, a number, hides the pool of the same name, hence this->.
    this->frames[count] = std::make_unique<FrameBuffer>(static_cast<std::uint8_t>(maxPoint));
    ++count;
  }
  if (count == 0) {
    throw std::runtime_error(
        "not enough free memory for a single frame buffer: the frame pool would be empty");
  }
  // A full pool of 255 gives 254; without the throw above, a count of 0 would wrap to 65535.
  maxBuffer = static_cast<std::uint16_t>(count - 1);
}

}  // namespace filmview
