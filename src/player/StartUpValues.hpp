// The values filmview starts with: the first film's half-width and counts, which start-up
// creates the one film with and the default squeezed film is computed from, and the name that
// film is saved under. The computation dialog falls back on the same half-width.
#pragma once

#include <cstdint>
#include <string_view>

namespace filmview {

inline constexpr long double kFirstWidth = 6.0L;
inline constexpr std::uint8_t kFirstMaxCoefficient = 59;
inline constexpr std::uint8_t kFirstMaxFrame = 15;
inline constexpr std::uint16_t kFirstMaxPoint = 127;
inline constexpr std::string_view kDefaultFilmName = "squeeze1";

}  // namespace filmview
