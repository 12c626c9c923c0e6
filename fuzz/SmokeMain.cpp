// Without libFuzzer: run the target over its seeds — its own, and the files of the folders named
// on the command line (the seed corpus, the inputs of past findings) — and over deterministic
// mutations of them (bytes flipped, cut, repeated), so that every build exercises the readers on
// damaged input.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "FuzzTarget.hpp"

namespace filmview {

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

// The files of the folders, in a fixed order so that every run mutates alike.
std::vector<std::string> FolderSeeds(int argc, char** argv) {
  std::vector<std::filesystem::path> paths;
  for (int i = 1; i < argc; ++i) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(argv[i], error)) {
      if (entry.is_regular_file()) paths.push_back(entry.path());
    }
  }
  std::sort(paths.begin(), paths.end());
  std::vector<std::string> seeds;
  for (const auto& path : paths) {
    std::ifstream in(path, std::ios::binary);
    seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return seeds;
}

}  // namespace

}  // namespace filmview

using namespace filmview;

int main(int argc, char** argv) {
  std::mt19937 random(20261222);
  auto seeds = FuzzSeeds();
  const auto more = FolderSeeds(argc, argv);
  seeds.insert(seeds.end(), more.begin(), more.end());
  std::size_t runs = 0;
  for (const auto& seed : seeds) {
    FuzzOne(reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size());
    std::string input = seed;
    for (int i = 0; i < 2000; ++i, ++runs) {
      input = (i % 16 == 0) ? seed : Mutate(input, random);
      FuzzOne(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    }
  }
  std::printf("%zu mutated inputs refused or read cleanly\n", runs);
  return 0;
}
