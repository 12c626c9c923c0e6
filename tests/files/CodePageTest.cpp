#include "files/CodePage.hpp"

#include <gtest/gtest.h>

#include <set>

namespace filmview {

namespace {

TEST(CodePage, ConvertsTheSystemsCharacters) {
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
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp437ToUtf8(c.cp437), c.utf8);
    EXPECT_EQ(Utf8ToCp437(c.utf8), std::string(c.cp437));
  }
}

TEST(CodePage, KeepsLineControlsInText) {
  EXPECT_EQ(Cp437ToUtf8("a\r\nb\tc"), "a\r\nb\tc");
  EXPECT_EQ(Cp437Glyph(0x0A), U'◙');  // on screen the same byte is a glyph
  EXPECT_EQ(Cp437Glyph(0x01), U'☺');
  EXPECT_EQ(Cp437Glyph(0x7F), U'⌂');
}

TEST(CodePage, TextForATerminalHoldsNoControlCharacter) {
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

TEST(CodePage, NamesFromTheShellAreShownWithoutTheirControls) {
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

TEST(CodePage, EveryByteHasItsOwnGlyphAndComesBack) {
  std::set<char32_t> glyphs;
  std::string all;
  for (int b = 0; b < 256; ++b) {
    glyphs.insert(Cp437Glyph(static_cast<unsigned char>(b)));
    all += static_cast<char>(b);
  }
  EXPECT_EQ(glyphs.size(), 256u);
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(all)), all);
}

TEST(CodePage, AcceptsTheGreekLettersTheSystemStandsIn) {
  EXPECT_EQ(Utf8ToCp437("β"), std::string("\xE1"));
  EXPECT_EQ(Utf8ToCp437("μ"), std::string("\xE6"));
  EXPECT_EQ(Utf8ToCp437("☺"), std::string("\x01"));
}

TEST(CodePage, RefusesWhatItCannotHold) {
  for (const char* text :
       {"€", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80", "a\xE4\xB8", "日本"}) {
    EXPECT_FALSE(Utf8ToCp437(text).has_value()) << text;
  }
}

}  // namespace

}  // namespace filmview
