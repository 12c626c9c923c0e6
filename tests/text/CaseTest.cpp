// Case folding: command keys, file names of the old system and extensions.
#include "text/Case.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace filmview {

namespace {

// Runs UpCase and FoldCase over tables of single bytes and EndsWithIgnoringCase over pairs of
// strings; a failing row is reported with its input and the loop goes on.
struct FoldCaseRow {
  std::uint8_t in, out;
};

// '`' (0x60) and '{' (0x7B) sit just outside 'a' to 'z', so a range one too wide fails here.
TEST(Case, UpCase_MapsOnlyLowerCaseLetters) {
  const FoldCaseRow cases[] = {
      {'a', 'A'}, {'z', 'Z'}, {'w', 'W'}, {'A', 'A'},
      {'0', '0'}, {'`', '`'}, {'{', '{'}, {0x84, 0x84} /* ä stays */,
      {0, 0},     {27, 27},   {8, 8},
  };
  // The cast prints the byte's number, where a std::uint8_t would print as a character.
  for (const auto& c : cases) EXPECT_EQ(UpCase(c.in), c.out) << int(c.in);
}

// Unlike UpCase, this also folds accented letters of code page 437: 0x84 (ä) gives 0x8E (Ä).
TEST(Case, FoldCase_FoldsTheLettersOfNames) {
  const FoldCaseRow cases[] = {
      {'a', 'A'},   {'z', 'Z'},   {'A', 'A'},   {'`', '`'},   {'{', '{'},
      {0x84, 0x8E}, {0x94, 0x99}, {0x81, 0x9A}, {0x82, 0x90}, {0x86, 0x8F},
      {0x91, 0x92}, {0x87, 0x80}, {0xA4, 0xA5}, {0x8E, 0x8E}, {0x85, 0x85} /* à has none */,
      {0xE1, 0xE1}, {0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(FoldCase(c.in), c.out) << int(c.in);
}

// '@' (0x40) and '`' (0x60) differ only in bit 0x20, as the two cases of a letter do, yet must not
// match; nor may 0xC6, which is 'F' with the high bit set.
TEST(Case, Suffixes_MatchInEitherCase) {
  const struct {
    const char* text;
    const char* suffix;
    bool ends;
  } cases[] = {
      {"a.gif", ".gif", true},  {"A.GIF", ".gif", true}, {"a.Gif", ".gif", true},
      {".gif", ".gif", true},   {"gif", ".gif", false},  {"a.gifx", ".gif", false},
      {"a_gif", ".gif", false}, {"x@", "`", false},      {"a.png", ".gif", false},
      {"", "", true},           {"a.PNG", ".png", true}, {"a.gi\xC6", ".gif", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EndsWithIgnoringCase(c.text, c.suffix), c.ends) << c.text << " " << c.suffix;
}

}  // namespace

}  // namespace filmview
