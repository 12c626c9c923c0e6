// Division of 113-bit quad reals, correctly rounded to nearest, in place of the compiler
// runtime's __divtf3 in the web build: the one that comes with Debian's emscripten returns 2 for
// 1/(1 − 2^−113), which doubles every state that is normalised a second time.
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

using U128 = unsigned __int128;

static_assert(std::numeric_limits<long double>::digits == 113 && sizeof(long double) == 16,
              "only for the IEEE quad format");

constexpr int kFractionBits = 112;
constexpr int kMaxExponent = 0x7FFF;
constexpr int kBias = 16383;
constexpr U128 kFractionMask = (U128{1} << kFractionBits) - 1;
constexpr U128 kImplicitBit = U128{1} << kFractionBits;
constexpr U128 kQuietBit = U128{1} << (kFractionBits - 1);

U128 Bits(long double x) {
  U128 bits = 0;
  std::memcpy(&bits, &x, sizeof x);
  return bits;
}

long double FromBits(U128 bits) {
  long double x = 0;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// Turns a finite non-zero magnitude into a significand with its leading bit at 2^112 and the
// matching unbiased-plus-bias exponent (below 1 for subnormals).
void Normalise(U128 bits, int& exponent, U128& significand) {
  exponent = static_cast<int>(bits >> kFractionBits) & kMaxExponent;
  significand = bits & kFractionMask;
  if (exponent != 0) {
    significand |= kImplicitBit;
    return;
  }
  exponent = 1;
  while (!(significand & kImplicitBit)) {
    significand <<= 1;
    --exponent;
  }
}

}  // namespace

extern "C" long double __divtf3(long double a, long double b) {
  const U128 aBits = Bits(a), bBits = Bits(b);
  const U128 sign = (aBits ^ bBits) & (U128{1} << 127);
  const U128 aMagnitude = aBits & ~(U128{1} << 127);
  const U128 bMagnitude = bBits & ~(U128{1} << 127);
  const U128 infinity = U128{kMaxExponent} << kFractionBits;
  if (aMagnitude > infinity) return FromBits(aBits | kQuietBit);
  if (bMagnitude > infinity) return FromBits(bBits | kQuietBit);
  if (aMagnitude == infinity) {
    return bMagnitude == infinity ? FromBits(infinity | kQuietBit) : FromBits(sign | infinity);
  }
  if (bMagnitude == infinity) return FromBits(sign);
  if (bMagnitude == 0)
    return aMagnitude == 0 ? FromBits(infinity | kQuietBit) : FromBits(sign | infinity);
  if (aMagnitude == 0) return FromBits(sign);

  int aExponent = 0, bExponent = 0;
  U128 aSignificand = 0, bSignificand = 0;
  Normalise(aMagnitude, aExponent, aSignificand);
  Normalise(bMagnitude, bExponent, bSignificand);
  int exponent = aExponent - bExponent + kBias;
  U128 rest = aSignificand;
  if (rest < bSignificand) {
    rest <<= 1;
    --exponent;
  }
  // 116 quotient bits: the leading one, 112 fraction bits and three to round with.
  U128 quotient = 0;
  for (int i = 0; i < kFractionBits + 4; ++i) {
    quotient <<= 1;
    if (rest >= bSignificand) {
      rest -= bSignificand;
      quotient |= 1;
    }
    rest <<= 1;
  }
  bool sticky = rest != 0;
  if (exponent <= 0) {  // subnormal: shift out what the format cannot hold
    const int shift = 1 - exponent;
    if (shift >= 120) {
      sticky = sticky || quotient != 0;
      quotient = 0;
    } else {
      sticky = sticky || (quotient & ((U128{1} << shift) - 1)) != 0;
      quotient >>= shift;
    }
    exponent = 0;
  }
  const unsigned extra = static_cast<unsigned>(quotient & 7);
  quotient >>= 3;
  if ((extra & 4) && ((extra & 3) || sticky || (quotient & 1))) ++quotient;
  if (exponent == 0) return FromBits(sign | quotient);  // 2^112 is the smallest normal
  if (quotient >> (kFractionBits + 1)) {
    quotient >>= 1;
    ++exponent;
  }
  if (exponent >= kMaxExponent) return FromBits(sign | infinity);
  return FromBits(sign | (U128{static_cast<unsigned>(exponent)} << kFractionBits) |
                  (quotient & kFractionMask));
}
