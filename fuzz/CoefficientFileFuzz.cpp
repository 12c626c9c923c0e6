/*
 * Feeds raw bytes as text to the coefficient-file parser, then passes its result to FilmCountsFor
 * with 254 and with 0.
 */
#include <string_view>

#include "FuzzTarget.hpp"
#include "files/CoefficientFile.hpp"

namespace filmview {

void FuzzOne(const std::uint8_t* data, std::size_t size) {
  const auto text =
      ParseCoefficientText(std::string_view(reinterpret_cast<const char*>(data), size));
  FilmCountsFor(text, 254);
  FilmCountsFor(text, 0);
}

// The third seed strains the reader: 70000 does not fit 16 bits, and 1,5 has a decimal comma.
std::vector<std::string> FuzzSeeds() {
  return {
      "Titel\r\n 6.00000000000000E+0000 127 127\r\n1 1\r\n 5.00000000000000E-0001 "
      "-2.50000000000000E-0001\r\n 1.0 0\r\n",
      "\r\n6 15 127\r\n0 0\r\n1 0\r\n0\r\n1\r\n\x1A",
      "x\n1e4000 300 70000\n2 1\n1,5 3\n",
  };
}

}  // namespace filmview
