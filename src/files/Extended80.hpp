// The 80-bit extended real as film files store it: 8 bytes of significand with explicit
// integer bit, least significant byte first, then the sign bit and the 15-bit exponent biased
// by 16383. 6.0 is 00 00 00 00 00 00 00 C0 01 40.
#pragma once

#include <array>
#include <cstdint>

namespace filmview {

using Extended80Bytes = std::array<std::uint8_t, 10>;

/// Returns the 10 bytes of value; zero, subnormals, infinities and NaNs (payload included)
/// keep every bit.
Extended80Bytes EncodeExtended(long double value);

/// Returns the real the 10 bytes hold; any byte pattern decodes, and every pattern that
/// EncodeExtended can produce comes back bit for bit.
long double DecodeExtended(const Extended80Bytes& bytes);

}  // namespace filmview
