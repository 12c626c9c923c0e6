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

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "film files need the x87 extended format for long double");

Extended80Bytes Pack(bool negative, int exponent, std::uint64_t significand) {
  Extended80Bytes bytes{};
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(significand >> (8 * i));
  const unsigned top = (negative ? 0x8000u : 0u) | static_cast<unsigned>(exponent);
  bytes[8] = static_cast<std::uint8_t>(top);
  bytes[9] = static_cast<std::uint8_t>(top >> 8);
  return bytes;
}

}  // namespace

Extended80Bytes EncodeExtended(long double value) {
  if (std::isnan(value)) {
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
    return Pack(negative, biased, static_cast<std::uint64_t>(std::ldexp(fraction, 64)));
  }
  return Pack(negative, 0, static_cast<std::uint64_t>(std::ldexp(magnitude, kSubnormalScale)));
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
