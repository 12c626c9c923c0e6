/*
 * Checks the conversion between long double and the ten stored bytes of an 80-bit extended real:
 * eight bytes of significand, lowest first, then two bytes with exponent and sign. Fixed values,
 * NaNs and random patterns go through DecodeExtended and EncodeExtended, and the machine's own
 * memory image serves as a second opinion. The comparison therefore needs a platform whose long
 * double has the x87 format.
 */
#include "files/Extended80.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace filmview {

namespace {

using Limits = std::numeric_limits<long double>;

// The x87 object representation, an independent witness of the encoding on this machine.
Extended80Bytes MemoryBytes(long double value) {
  // Copies just the ten value bytes; the rest of a long double is padding with no defined content.
  Extended80Bytes bytes{};
  std::memcpy(bytes.data(), &value, bytes.size());
  return bytes;
}

// Compares bits because == would take 0 and -0 for the same and a NaN for different from itself.
bool SameBits(long double a, long double b) {
  return MemoryBytes(a) == MemoryBytes(b);
}

// Example: 6 is 1.5 times 2 squared, so the significand starts with 0xC0 and the exponent is 16383
// + 2 = 0x4001, stored as 0x01, 0x40.
TEST(Extended80, KnownValues_StoredForms) {
  const struct {
    long double value;
    Extended80Bytes bytes;
  } cases[] = {
      {6.0L, {0, 0, 0, 0, 0, 0, 0, 0xC0, 0x01, 0x40}},
      {0.5L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x3F}},
      {-1.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xBF}},
      {0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {-0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}},
      {Limits::denorm_min(), {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {-Limits::min(), {0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x80}},
      {Limits::min() - Limits::denorm_min(),
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0}},
      {Limits::max(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x7F}},
      {Limits::infinity(), {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}},
      {-Limits::infinity(), {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeExtended(c.value), c.bytes) << static_cast<double>(c.value);
    EXPECT_TRUE(SameBits(DecodeExtended(c.bytes), c.value)) << static_cast<double>(c.value);
  }
}

TEST(Extended80, NaNs_KeptBitForBit) {
  const Extended80Bytes patterns[] = {
      {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F},        // the quiet NaN
      {0x34, 0x12, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0xFF},  // negative, with a payload
      {1, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F},        // signalling
      {0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x7F},        // pseudo-NaN: integer bit clear
  };
  for (const auto& bytes : patterns) {
    const long double value = DecodeExtended(bytes);
    EXPECT_EQ(EncodeExtended(value), bytes);
  }
  EXPECT_TRUE(std::isnan(DecodeExtended(patterns[0])));
}

TEST(Extended80, RandomPatterns_RoundTrip) {
  // The fixed seed gives the same patterns on every run, so a failure can be repeated.
  std::mt19937_64 random(3);
  for (int i = 0; i < 20000; ++i) {
    Extended80Bytes bytes{};
    std::uint64_t significand = random();
    const auto top = static_cast<std::uint16_t>(random());
    // The low 15 bits are the exponent; the remaining top bit is the sign and stays random.
    const int exponent = top & 0x7FFF;
    // Only the patterns an x87 produces: the integer bit set exactly for non-zero exponents.
    if (exponent == 0) {
      significand &= ~(std::uint64_t{1} << 63);
    } else {
      significand |= std::uint64_t{1} << 63;
    }
    for (int b = 0; b < 8; ++b) bytes[b] = static_cast<std::uint8_t>(significand >> (8 * b));
    bytes[8] = static_cast<std::uint8_t>(top);
    bytes[9] = static_cast<std::uint8_t>(top >> 8);
    const long double value = DecodeExtended(bytes);
    // Decoding is checked against memory first, so a mistake made alike in both directions can't
    // cancel out.
    ASSERT_EQ(MemoryBytes(value), bytes);
    ASSERT_EQ(EncodeExtended(value), bytes);
  }
}

}  // namespace

}  // namespace filmview
