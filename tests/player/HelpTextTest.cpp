#include "player/HelpText.hpp"

#include <gtest/gtest.h>

#include <string>

#include "language/Language.hpp"     // LanguageScope: the help in each language
#include "platform/TextConsole.hpp"  // kConsoleColumns

namespace filmview {

namespace {

class HelpText : public ::testing::Test {
 protected:
  // In order xmax, highest coefficient, highest frame and highest point index, as the last help
  // line shows them: 6.00, 59, 15 and 127.
  GeneratorRecord film{6.0L, 59, 15, 127};
};

TEST_F(HelpText, Lines_KeyCommandsInCp437) {
  film.fileName = "squeeze1.osz";
  const auto lines = HelpLines(film);
  // All 25 rows of the console: the help screen writes the last without a line break.
  ASSERT_EQ(lines.size(), 25u);
  struct Line {
    std::size_t index;
    std::string text;
  };
  const Line expected[] = {
      {0, "Simulation des harmonischen Oszillators"},
      {1, ""},
      {2, "B Bild f\x81r Bild anzeigen (Richtung: +,- )"},
      {6, "K neuen koh\x84renten Zustand berechnen"},
      {9, "\x18 Liste hoch"},
      {10, "\x19 Liste runter"},
      {12, "C auch Real und Imagin\x84rteil der Koeffizienten anzeigen"},
      {13, "\x1B so schnell wie m\x94glich"},
      {11, "/ schneller * langsamer"},
      {15, "W Bildschirm wei\xE1"},
      {16, "Bild\x19 weitere Tasten"},
      {17,
       "jede andere Taste zur\x81"
       "ck"},
      {18, ""},
      {22, ""},
      {23, "aktueller Film: squeeze1.osz"},
      {24, "xmax: 6.00   Bilder: 15   Punkte: 127   Koeffizienten: 59"},
  };
  for (const auto& line : expected) EXPECT_EQ(lines[line.index], line.text) << line.index;
}

TEST_F(HelpText, EveryLine_FitsWithoutWrap) {
  film.fileName = "x.osz";
  for (const auto& line : HelpLines(film))
    EXPECT_LT(line.size(), static_cast<std::size_t>(kConsoleColumns)) << line;
}

// The help screen fills the 25 rows of the text screen in every language, each row within its
// 80 columns, and each key keeps its letter.
TEST_F(HelpText, EveryLanguage_25RowsOf80Columns) {
  film.fileName = "squeeze1.osz";
  std::vector<std::string> german;
  for (const std::string_view language : AvailableLanguages()) {
    SCOPED_TRACE(language);
    const LanguageScope scope(language);
    const auto lines = HelpLines(film);
    ASSERT_EQ(lines.size(), 25u);
    for (const auto& line : lines)
      EXPECT_LT(line.size(), static_cast<std::size_t>(kConsoleColumns)) << line;
    if (german.empty()) german = lines;
    // The command keys; the page key is written as the keyboards of each language label it.
    for (std::size_t i = 2; i <= 15; ++i) EXPECT_EQ(lines[i].substr(0, 2), german[i].substr(0, 2));
  }
  const LanguageScope english("en");
  EXPECT_EQ(HelpLines(film)[3], "F play the film");
}

TEST_F(HelpText, Dimensions_HighestIndicesUnpadded) {
  // Rounded to two decimals, 12.3456 becomes 12.35.
  film.xmax = 12.3456L;
  film.maxFrame = 254;
  film.maxPoint = 255;
  film.maxCoefficient = 80;
  EXPECT_EQ(HelpLines(film).back(), "xmax: 12.35   Bilder: 254   Punkte: 255   Koeffizienten: 80");
  // The point and coefficient limits stay at 255 and 80 from above.
  film.xmax = 0.5L;
  film.maxFrame = 0;
  EXPECT_EQ(HelpLines(film).back(), "xmax: 0.50   Bilder: 0   Punkte: 255   Koeffizienten: 80");
}

}  // namespace

}  // namespace filmview
