/*
 * Checks the text and number conversions around a dialog prompt in both directions: values
 * formatted as offered defaults, and typed lines parsed back into numbers, angles and film file
 * names. Most tests walk a table of cases and stream the input into the failure message, so a
 * broken row identifies itself. A rejected number shows up as an empty optional, while angles
 * always come back as whole degrees from 0 to 359.
 */
#include "player/dialog/DialogInput.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "language/Language.hpp"     // LanguageScope: typed numbers in English
#include "numerics/ComplexMath.hpp"  // kPi

namespace filmview {

namespace {

TEST(DialogInput, Labels_RightAlignedIn30) {
  // Ten letters are padded with 20 spaces to reach 30; a label already longer than that comes back
  // uncut.
  EXPECT_EQ(AlignPromptLabel("Bildbreite"), std::string(20, ' ') + "Bildbreite");
  EXPECT_EQ(AlignPromptLabel("Realteil von \xE0").size(), 30u);  // α is one CP437 byte
  const std::string longLabel(35, 'x');
  EXPECT_EQ(AlignPromptLabel(longLabel), longLabel);
}

TEST(DialogInput, OfferedValues_EightColumns) {
  EXPECT_EQ(OfferedReal(1.0L), "  1.0000");
  EXPECT_EQ(OfferedReal(-0.5L), " -0.5000");
  // Eight columns are a minimum: this value takes eleven characters and keeps all its digits.
  EXPECT_EQ(OfferedReal(123456.0L), "123456.0000");
  EXPECT_EQ(OfferedInteger(15), "      15");
  EXPECT_EQ(OfferedInteger(65506), "   65506");
}

TEST(DialogInput, TypedReal_WholeAfterSpaces) {
  struct Case {
    std::string line;
    std::optional<long double> value;
  };
  // Leading spaces are skipped, but anything left after the number, even one space, rejects the
  // line. Comma and point both serve as decimal mark, though only one may appear.
  const std::vector<Case> cases = {
      {"1.5", 1.5L},         {"   -2", -2.0L},        {"+3e2", 300.0L},        {"1,5", 1.5L},
      {"-0,25e1", -2.5L},    {"1,5,0", std::nullopt}, {"1.5,0", std::nullopt}, {",", std::nullopt},
      {"abc", std::nullopt}, {"1.5 ", std::nullopt},  {"1.5x", std::nullopt},  {"  ", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadTypedReal(c.line), c.value) << c.line;
}

TEST(DialogInput, TypedRealInEnglish_CommaNotUnderstood) {
  const LanguageScope english("en");
  EXPECT_EQ(ReadTypedReal("1.5"), 1.5L);
  // The first two lines are read as 1.5 and -2.5 in the test above, so only the language in force
  // makes them fail here.
  for (const char* line : {"1,5", "-0,25e1", ","})
    EXPECT_EQ(ReadTypedReal(line), std::nullopt) << line;
}

TEST(DialogInput, TypedInteger_DecOrHex32Bit) {
  struct Case {
    std::string line;
    std::optional<long long> value;
  };
  // 2147483647 is the largest signed 32-bit value; one more is rejected, not wrapped.
  const std::vector<Case> cases = {
      {"15", 15},
      {"  300", 300},
      {"-1", -1},
      {"$FF", 255},
      {"-30", -30},
      {"2147483647", 2147483647LL},
      {"2147483648", std::nullopt},
      {"1.5", std::nullopt},
      {"12 ", std::nullopt},
      {"x", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadTypedInteger(c.line), c.value) << c.line;
}

TEST(DialogInput, OfferedAngle_WholeDegreesBelow360) {
  struct Case {
    long double radians;
    std::uint16_t degrees;
  };
  // Negative angles wrap upwards: -2π - π/2 is -450 degrees, which gives 270. In the last row
  // 196618 - 546 * 360 = 58; cutting to 16 bits before the reduction would give 10.
  const std::vector<Case> cases = {
      {0, 0},
      {kPi / 4, 45},
      {kPi / 6, 30},
      {kPi / 2, 90},
      {-kPi / 6, 330},
      {2 * kPi, 0},
      {-2 * kPi - kPi / 2, 270},
      {0.5L * kPi / 180, 0},  // a tie goes to the even degree
      {1.5L * kPi / 180, 2},
      {std::numeric_limits<long double>::quiet_NaN(), 0},
      {std::numeric_limits<long double>::infinity(), 0},
      {65536.0L * kPi / 180 * 3 + 10 * kPi / 180, 58},  // 196618 degrees
  };
  for (const auto& c : cases) EXPECT_EQ(AngleInDegrees(c.radians), c.degrees) << c.radians;
}

TEST(DialogInput, TypedDegrees_Modulo360) {
  struct Case {
    long long typed;
    std::uint16_t degrees;
  };
  // 65506 leaves 346 after 181 turns, whereas reading it as a signed 16-bit -30 would give 330.
  const std::vector<Case> cases = {
      {0, 0},      {359, 359}, {360, 0},     {-30, 330},        {-360, 0},
      {-361, 359}, {720, 0},   {65506, 346}, {2147483647, 127}, {-2147483648LL, 232},
  };
  for (const auto& c : cases) EXPECT_EQ(WholeTurnDegrees(c.typed), c.degrees) << c.typed;
}

TEST(DialogInput, Degrees_ToRadians) {
  EXPECT_EQ(DegreesToRadians(90), 90 * kPi / 180);
  // Degrees beyond a full turn are converted without reduction.
  EXPECT_EQ(DegreesToRadians(65506), 65506 * kPi / 180);
  EXPECT_EQ(AngleInDegrees(DegreesToRadians(45)), 45);
}

TEST(DialogInput, TypedName_GetsFilmExtension) {
  struct Case {
    std::string typed, name;
  };
  const std::vector<Case> cases = {
      {"test.dat", "test.osz"},     {"test", "test.osz"}, {"test.osz", "test.osz"},
      {"dir/test.ber", "test.osz"},  // written in the current folder, whatever was typed
      {"../up", "up.osz"},
  };
  for (const auto& c : cases) EXPECT_EQ(FilmFileNameFor(c.typed), c.name) << c.typed;
}

TEST(DialogInput, FileName_FitsDirectoryEntry) {
  const std::string umlaut = "\x84";  // "ä", two bytes on disk
  struct Case {
    std::string typed;
    bool fits;
  };
  // The limit is 255 bytes including the four of the extension, so 251 + 4 just fits, as does 249
  // + 2 + 4 with the umlaut.
  const std::vector<Case> cases = {
      {"test", true},
      {std::string(251, 'n'), true},
      {std::string(252, 'n'), false},
      {std::string(251, 'n') + ".ber", true},  // the extension typed is replaced
      {"dir/" + std::string(251, 'n'), true},  // the directory is not part of the name
      {std::string(249, 'n') + umlaut, true},
      {std::string(250, 'n') + umlaut, false},  // 251 characters, but 256 bytes on disk
  };
  for (const auto& c : cases) EXPECT_EQ(FilmFileNameFits(c.typed), c.fits) << c.typed.size();
}

}  // namespace

}  // namespace filmview
