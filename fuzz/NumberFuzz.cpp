/*
 * Checks ParseReal against strtold and runs accepted numbers through the formatters.
 */
#include <cstdlib>  // strtold
#include <string>
#include <string_view>

#include "FuzzTarget.hpp"
#include "files/NumberFormat.hpp"

namespace filmview {

void FuzzOne(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // A string_view need not end in a zero byte, so strtold gets a std::string copy.
  if (const auto real = ParseReal(text)) {
    // The C library rounds every decimal correctly, subnormals included: the reference.
    if (*real != std::strtold(std::string(text).c_str(), nullptr)) __builtin_trap();
    FormatFixed(*real, 8, 4);
    FormatScientific(*real);
  }
  if (const auto integer = ParseInteger(text)) FormatInteger(*integer, 8);
}

std::vector<std::string> FuzzSeeds() {
  // 1e4950 exceeds even an 80-bit long double; -2147483648 is the lowest 32-bit integer.
  return {"-1.5e-3", "$7FFFFFFF", "-2147483648", "1e4950", "0.000000000000000000001", "+$ff"};
}

}  // namespace filmview
