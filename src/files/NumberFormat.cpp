#include "files/NumberFormat.hpp"

#include <bit>  // bit_width
#include <cerrno>
#include <charconv>  // std::from_chars, std::to_chars: locale-free conversions
#include <cmath>
#include <cstdint>
#include <cstdlib>  // strtold where the library has no std::from_chars for reals
#include <limits>
#include <vector>

namespace filmview {

namespace {

// An unsigned integer of any size, 32-bit limbs, least significant first. The exact value of
// an extended real times a power of ten is formed in one, so that rounding sees every digit.
using BigNumber = std::vector<std::uint32_t>;

void Trim(BigNumber& n) {
  while (!n.empty() && n.back() == 0) n.pop_back();
}

constexpr int kMantissaBits = std::numeric_limits<long double>::digits;

void MultiplySmall(BigNumber& n, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (auto& limb : n) {
    const std::uint64_t t = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(t);
    carry = t >> 32;
  }
  if (carry != 0) n.push_back(static_cast<std::uint32_t>(carry));
}

void AddSmall(BigNumber& n, std::uint32_t addend) {
  std::uint64_t carry = addend;
  for (auto& limb : n) {
    if (carry == 0) return;
    const std::uint64_t t = std::uint64_t{limb} + carry;
    limb = static_cast<std::uint32_t>(t);
    carry = t >> 32;
  }
  if (carry != 0) n.push_back(static_cast<std::uint32_t>(carry));
}

// Divides in place, rounding down; returns the remainder.
std::uint32_t DivideSmall(BigNumber& n, std::uint32_t divisor) {
  std::uint64_t rest = 0;
  for (auto i = n.size(); i-- > 0;) {
    const std::uint64_t t = (rest << 32) | n[i];
    n[i] = static_cast<std::uint32_t>(t / divisor);
    rest = t % divisor;
  }
  Trim(n);
  return static_cast<std::uint32_t>(rest);
}

void ShiftLeft(BigNumber& n, unsigned bits) {
  if (n.empty()) return;
  n.insert(n.begin(), bits / 32, 0);
  if (const unsigned s = bits % 32; s != 0) {
    std::uint32_t carry = 0;
    for (auto& limb : n) {
      const std::uint32_t next = limb >> (32 - s);
      limb = (limb << s) | carry;
      carry = next;
    }
    if (carry != 0) n.push_back(carry);
  }
}

// Shifts right, rounding down; returns whether any bit shifted out was set.
bool ShiftRight(BigNumber& n, unsigned bits) {
  bool lost = false;
  const std::size_t whole = bits / 32;
  for (std::size_t i = 0; i < whole && i < n.size(); ++i) lost = lost || n[i] != 0;
  n.erase(n.begin(), n.begin() + static_cast<std::ptrdiff_t>(std::min(whole, n.size())));
  if (const unsigned s = bits % 32; s != 0 && !n.empty()) {
    lost = lost || (n[0] & ((1u << s) - 1)) != 0;
    for (std::size_t i = 0; i < n.size(); ++i) {
      const std::uint32_t high = i + 1 < n.size() ? n[i + 1] << (32 - s) : 0;
      n[i] = (n[i] >> s) | high;
    }
  }
  Trim(n);
  return lost;
}

void MultiplyPow10(BigNumber& n, int k) {
  for (; k >= 9; k -= 9) MultiplySmall(n, 1'000'000'000u);
  for (; k > 0; --k) MultiplySmall(n, 10u);
}

// Divides by 10^k, rounding down; returns whether the division left a remainder.
bool DividePow10(BigNumber& n, int k) {
  bool lost = false;
  for (; k >= 9; k -= 9) lost = DivideSmall(n, 1'000'000'000u) != 0 || lost;
  for (; k > 0; --k) lost = DivideSmall(n, 10u) != 0 || lost;
  return lost;
}

// Divides by 5^k, rounding down; returns whether the division left a remainder.
bool DividePow5(BigNumber& n, int k) {
  bool lost = false;
  for (; k >= 13; k -= 13) lost = DivideSmall(n, 1'220'703'125u) != 0 || lost;  // 5^13
  for (; k > 0; --k) lost = DivideSmall(n, 5u) != 0 || lost;
  return lost;
}

std::string ToDecimal(BigNumber n) {
  if (n.empty()) return "0";
  std::string reversed;
  while (!n.empty()) {
    std::uint32_t chunk = DivideSmall(n, 1'000'000'000u);
    for (int i = 0; i < 9 && (chunk != 0 || !n.empty()); ++i) {
      reversed.push_back(static_cast<char>('0' + chunk % 10));
      chunk /= 10;
    }
  }
  return {reversed.rbegin(), reversed.rend()};
}

// Whether n is below the given bound.
bool Below(const BigNumber& n, std::uint64_t bound) {
  if (n.size() > 2) return false;
  std::uint64_t v = 0;
  for (auto i = n.size(); i-- > 0;) v = (v << 32) | n[i];
  return v < bound;
}

// floor(|value| · 10^power10), exactly, for a finite value.
BigNumber ScaledFloor(long double value, int power10) {
  int exponent = 0;
  const long double fraction = std::frexp(std::fabs(value), &exponent);
  // The whole mantissa as limbs of 32 bits, each taken off exactly.
  long double mantissa = std::ldexp(fraction, kMantissaBits);
  BigNumber n;
  while (mantissa != 0) {
    const long double rest = std::floor(std::ldexp(mantissa, -32));
    n.push_back(static_cast<std::uint32_t>(mantissa - std::ldexp(rest, 32)));
    mantissa = rest;
  }
  const int power2 = exponent - kMantissaBits;
  if (power2 > 0) ShiftLeft(n, static_cast<unsigned>(power2));
  if (power10 > 0) MultiplyPow10(n, power10);
  if (power2 < 0) ShiftRight(n, static_cast<unsigned>(-power2));
  if (power10 < 0) DividePow10(n, -power10);
  return n;
}

// Drops the last decimal digit of n, rounding up when it is 5 or more.
void RoundOffLastDigit(BigNumber& n) {
  if (DivideSmall(n, 10u) >= 5) AddSmall(n, 1);
}

std::string PadLeft(std::string text, int width) {
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string NonFinite(long double value) {
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Inf" : "+Inf";
}

constexpr std::uint64_t kTen15 = 1'000'000'000'000'000ull;

}  // namespace

std::string FormatFixed(long double value, int width, int decimals) {
  if (!std::isfinite(value)) return PadLeft(NonFinite(value), width);
  decimals = std::max(decimals, 0);
  BigNumber n = ScaledFloor(value, decimals + 1);
  RoundOffLastDigit(n);
  std::string digits = ToDecimal(std::move(n));
  if (static_cast<int>(digits.size()) <= decimals) {
    digits.insert(0, decimals + 1 - digits.size(), '0');
  }
  if (decimals > 0) digits.insert(digits.size() - decimals, 1, '.');
  if (value < 0) digits.insert(0, 1, '-');
  return PadLeft(std::move(digits), width);
}

std::string FormatInteger(long long value, int width) {
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return PadLeft(std::string(buffer, end), width);
}

std::string FormatScientific(long double value) {
  if (!std::isfinite(value)) return PadLeft(NonFinite(value), 23);
  std::string text(1, value < 0 ? '-' : ' ');
  int exponent = 0;
  std::string digits = "000000000000000";
  if (value != 0) {
    exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    BigNumber n;
    for (;;) {  // the estimate can be one off near powers of ten
      n = ScaledFloor(value, 15 - exponent);
      if (!Below(n, 10 * kTen15)) {
        ++exponent;
      } else if (Below(n, kTen15)) {
        --exponent;
      } else {
        break;
      }
    }
    RoundOffLastDigit(n);
    if (!Below(n, kTen15)) {  // 9.99…95 rounded up to 10
      DivideSmall(n, 10u);
      ++exponent;
    }
    digits = ToDecimal(std::move(n));
  }
  text += digits[0];
  text += '.';
  text.append(digits, 1, std::string::npos);
  text += exponent < 0 ? "E-" : "E+";
  std::string e = FormatInteger(std::abs(exponent));
  text.append(4 - std::min<std::size_t>(4, e.size()), '0');
  return text + e;
}

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A real too small for a normal extended real, rounded to the nearest subnormal (or zero).
long double TinyReal(std::string_view digits, long long exponent10) {
  // The smallest subnormal is 2^-kQuantumBits: 2^-16445 in the x87 format, 2^-16494 in the quad.
  constexpr int kQuantumBits = kMantissaBits - std::numeric_limits<long double>::min_exponent;
  // Below 10^-4951 lies less than half the smallest x87 subnormal (1.82e-4951), below 10^-4966
  // less than half the quad's: zero, at once, so that no long division is spent on it.
  constexpr long long kZeroBelow = -static_cast<long long>(kQuantumBits * 0.30102999566398) - 1;
  if (exponent10 + static_cast<long long>(digits.size()) <= kZeroBelow) return 0;
  BigNumber n;
  for (std::size_t at = 0; at < digits.size(); at += 9) {  // nine digits to a limb step
    const std::string_view chunk = digits.substr(at, 9);
    std::uint32_t value = 0, scale = 1;
    for (char c : chunk) {
      value = value * 10 + static_cast<std::uint32_t>(c - '0');
      scale *= 10;
    }
    MultiplySmall(n, scale);
    AddSmall(n, value);
  }
  // digits · 10^exponent10 · 2^(kQuantumBits + 1), one extra bit to decide the rounding, with
  // 10^k taken as 5^k · 2^k: the division by powers of five is over the digits' limbs only,
  // which takes a few milliseconds less for every such number of a coefficient file.
  const long long fives = -exponent10;
  const long long shift = kQuantumBits + 1 - fives;
  if (shift > 0) ShiftLeft(n, static_cast<unsigned>(shift));
  bool inexact = DividePow5(n, static_cast<int>(fives));
  if (shift < 0) inexact = ShiftRight(n, static_cast<unsigned>(-shift)) || inexact;
  const bool half = !n.empty() && (n[0] & 1u) != 0;
  ShiftRight(n, 1);
  // At least 2^(digits−1) quanta make a normal real: the smallest one is the nearest.
  if (!n.empty() &&
      static_cast<int>((n.size() - 1) * 32 + std::bit_width(n.back())) >= kMantissaBits)
    return std::numeric_limits<long double>::min();
  if (half && (inexact || (!n.empty() && (n[0] & 1u) != 0))) AddSmall(n, 1);
  long double quanta = 0;  // below 2^(digits−1): exact
  for (auto i = n.size(); i-- > 0;) quanta = std::ldexp(quanta, 32) + n[i];
  return std::ldexp(quanta, -kQuantumBits);
}

// What std::from_chars gives for a plain decimal number: the nearest long double, or
// result_out_of_range when it overflows or is subnormal. Libraries without floating-point
// from_chars (the web build's) take the C library's strtold, whose texts here are plain
// decimals as well.
std::errc ReadDecimal(std::string_view text, long double& value) {
#if defined(__cpp_lib_to_chars)
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  return end == text.data() + text.size() || error != std::errc{} ? error
                                                                  : std::errc::invalid_argument;
#else
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const long double read = std::strtold(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::errc::invalid_argument;
  if (errno == ERANGE || (read != 0 && std::fabs(read) < std::numeric_limits<long double>::min()))
    return std::errc::result_out_of_range;
  value = read;
  return std::errc{};
#endif
}

// ParseReal and ParseRealForSquare: exactTiny says whether a subnormal is rounded exactly.
std::optional<long double> ParseRealAs(std::string_view text, bool exactTiny) {
  bool negative = false;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t start = i;
  std::string digits;
  long long exponent10 = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) digits += text[i];
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && IsDigit(text[i]); ++i, --exponent10) digits += text[i];
  }
  if (digits.empty()) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    if (i == text.size() || !IsDigit(text[i])) return std::nullopt;
    long long e = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
      e = std::min(e * 10 + (text[i] - '0'), 1000000LL);
    exponent10 += negativeExponent ? -e : e;
  }
  if (i != text.size()) return std::nullopt;
  long double value = 0;
  const std::errc error = ReadDecimal(text.substr(start), value);
  if (error == std::errc::result_out_of_range) {
    // from_chars refuses both overflow and subnormal results; only the latter is a real.
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
      value = 0;
    } else if (exponent10 + static_cast<long long>(digits.size() - first) > 0) {
      return std::nullopt;
    } else if (!exactTiny) {
      value = 0;
    } else {
      // Beyond the longest exact expansion of a halfway point between two subnormals, more
      // digits can only say "a little more": one sticky digit keeps the rounding right.
      constexpr std::size_t kDecisiveDigits = 12000;
      std::string significant = digits.substr(first);
      long long exponent = exponent10;
      if (significant.size() > kDecisiveDigits) {
        const bool more = significant.find_first_not_of('0', kDecisiveDigits) != std::string::npos;
        exponent += static_cast<long long>(significant.size() - kDecisiveDigits - 1);
        significant.resize(kDecisiveDigits);
        significant += more ? '1' : '0';
      }
      value = TinyReal(significant, exponent);
    }
  } else if (error != std::errc{}) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace

std::string FormatPercentDown(long double share) {
  return FormatFixed(std::floor(share * 1000) / 10, 0, 1);
}

std::optional<long double> ParseReal(std::string_view text) {
  return ParseRealAs(text, true);
}

std::optional<long double> ParseRealForSquare(std::string_view text) {
  return ParseRealAs(text, false);
}

std::optional<long long> ParseInteger(std::string_view text) {
  bool negative = false;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  if (i == text.size()) return std::nullopt;
  long long magnitude = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int digit = -1;
    if (IsDigit(c)) digit = c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    magnitude = magnitude * base + digit;
    if (magnitude > (1LL << 31)) return std::nullopt;
  }
  const long long value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return value;
}

}  // namespace filmview
