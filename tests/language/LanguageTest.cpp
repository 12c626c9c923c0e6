/*
 * Checks how a language is picked from environment variables, how locale names shrink to a
 * language, and how texts are looked up in the language in force. The first two tables pass their
 * input straight to a function. The remaining tests read one current language, which LanguageScope
 * switches and gives back when its block ends, so a test that expects German on entry relies on
 * earlier scopes having closed.
 */
#include "language/Language.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace filmview {

namespace {

struct EnvironmentCase {
  // A name missing from the map is a variable that is not set.
  std::map<std::string, std::string> variables;
  std::string_view expected;
};

// The rows pin precedence as well as names. With LANGUAGE "fr:en_US" the list is tried from the
// left: fr has no catalogue, so en_US decides and the result is "en", although LANG says German.
TEST(LanguageOfEnvironment, GettextOrder_Table) {
  const EnvironmentCase cases[] = {
      {{}, "de"},
      {{{"LANG", "C"}}, "de"},
      {{{"LANG", "POSIX"}}, "de"},
      {{{"LANG", "C.UTF-8"}}, "de"},
      {{{"LANG", "de_DE.UTF-8"}}, "de"},
      {{{"LANG", "de_AT@euro"}}, "de"},
      {{{"LANG", "en_GB.UTF-8"}}, "en"},
      {{{"LANG", "en"}}, "en"},
      {{{"LANG", "fr_FR.UTF-8"}}, "en"},  // no catalogue: English
      {{{"LANG", "en_GB.UTF-8"}, {"LANGUAGE", "de"}}, "de"},
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr:en_US"}}, "en"},
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr"}}, "de"},  // the locale's own language
      {{{"LC_ALL", "C"}, {"LANGUAGE", "en"}}, "de"},          // gettext ignores LANGUAGE in C
      {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "en:de"}}, "de"},
      {{{"LC_ALL", "de_DE.UTF-8"}, {"LANG", "en_GB.UTF-8"}}, "de"},
      {{{"LC_MESSAGES", "en_GB.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "en"},
      {{{"LC_ALL", ""}, {"LANG", "en_GB.UTF-8"}}, "en"},  // empty counts as not set
      {{{"LC_ALL", "C"}, {"LC_MESSAGES", "en_GB.UTF-8"}}, "de"},
  };
  for (const EnvironmentCase& c : cases) {
    // Takes the place of getenv, with null for a variable that is not set. The pointer leads into
    // the case's own map, which outlives the call.
    const auto lookup = [&c](const char* name) -> const char* {
      const auto found = c.variables.find(name);
      return found == c.variables.end() ? nullptr : found->second.c_str();
    };
    // Lists the row's variables in the failure message, since the table rows have no names.
    std::string shown;
    for (const auto& [name, value] : c.variables) shown += name + "=" + value + " ";
    EXPECT_EQ(LanguageOfEnvironment(lookup), c.expected) << shown;
  }
}

TEST(SpokenLanguage, LocaleNamesAndTags_Table) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"en_GB.UTF-8", "en"}, {"en-GB", "en"}, {"en", "en"},        {"de-AT", "de"},
      {"de_CH@euro", "de"},  {"de", "de"},    {"fr_FR.UTF-8", ""}, {"", ""},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(SpokenLanguage(name), expected) << name;
}

TEST(Language, Choices_GermanFirstThenCatalogues) {
  EXPECT_EQ(AvailableLanguages().front(), "de");
  EXPECT_TRUE(IsAvailableLanguage("en"));
  EXPECT_FALSE(IsAvailableLanguage("fr"));
  EXPECT_FALSE(IsAvailableLanguage("en_GB"));  // --lang names a catalogue exactly
  // Only the first five characters are compared, so further catalogues may follow these two.
  EXPECT_EQ(LanguageChoices().substr(0, 5), "de|en");
}

TEST(Language, Scope_GivesBackTheLanguageBefore) {
  EXPECT_EQ(CurrentLanguage(), "de");
  {
    const LanguageScope english("en");
    EXPECT_EQ(CurrentLanguage(), "en");
    {
      const LanguageScope german("de");
      EXPECT_EQ(CurrentLanguage(), "de");
    }
    // The inner scope has to restore "en", the language it found, and not the default; a plain
    // reset to "de" would fail here.
    EXPECT_EQ(CurrentLanguage(), "en");
  }
  EXPECT_EQ(CurrentLanguage(), "de");
}

TEST(Tr, GermanIsTheId_EnglishTheCatalogue) {
  EXPECT_EQ(Tr("Bildbreite"), "Bildbreite");
  // In force until the test ends, so the German check has to stand above it.
  const LanguageScope english("en");
  EXPECT_EQ(Tr("Bildbreite"), "Half-width xmax");
  EXPECT_EQ(Tr("Kein solcher Text"), "Kein solcher Text");  // missing: the id, as gettext
  EXPECT_EQ(Tr("{0} nicht lesbar", {"a.osz"}), "a.osz cannot be read");
}

// English names the squeezed state's amplitude α (0xE0) as its dialog does; German keeps ß
// (0xE1), which stands for β there.
TEST(Tr, SqueezedAmplitude_AlphaInEnglish) {
  const struct {
    // A hex escape takes in every hex digit that follows it, so the character after \xE1 or \xE0
    // must not be a digit or a letter from a to f; here it is '=', '/' or a blank.
    const char* id;
    const char* english;
  } cases[] = {
      {"Gequetschter Zustand \xE1={0}", "Squeezed state \xE0={0}"},
      {" Hilfe       \xE0/\xE1      r   \xE8", " Help       \xE0         r   \xE8"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Tr(c.id), c.id);
    // Declared inside the loop, so that the next row's first check runs in German again.
    const LanguageScope english("en");
    EXPECT_EQ(Tr(c.id), c.english);
  }
}

// The number picks the argument, wherever it stands and however often: "{1} vor {0}" with a and b
// starts with b.
TEST(Tr, Placeholders_InTheTextsOrder) {
  EXPECT_EQ(Tr("{1} vor {0}", {"a", "b"}), "b vor a");
  EXPECT_EQ(Tr("{0}{0} und {3}", {"x"}), "xx und {3}");  // no argument: left as it is
  EXPECT_EQ(Tr("{", {"x"}), "{");
  EXPECT_EQ(Tr("{0}", {"{1}", "y"}), "{1}");  // an argument is not read again
}

TEST(Language, DecimalComma_GermanOnly) {
  EXPECT_TRUE(DecimalCommaTyped());
  const LanguageScope english("en");
  EXPECT_FALSE(DecimalCommaTyped());
}

}  // namespace

}  // namespace filmview
