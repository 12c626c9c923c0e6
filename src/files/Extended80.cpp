#include "files/Extended80.hpp"

#include <cmath>
#include <cstring>  // memcpy: NaN payloads are reachable only through the object representation
#include <limits>

namespace filmview {

namespace {

constexpr int kBias = 16383;
constexpr int kMaxExponent = 0x7FFF;
constexpr int kSubnormalScale = kBias - 1 + 63;  // a zero exponent means significand · 2^-16445
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

// The x87 format is long double itself, and its NaNs are copied with their payload; a wider
// long double (the quad of WebAssembly, of the same exponent range) is rounded to 64 bits.
constexpr bool kLongDoubleIsX87 = std::numeric_limits<long double>::digits == 64;
static_assert(std::numeric_limits<long double>::digits >= 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "film files need a long double with the x87 exponent range and 64 or more bits");

Extended80Bytes Pack(bool negative, int exponent, std::uint64_t significand) {
  Extended80Bytes bytes{};
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(significand >> (8 * i));
  const unsigned top = (negative ? 0x8000u : 0u) | static_cast<unsigned>(exponent);
  bytes[8] = static_cast<std::uint8_t>(top);
  bytes[9] = static_cast<std::uint8_t>(top >> 8);
  return bytes;
}

// v, a real of at most 64 bits before its point and non-negative, rounded to a whole number
// (halfway cases to even); the x87 format has no bits after the point to round.
long double RoundToWhole(long double v) {
  if constexpr (kLongDoubleIsX87) return v;
  return std::nearbyint(v);
}

}  // namespace

Extended80Bytes EncodeExtended(long double value) {
  if (std::isnan(value)) {
    if constexpr (!kLongDoubleIsX87)
      return Pack(std::signbit(value), kMaxExponent, 0xC000000000000000u);
    Extended80Bytes bytes{};
    std::memcpy(bytes.data(), &value, bytes.size());
    return bytes;
  }
  const bool negative = std::signbit(value);
  const long double magnitude = std::fabs(value);
  if (std::isinf(magnitude)) return Pack(negative, kMaxExponent, kIntegerBit);
  if (magnitude == 0) return Pack(negative, 0, 0);
  int exponent = 0;
  const long double fraction = std::frexp(magnitude, &exponent);  // magnitude = fraction · 2^e
  const int biased = exponent - 1 + kBias;
  if (biased >= 1) {
    const long double significand = RoundToWhole(std::ldexp(fraction, 64));
    if (significand < 0x1p64L)
      return Pack(negative, biased, static_cast<std::uint64_t>(significand));
    // Rounded up to the next power of two.
    if (biased + 1 >= kMaxExponent) return Pack(negative, kMaxExponent, kIntegerBit);
    return Pack(negative, biased + 1, kIntegerBit);
  }
  const long double significand = RoundToWhole(std::ldexp(magnitude, kSubnormalScale));
  if (significand >= 0x1p63L) return Pack(negative, 1, kIntegerBit);  // the smallest normal
  return Pack(negative, 0, static_cast<std::uint64_t>(significand));
}

long double DecodeExtended(const Extended80Bytes& bytes) {
  std::uint64_t significand = 0;
  for (int i = 7; i >= 0; --i) significand = (significand << 8) | bytes[i];
  const unsigned top = bytes[8] | (unsigned{bytes[9]} << 8);
  const bool negative = (top & 0x8000u) != 0;
  const int exponent = static_cast<int>(top & 0x7FFFu);
  long double magnitude = 0;
  if (exponent == kMaxExponent) {
    if (significand != kIntegerBit) {  // NaNs, and the patterns the x87 treats as invalid
      if constexpr (!kLongDoubleIsX87) {
        return negative ? -std::numeric_limits<long double>::quiet_NaN()
                        : std::numeric_limits<long double>::quiet_NaN();
      }
      long double value = 0;
      std::memcpy(&value, bytes.data(), bytes.size());
      return value;
    }
    magnitude = std::numeric_limits<long double>::infinity();
  } else if (exponent == 0) {
    magnitude = std::ldexp(static_cast<long double>(significand), -kSubnormalScale);
  } else {
    magnitude = std::ldexp(static_cast<long double>(significand), exponent - kBias - 63);
  }
  return negative ? -magnitude : magnitude;
}

}  // namespace filmview
