#include <string_view>

#include "FuzzTarget.hpp"
#include "files/FilmFile.hpp"

namespace filmview {

// The catalog reads no more than the header's bytes of a file; the reader must stay inside
// whatever part of them a short file has.
void FuzzOne(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data),
                               size < kFilmHeaderLimit ? size : kFilmHeaderLimit);
  FilmFileFault fault = FilmFileFault::None;
  if (const auto header = ParseFilmHeader(bytes, &fault)) {
    if (header->title.size() > 255) __builtin_trap();
  } else if (fault != FilmFileFault::NotFilm && fault != FilmFileFault::ShorterThanHeader) {
    __builtin_trap();
  }
}

std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds;
  for (const StateKind kind : {Kind::Coherent, Kind::Squeezed, Kind::CoefficientFile}) {
    std::string film = "Harmonischer Oszillator Film\x1A\x1A\x02\x03\x07";
    film += '\0';
    film += static_cast<char>(kind);
    film.resize(kFilmHeaderLimit, '\xFF');
    seeds.push_back(film);
  }
  return seeds;
}

}  // namespace filmview
