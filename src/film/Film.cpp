#include "film/Film.hpp"

#include <limits>
#include <stdexcept>  // runtime_error for a pool without buffers

namespace filmview {

namespace {

PanelRect Shifted(PanelRect r, int dx1, int dy2) {
  r.x1 = static_cast<std::int16_t>(r.x1 + dx1);
  r.y2 = static_cast<std::int16_t>(r.y2 + dy2);
  return r;
}

}  // namespace

std::size_t PlentyOfMemory() {
  return std::numeric_limits<std::size_t>::max();
}

Film::Film(PanelRect density, PanelRect coefficient, PanelRect time, PanelRect phase,
           PanelRect title, long double width, std::uint8_t coefficients, std::uint8_t frames,
           std::uint16_t points, const FreeMemoryQuery& freeMemory)
    : StateRecord(width, coefficients, frames, points),
      densityRect(Shifted(density, 35, -15)),
      coefficientRect(Shifted(coefficient, 40, 0)),
      timeRect(Shifted(time, 10, 0)),
      phaseRect(phase),
      titleRect(title) {
  int count = 0;
  while (freeMemory() > kMemoryReserve && count <= kPoolSize - 1) {
    this->frames[count] = std::make_unique<FrameBuffer>(static_cast<std::uint8_t>(maxPoint));
    ++count;
  }
  if (count == 0) {
    throw std::runtime_error(
        "not enough free memory for a single frame buffer: the frame pool would be empty");
  }
  maxBuffer = static_cast<std::uint16_t>(count - 1);
}

}  // namespace filmview
