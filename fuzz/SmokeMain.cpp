// Without libFuzzer: run the target over its seeds and over deterministic mutations of them
// (bytes flipped, cut, repeated), so that every build exercises the readers on damaged input.
#include <cstdio>
#include <random>

#include "FuzzTarget.hpp"

namespace {

std::string Mutate(std::string input, std::mt19937& random) {
  if (input.empty()) input.push_back('\0');
  switch (random() % 4) {
    case 0:  // flip some bytes
      for (int n = 1 + random() % 8; n > 0; --n)
        input[random() % input.size()] ^= 1 << (random() % 8);
      break;
    case 1:  // cut
      input.resize(random() % (input.size() + 1));
      break;
    case 2:  // set a byte to an extreme
      input[random() % input.size()] = static_cast<char>((random() % 2) ? 0xFF : 0x00);
      break;
    default:  // repeat a piece
      input += input.substr(random() % input.size(), 1 + random() % 64);
      break;
  }
  return input;
}

}  // namespace

int main() {
  std::mt19937 random(20261222);
  const auto seeds = FuzzSeeds();
  std::size_t runs = 0;
  for (const auto& seed : seeds) {
    FuzzOne(reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size());
    std::string input = seed;
    for (int i = 0; i < 3000; ++i, ++runs) {
      input = (i % 16 == 0) ? seed : Mutate(input, random);
      FuzzOne(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    }
  }
  std::printf("%zu mutated inputs refused or read cleanly\n", runs);
  return 0;
}
