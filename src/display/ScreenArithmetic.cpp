#include "display/ScreenArithmetic.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace filmview {

std::int32_t RoundClipped(long double v) {
  if (std::isnan(v)) return 0;
  constexpr long double kLimit = kCoordinateLimit;
  // Clamping first keeps the conversion defined; nearbyint rounds ties to even under the
  // default rounding mode, which the program never changes.
  return static_cast<std::int32_t>(std::nearbyint(std::clamp(v, -kLimit, kLimit)));
}

std::int16_t ClipToInt16(std::int64_t v) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(
      v, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

float ToSingle(long double v) {
  constexpr long double kMax = std::numeric_limits<float>::max();
  if (v > kMax) return std::numeric_limits<float>::infinity();
  if (v < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

}  // namespace filmview
