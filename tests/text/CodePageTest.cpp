// Code page 437 at the edge to UTF-8: text both ways, glyphs of the control bytes, typed keys.
#include "text/CodePage.hpp"

#include <gtest/gtest.h>

#include <set>

namespace filmview {

namespace {

TEST(CodePage, SystemCharacters_ConvertBothWays) {
  const struct {
    const char* cp437;
    const char* utf8;
  } cases[] = {
      {"Zust\x84nde", "Zustände"},
      {"gro\xE1", "groß"},
      {"d\xE8=180", "dΦ=180"},
      {"Winkel \xE9", "Winkel Θ"},
      {"\xE0", "α"},
      {"90\xF8", "90°"},
      {"x\xFD", "x²"},
      {"\xB3", "│"},
      {"\x8E\x99\x9A\x94\x81", "ÄÖÜöü"},
      {"\xFF", "\u00A0"},
      {"\x9E", "₧"},
      {"a\r\nb\tc", "a\r\nb\tc"},  // line controls stay controls in text
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp437ToUtf8(c.cp437), c.utf8);
    EXPECT_EQ(Utf8ToCp437(c.utf8), std::string(c.cp437));
  }
}

TEST(CodePage, ControlBytes_ShowAsGlyphs) {
  // On screen the bytes that are controls in text are pictures.
  const std::pair<unsigned char, char32_t> cases[] = {
      {0x0A, U'◙'}, {0x01, U'☺'}, {0x7F, U'⌂'}, {0x1B, U'←'}, {0x00, U'\0'}, {0xFF, U'\u00A0'},
  };
  for (auto [byte, glyph] : cases) EXPECT_EQ(Cp437Glyph(byte), glyph) << int{byte};
}

TEST(CodePage, TerminalText_HoldsNoControls) {
  // Names and titles come from other people's disks: an escape sequence in them must show as
  // glyphs, not clear the screen or retitle the terminal, and a newline must not split a line.
  const struct {
    std::string cp437;
    const char* shown;
  } cases[] = {
      {"\x1B[2J", "←[2J"},         {"a\nb\rc", "a◙b♪c"},
      {"\x1B]0;x\x07", "←]0;x•"},  {std::string("\x00\x7F\x9B", 3), " ⌂¢"},
      {"Zust\x84nde", "Zustände"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Cp437ToShownUtf8(c.cp437), c.shown) << c.shown;
}

TEST(CodePage, ShellNames_ShownWithoutControls) {
  const struct {
    std::string utf8;
    const char* shown;
  } cases[] = {
      {"bad\nname\x1B[2J.osz", "bad◙name←[2J.osz"},
      {"a\x7F\x01", "a⌂☺"},
      {"c1\xC2\x9B"
       "2J",
       "c1\uFFFD"
       "2J"},
      {"Zustände ß.osz", "Zustände ß.osz"},
      {"\xFF\xC2", "\xFF\xC2"},  // bytes that are no UTF-8 are no controls either
  };
  for (const auto& c : cases) EXPECT_EQ(ShownUtf8(c.utf8), c.shown) << c.shown;
}

TEST(CodePage, EveryByte_HasOwnGlyphAndComesBack) {
  std::set<char32_t> glyphs;
  std::string all;
  for (int b = 0; b < 256; ++b) {
    glyphs.insert(Cp437Glyph(static_cast<unsigned char>(b)));
    all += static_cast<char>(b);
  }
  EXPECT_EQ(glyphs.size(), 256u);
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(all)), all);
}

TEST(CodePage, StandInCharacters_TakeTheirCodes) {
  const std::pair<const char*, const char*> cases[] = {
      {"β", "\xE1"}, {"μ", "\xE6"}, {"\u2126", "\xEA"}, {"☺", "\x01"}, {"⌂", "\x7F"},
  };
  for (auto [utf8, cp437] : cases) EXPECT_EQ(Utf8ToCp437(utf8), std::string(cp437)) << utf8;
}

TEST(CodePage, LackingCharacters_BecomeQuestionMarks) {
  const struct {
    const char* utf8;
    const char* cp437;
    bool replaced;
  } cases[] = {
      {"Schrödinger-Katze α=±2.5",
       "Schr\x94"
       "dinger-Katze \xE0=\xF1"
       "2.5",
       false},
      {"10 € für 日本", "10 ? f\x81r ??", true},
      {"β", "\xE1", false},
      {"plain", "plain", false},
      {"", "", false},
  };
  for (const auto& c : cases) {
    const auto converted = Utf8ToCp437Replacing(c.utf8);
    ASSERT_TRUE(converted.has_value()) << c.utf8;
    EXPECT_EQ(converted->text, c.cp437) << c.utf8;
    EXPECT_EQ(converted->replaced, c.replaced) << c.utf8;
  }
  for (const char* notUtf8 : {"Schr\x94"
                              "dinger",
                              "\xC3", "\xC0\xAF", "a\xE4\xB8"})
    EXPECT_FALSE(Utf8ToCp437Replacing(notUtf8).has_value()) << notUtf8;
}

TEST(CodePage, UnheldText_Refused) {
  for (const char* text :
       {"€", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80", "a\xE4\xB8", "日本"}) {
    EXPECT_FALSE(Utf8ToCp437(text).has_value()) << text;
  }
}

TEST(CodePage, TypedCharacters_MapToCodes) {
  // Only printable characters are keys: controls and their glyphs are typed as named keys.
  const std::pair<char32_t, int> cases[] = {
      {U' ', 0x20}, {U'~', 0x7E},      {U'ä', 0x84}, {U'Ä', 0x8E},    {U'ß', 0xE1}, {U'β', 0xE1},
      {U'α', 0xE0}, {U'Φ', 0xE8},      {U'Θ', 0xE9}, {U'°', 0xF8},    {U'²', 0xFD}, {U'│', 0xB3},
      {U'µ', 0xE6}, {U'\u00A0', 0xFF}, {U'€', -1},   {U'\u007F', -1}, {U'\t', -1},  {U'ő', -1},
      {U'☺', -1},   {U'⌂', -1},        {U'\0', -1},  {U'\u2126', -1},
  };
  for (auto [c, code] : cases) {
    std::optional<std::uint8_t> mapped = CharacterToCp437(c);
    EXPECT_EQ(mapped ? int{*mapped} : -1, code) << static_cast<std::uint32_t>(c);
  }
}

TEST(CodePage, PrintableGlyphs_TypeTheirOwnCode) {
  for (int b = 0x20; b < 0x100; ++b) {
    if (b == 0x7F) continue;
    const std::optional<std::uint8_t> code =
        CharacterToCp437(Cp437Glyph(static_cast<unsigned char>(b)));
    EXPECT_EQ(code, std::optional<std::uint8_t>(static_cast<std::uint8_t>(b))) << b;
  }
}

}  // namespace

}  // namespace filmview
