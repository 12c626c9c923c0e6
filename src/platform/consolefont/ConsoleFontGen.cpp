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
#include <string>
#include <vector>

namespace filmview {

namespace {

constexpr int kHeight = 14;

// The characters each CP437 code shows, preferred first. Codes 1..31 and 127 are the
// console's picture glyphs, not control characters.
const std::array<std::vector<char32_t>, 256>& Cp437Characters() {
  static const std::array<std::vector<char32_t>, 256> table = [] {
    std::array<std::vector<char32_t>, 256> t;
    const char32_t low[32] = {0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                              0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                              0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                              0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
    const char32_t high[128] = {
        0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
        0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
        0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1,
        0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD,
        0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
        0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
        0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
        0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
        0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
        0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
        0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0,
        0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
    for (int c = 0; c < 32; ++c) t[c] = {low[c]};
    for (int c = 32; c < 127; ++c) t[c] = {static_cast<char32_t>(c)};
    t[127] = {0x2302};
    for (int c = 128; c < 256; ++c) t[c] = {high[c - 128]};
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

// Decodes one UTF-8 sequence of a PSF 2 table entry; advances at.
char32_t NextUtf8(const std::vector<std::uint8_t>& d, std::size_t& at, std::size_t end) {
  std::uint8_t lead = d[at++];
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 0; i < extra && at < end; ++i) c = c << 6 | (d[at++] & 0x3F);
  return c;
}

bool ReadPsf(const std::string& path, Font& font, std::string& error) {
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
      error = path + ": not an 8x14 font with a Unicode table";
      return false;
    }
  } else if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    count = (d[2] & 1) ? 512 : 256;
    bytesPerGlyph = d[3];
    glyphStart = 4;
    if (bytesPerGlyph != kHeight || !(d[2] & 2)) {
      error = path + ": not an 8x14 font with a Unicode table";
      return false;
    }
  } else {
    error = path + ": not a PSF font";
    return false;
  }
  std::size_t at = glyphStart + count * bytesPerGlyph;
  if (d.size() < at) {
    error = path + ": truncated";
    return false;
  }
  for (std::size_t g = 0; g < count; ++g) {
    std::array<std::uint8_t, kHeight> rows{};
    for (int r = 0; r < kHeight; ++r) rows[r] = d[glyphStart + g * bytesPerGlyph + r];
    font.glyphs.push_back(rows);
  }
  // The table lists, glyph by glyph, the characters the glyph shows, then sequences
  // (after a separator) that are ignored here, then a terminator.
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
        char32_t c = NextUtf8(d, at, d.size());
        if (!inSequences) font.glyphOf.emplace(c, g);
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
  return true;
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
    std::string error;
    if (!ReadPsf(argv[i], fonts[i - 2], error)) {
      std::fprintf(stderr, "consolefontgen: %s\n", error.c_str());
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
