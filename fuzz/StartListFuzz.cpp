#include <string_view>

#include "FuzzTarget.hpp"
#include "files/FileSystem.hpp"
#include "files/FilmCatalog.hpp"
#include "files/FilmFile.hpp"

namespace filmview {

// Every line of a start list becomes a film file name; none may be longer than a line may be.
void FuzzOne(const std::uint8_t* data, std::size_t size) {
  const auto lines = ParseStartList(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const std::string& line : lines) {
    if (line.size() > 255) __builtin_trap();
    const PathParts parts = FSplit(line);
    if (parts.dir.size() + parts.name.size() + parts.ext.size() != line.size()) __builtin_trap();
    FilmFileName(line);
  }
}

std::vector<std::string> FuzzSeeds() {
  return {"a\r\nb.ber\r\nc:\\films\\d.txt\r\n\r\n", std::string(300, 'x') + "\n" + "y\x1Az",
          "/abs/path/.osz\n..\\..\\up\n"};
}

}  // namespace filmview
