// filmview: plays and computes films of the quantum harmonic oscillator.
#include <iostream>
#include <string>
#include <vector>

#include "player/Filmview.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return RunFilmview(arguments, std::cout, std::cerr);
}
