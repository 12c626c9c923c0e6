// Build-time tool: extracts the 256 glyphs of code page 437 from 8×14 console fonts
// (PSF 1 or 2 with a Unicode table, already decompressed) and writes them as a C++ table.
// Usage: consolefontgen OUT.cpp FONT.psf [FALLBACK.psf ...]
// Each code takes its glyph from the first font whose Unicode table holds one of the
// code's characters with a drawn glyph; a code that no font covers fails the build.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "system/Result.hpp"  // Status, Result: a font read or the reason it was refused
#include "text/CodePage.hpp"  // Cp437Glyph: the character each code shows
#include "text/Utf8.hpp"      // NextCharacter: the PSF 2 table is UTF-8

namespace filmview {

namespace {

constexpr int kHeight = 14;

// The characters each CP437 code shows, preferred first. Codes 1..31 and 127 are the
// console's picture glyphs, not control characters; code 0 is left blank.
const std::array<std::vector<char32_t>, 256>& Cp437Characters() {
  static const std::array<std::vector<char32_t>, 256> table = [] {
    std::array<std::vector<char32_t>, 256> t;
    for (int c = 1; c < 256; ++c) t[c] = {Cp437Glyph(static_cast<unsigned char>(c))};
    // Shapes that fonts file under a neighbouring character.
    t[0x10].push_back(0x25B6);
    t[0x11].push_back(0x25C0);
    t[0xE1].push_back(0x03B2);
    t[0xE6].push_back(0x03BC);
    t[0xEE].push_back(0x2208);
    t[0xF9].push_back(0x00B7);
    t[0xFA].push_back(0x2219);
    t[0xFF].push_back(0x0020);
    return t;
  }();
  return table;
}

struct Font {
  std::string name;
  std::vector<std::array<std::uint8_t, kHeight>> glyphs;
  std::map<char32_t, std::size_t> glyphOf;  // first glyph listed for each character
};

std::uint32_t Le32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
}

Status ReadPsf(const std::string& path, Font& font) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> d((std::istreambuf_iterator<char>(in)), {});
  font.name = path;
  std::size_t count = 0, bytesPerGlyph = 0, glyphStart = 0;
  bool psf2 = d.size() >= 32 && Le32(d, 0) == 0x864AB572u;
  if (psf2) {
    count = Le32(d, 16);
    bytesPerGlyph = Le32(d, 20);
    glyphStart = Le32(d, 8);
    if (Le32(d, 24) != kHeight || Le32(d, 28) != 8 || !(Le32(d, 12) & 1)) {
      return Status::Failed(path + ": not an 8x14 font with a Unicode table");
    }
  } else if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    count = (d[2] & 1) ? 512 : 256;
    bytesPerGlyph = d[3];
    glyphStart = 4;
    if (bytesPerGlyph != kHeight || !(d[2] & 2)) {
      return Status::Failed(path + ": not an 8x14 font with a Unicode table");
    }
  } else {
    return Status::Failed(path + ": not a PSF font");
  }
  std::size_t at = glyphStart + count * bytesPerGlyph;
  if (d.size() < at) {
    return Status::Failed(path + ": truncated");
  }
  for (std::size_t g = 0; g < count; ++g) {
    std::array<std::uint8_t, kHeight> rows{};
    for (int r = 0; r < kHeight; ++r) rows[r] = d[glyphStart + g * bytesPerGlyph + r];
    font.glyphs.push_back(rows);
  }
  // The table lists, glyph by glyph, the characters the glyph shows, then sequences
  // (after a separator) that are ignored here, then a terminator.
  const std::string_view bytes(reinterpret_cast<const char*>(d.data()), d.size());
  for (std::size_t g = 0; g < count && at < d.size(); ++g) {
    bool inSequences = false;
    while (at < d.size()) {
      if (psf2) {
        std::uint8_t b = d[at];
        if (b == 0xFF) {
          ++at;
          break;
        }
        if (b == 0xFE) {
          ++at;
          inSequences = true;
          continue;
        }
        const std::optional<char32_t> c = NextCharacter(bytes, at);
        if (c && !inSequences) font.glyphOf.emplace(*c, g);
      } else {
        if (at + 1 >= d.size()) {
          at = d.size();
          break;
        }
        char32_t c = d[at] | d[at + 1] << 8;
        at += 2;
        if (c == 0xFFFF) break;
        if (c == 0xFFFE) {
          inSequences = true;
          continue;
        }
        if (!inSequences) font.glyphOf.emplace(c, g);
      }
    }
  }
  return {};
}

}  // namespace

}  // namespace filmview

using namespace filmview;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: consolefontgen OUT.cpp FONT.psf [FALLBACK.psf ...]\n");
    return 2;
  }
  std::vector<Font> fonts(argc - 2);
  for (int i = 2; i < argc; ++i) {
    if (const Status read = ReadPsf(argv[i], fonts[i - 2]); !read) {
      std::fprintf(stderr, "consolefontgen: %s\n", read.message().c_str());
      return 1;
    }
  }
  std::array<std::array<std::uint8_t, kHeight>, 256> table{};
  std::array<std::string, 256> origin;
  for (int code = 1; code < 256; ++code) {
    bool found = false;
    for (const Font& font : fonts) {
      for (char32_t c : Cp437Characters()[code]) {
        auto it = font.glyphOf.find(c);
        if (it == font.glyphOf.end()) continue;
        // Some fonts list a character under an empty glyph; only the spaces may be empty.
        const auto& glyph = font.glyphs[it->second];
        bool empty =
            std::all_of(glyph.begin(), glyph.end(), [](std::uint8_t row) { return row == 0; });
        if (empty && code != 0x20 && code != 0xFF) continue;
        table[code] = font.glyphs[it->second];
        origin[code] = font.name;
        found = true;
        break;
      }
      if (found) break;
    }
    if (!found) {
      std::fprintf(stderr, "consolefontgen: no font has a glyph for CP437 code 0x%02X\n", code);
      return 1;
    }
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::fprintf(stderr, "consolefontgen: cannot write %s\n", argv[1]);
    return 1;
  }
  std::fprintf(out,
               "// Generated by consolefontgen from console-setup fonts; do not edit.\n"
               "#include \"platform/ConsoleFont.hpp\"\n\n"
               "namespace filmview {\n\n"
               "const std::array<std::array<std::uint8_t, 14>, 256> kConsoleFontGlyphs = {{\n");
  for (int code = 0; code < 256; ++code) {
    std::fprintf(out, "    {{");
    for (int r = 0; r < kHeight; ++r)
      std::fprintf(out, "0x%02X%s", table[code][r], r + 1 < kHeight ? ", " : "");
    std::fprintf(out, "}},  // 0x%02X\n", code);
  }
  std::fprintf(out, "}};\n\n}  // namespace filmview\n");
  bool ok = std::fclose(out) == 0;
  return ok ? 0 : 1;
}
