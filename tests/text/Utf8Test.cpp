// UTF-8 one character at a time: every length both ways, and what a decoder must refuse.
#include "text/Utf8.hpp"

#include <gtest/gtest.h>

namespace filmview {

namespace {

TEST(Utf8, EveryLength_EncodesAndDecodesBack) {
  const struct {
    char32_t c;
    std::string bytes;
  } cases[] = {
      {U'\0', std::string(1, '\0')},
      {U'A', "A"},
      {U'\u007F', "\x7F"},
      {U'\u0080', "\xC2\x80"},
      {U'ä', "\xC3\xA4"},
      {U'\u07FF', "\xDF\xBF"},
      {U'\u0800', "\xE0\xA0\x80"},
      {U'€', "\xE2\x82\xAC"},
      {U'\uFFFF', "\xEF\xBF\xBF"},
      {U'\U00010000', "\xF0\x90\x80\x80"},
      {U'\U0001F600', "\xF0\x9F\x98\x80"},
      {U'\U0010FFFF', "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) {
    std::string encoded;
    AppendUtf8(encoded, c.c);
    EXPECT_EQ(encoded, c.bytes);
    const std::string text = "x" + c.bytes + "y";  // decoded where it stands, not past it
    std::size_t at = 1;
    EXPECT_EQ(NextCharacter(text, at), c.c) << c.bytes;
    EXPECT_EQ(at, 1 + c.bytes.size()) << c.bytes;
    EXPECT_EQ(Utf8Length(text, 1), c.bytes.size()) << c.bytes;
  }
}

TEST(Utf8, Malformed_RefusedAndSteppedOver) {
  // A reader that goes on after a refusal (typed text) resumes at `resume`.
  const struct {
    const char* bytes;
    std::size_t resume;
  } cases[] = {
      {"\xC3", 1},                  // cut off
      {"\xE2\x82", 2},              // cut off after two bytes
      {"\xC3\x28", 1},              // bad continuation byte: the "(" is read next
      {"\xC0\xAF", 2},              // overlong "/"
      {"\xE0\x80\xAF", 3},          // overlong in three bytes
      {"\xF0\x80\x80\xAF", 4},      // overlong in four bytes
      {"\xED\xA0\x80", 3},          // a lone surrogate
      {"\xF4\x90\x80\x80", 4},      // beyond U+10FFFF
      {"\x80", 1},                  // a continuation byte without a lead
      {"\xF8\x88\x80\x80\x80", 1},  // five-byte forms are no UTF-8
      {"\xFF", 1},
  };
  for (const auto& c : cases) {
    const std::string_view text = c.bytes;
    std::size_t at = 0;
    EXPECT_FALSE(NextCharacter(text, at).has_value()) << text;
    EXPECT_EQ(at, c.resume) << text;
    EXPECT_EQ(Utf8Length(text, 0), 0u) << text;
  }
}

TEST(Utf8, CharacterCount_CountsLeadBytes) {
  const std::pair<const char*, std::size_t> cases[] = {
      {"", 0}, {"xmax", 4}, {"Zustände", 8}, {"⟨N⟩", 3}, {"α", 1}, {"\xF0\x9F\x98\x80", 1},
  };
  for (auto [text, count] : cases) EXPECT_EQ(CharacterCount(text), count) << text;
}

}  // namespace

}  // namespace filmview
