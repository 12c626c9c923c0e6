/*
 * Runs the signature check and the film parser over the same raw bytes, the parser with its
 * default and with 15.
 */
#include <string_view>

#include "FuzzTarget.hpp"
#include "files/FilmFile.hpp"

namespace filmview {

void FuzzOne(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  HasFilmSignature(bytes);
  ParseFilmFile(bytes);
  ParseFilmFile(bytes, 15);  // a small frame pool
}

std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds;
  for (const StateKind kind :
       {Kind::Coherent, Kind::Squeezed, Kind::NumberStates, Kind::CoefficientFile, Kind::None}) {
    std::string film = "Harmonischer Oszillator Film\x1A\x1A";
    film += '\x02';                      // N
    film += '\x03';                      // F
    // The length 2 keeps the zero byte, at which the bare literal would end.
    film += std::string("\x07\x00", 2);  // P
    film += static_cast<char>(kind);
    // Pads to the size computed from the same 2, 3 and 7 written above.
    film.resize(FilmFileSize(2, 3, 7, kind), '\x01');
    seeds.push_back(film);
  }
  return seeds;
}

}  // namespace filmview
