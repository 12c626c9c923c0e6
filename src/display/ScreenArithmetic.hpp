// The integer and single-precision steps by which the panels turn film values into screen
// coordinates: rounding halfway cases to the even integer, and clipping of values that a
// damaged film can make infinite or huge, so that no conversion is ever undefined.
#pragma once

#include <cstdint>

namespace filmview {

/// Offsets beyond this many pixels are drawn at this distance; lines are clipped anyway.
inline constexpr std::int32_t kCoordinateLimit = 1 << 20;

/// Returns v rounded to the nearest integer, halfway cases to the even one; NaN gives 0 and a
/// value beyond ±kCoordinateLimit gives ±kCoordinateLimit.
std::int32_t RoundClipped(long double v);

/// Returns v limited to the signed 16-bit range of screen coordinates.
std::int16_t ClipToInt16(std::int64_t v);

/// Returns v as a single; values beyond the single range become ±infinity, NaN stays NaN.
float ToSingle(long double v);

}  // namespace filmview
