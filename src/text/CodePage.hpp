// Code page 437, the character set of the screen's fonts and of the texts stored in film and
// coefficient files, in which the system holds all its text; the terminal, window titles, key
// scripts and file names on disk are UTF-8.
// These conversions sit at that edge, and the console font draws its glyphs from the same table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace filmview {

/// Returns the Unicode character a code-page-437 byte shows on screen (0x01 is ☺, 0x7F is ⌂,
/// 0x00 is U+0000).
char32_t Cp437Glyph(unsigned char byte);

/// Converts CP437 text to UTF-8; the control bytes 0x00–0x1F and 0x7F stay control characters.
std::string Cp437ToUtf8(std::string_view cp437);

/// Converts CP437 text to UTF-8 as the screen shows it: every control byte becomes its glyph
/// (0x1B is ←, 0x0A is ◙, NUL a blank), so that no name or title from a disk steers a terminal.
std::string Cp437ToShownUtf8(std::string_view cp437);

/// Returns UTF-8 text (a name as the shell gave it) with its control characters shown: C0
/// controls and DEL as their CP437 glyphs, C1 controls as U+FFFD.
std::string ShownUtf8(std::string_view utf8);

/// Converts UTF-8 text to CP437; nullopt when the text is not valid UTF-8 or holds a character
/// that code page 437 lacks. β and μ are taken as ß and µ, which stand for them in the system.
std::optional<std::string> Utf8ToCp437(std::string_view utf8);

/// Valid UTF-8 converted to CP437 as far as code page 437 has the characters.
struct Cp437Text {
  std::string text;       // CP437, "?" for each character code page 437 lacks
  bool replaced = false;  // some character became "?"
};

/// Converts UTF-8 text to CP437, each character that code page 437 lacks becoming "?"; nullopt
/// when the text is not valid UTF-8.
std::optional<Cp437Text> Utf8ToCp437Replacing(std::string_view utf8);

/// The CP437 code of a typed character (printable ASCII and the upper half), if it has one;
/// β and μ are typed as ß and µ.
std::optional<std::uint8_t> CharacterToCp437(char32_t c);

/// Writes one line of CP437 text to standard error, converted to UTF-8 as the screen shows it.
void WriteConsoleLine(std::string_view cp437);

}  // namespace filmview
