/*
 * Converts text between code page 437 and UTF-8, with a Unicode code point as the step between
 * them. Two constant tables serve both directions: a byte indexes them to find its character, and
 * a character is searched for in them to find its byte. The text conversions keep control bytes as
 * controls, while the shown ones turn them into printable glyphs. The readers of UTF-8 stop at the
 * first malformed sequence and differ only in how they treat a character the code page lacks.
 */
#include "text/CodePage.hpp"

#include <array>
#include <cstdio>  // fwrite to stderr: messages go out as whole lines

#include "text/Utf8.hpp"

namespace filmview {

namespace {

// Screen glyphs of the bytes 0x00–0x1F and 0x80–0xFF; 0x20–0x7E are ASCII and 0x7F is ⌂.
constexpr std::array<char16_t, 32> kLowGlyphs = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// The position is the mapping: entry i belongs to byte 0x80 + i, so byte 0x84 reads entry 4,
// U+00E4 (ä). Reordering entries changes both directions.
constexpr std::array<char16_t, 128> kHighGlyphs = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// The character a byte stands for in text: controls stay controls.
char32_t TextCharacter(unsigned char byte) {
  if (byte < 0x20 || byte == 0x7F) return byte;
  return Cp437Glyph(byte);
}

// The code in the upper half 0x80–0xFF that shows c.
std::optional<std::uint8_t> UpperHalfCode(char32_t c) {
  // The table holds only U+00DF and U+00B5, so without these two substitutions the Greek letters
  // would not be found; β ends up as 0xE1.
  if (c == 0x03B2) c = U'ß';  // β is written with the sharp s
  if (c == 0x03BC) c = U'µ';  // μ with the micro sign
  for (std::size_t i = 0; i < kHighGlyphs.size(); ++i) {
    if (kHighGlyphs[i] == c) return static_cast<std::uint8_t>(0x80 + i);
  }
  return std::nullopt;
}

// The byte of c in text: controls as themselves, glyphs of every code as their code.
std::optional<unsigned char> ToCp437(char32_t c) {
  if (c < 0x80) return static_cast<unsigned char>(c);
  if (c == 0x2126) return 0xEA;  // the ohm sign, written as Ω
  if (const auto code = UpperHalfCode(c)) return *code;
  // Starts at 1 because entry 0 is U+0000, which the ASCII test above has already returned.
  for (int b = 1; b < 0x20; ++b) {
    if (kLowGlyphs[b] == c) return static_cast<unsigned char>(b);
  }
  if (c == 0x2302) return 0x7F;
  return std::nullopt;
}

}  // namespace

char32_t Cp437Glyph(unsigned char byte) {
  if (byte < 0x20) return kLowGlyphs[byte];
  if (byte == 0x7F) return 0x2302;
  if (byte < 0x80) return byte;
  return kHighGlyphs[byte - 0x80];
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 2);
  for (char b : cp437) AppendUtf8(out, TextCharacter(static_cast<unsigned char>(b)));
  return out;
}

std::string Cp437ToShownUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 2);
  for (char b : cp437) {
    const auto byte = static_cast<unsigned char>(b);
    // The glyph table gives U+0000 for NUL, which would put a NUL byte into the output.
    AppendUtf8(out, byte == 0 ? U' ' : Cp437Glyph(byte));
  }
  return out;
}

std::string ShownUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    // U+0080 to U+009F are encoded as 0xC2 followed by 0x80 to 0x9F. The mask keeps the top three
    // bits, so C2 9B matches but C2 A0, a no-break space, does not.
    const bool c1 = byte == 0xC2 && i + 1 < utf8.size() &&
                    (static_cast<unsigned char>(utf8[i + 1]) & 0xE0) == 0x80;
    if (c1) {
      AppendUtf8(out, U'\uFFFD');
      // Skips the second byte, which would otherwise be copied as a stray continuation byte.
      ++i;
    } else if (byte < 0x20 || byte == 0x7F) {
      AppendUtf8(out, byte == 0 ? U' ' : Cp437Glyph(byte));
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out;
}

std::optional<std::string> Utf8ToCp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  // The loop has no increment of its own: NextCharacter moves i past each character.
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = NextCharacter(utf8, i);
    if (!c) return std::nullopt;
    const auto byte = ToCp437(*c);
    if (!byte) return std::nullopt;
    out += static_cast<char>(*byte);
  }
  return out;
}

std::optional<Cp437Text> Utf8ToCp437Replacing(std::string_view utf8) {
  Cp437Text out;
  out.text.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = NextCharacter(utf8, i);
    if (!c) return std::nullopt;
    const auto byte = ToCp437(*c);
    // Stays set once any character is missing, and tells a substituted "?" from one that was in
    // the input.
    out.replaced = out.replaced || !byte;
    out.text += static_cast<char>(byte.value_or('?'));
  }
  return out;
}

std::optional<std::uint8_t> CharacterToCp437(char32_t c) {
  // Controls and DEL fall through to the upper-half search and give nullopt, as do ☺ and ⌂, which
  // ToCp437 would accept.
  if (c >= 0x20 && c < 0x7F) return static_cast<std::uint8_t>(c);
  return UpperHalfCode(c);
}

void WriteConsoleLine(std::string_view cp437) {
  // The newline is added after the conversion, which would turn it into the glyph ◙.
  const std::string line = Cp437ToShownUtf8(cp437) + '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace filmview
