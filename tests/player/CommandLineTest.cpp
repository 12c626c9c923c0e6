#include "player/CommandLine.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace filmview {

namespace {

using Arguments = std::vector<std::string>;

TEST(CommandLine, TheFirstPlainArgumentIsTheCoefficientFileAndTheRestAreIgnored) {
  struct Case {
    Arguments arguments;
    std::optional<std::string> coefficientFile;
  };
  const std::vector<Case> cases = {
      {{}, std::nullopt},
      {{"squkoh"}, "squkoh"},
      {{"squkoh.ber", "more", "andmore"}, "squkoh.ber"},
      {{"--headless", "2squ"}, "2squ"},
      {{"-x"}, "-x"},                        // a single dash is part of a name
      {{"--", "--headless"}, "--headless"},  // after "--" nothing is an option
  };
  for (const auto& c : cases) {
    const auto result = ParseCommandLine(c.arguments);
    ASSERT_TRUE(result.commandLine) << result.error;
    EXPECT_EQ(result.commandLine->coefficientFile, c.coefficientFile);
  }
}

TEST(CommandLine, OptionsAreRead) {
  const auto result = ParseCommandLine(
      {"--headless", "--keys", "Q{Enter}", "--export", "a.GIF", "--frame-ms", "40", "x"});
  // --keys and --export do not go together; each on its own is fine.
  EXPECT_FALSE(result.commandLine);
  const auto keys = ParseCommandLine({"--headless", "--keys", "Q{Enter}", "f"});
  ASSERT_TRUE(keys.commandLine) << keys.error;
  EXPECT_TRUE(keys.commandLine->headless);
  EXPECT_EQ(keys.commandLine->keys, "Q{Enter}");
  const auto exported =
      ParseCommandLine({"--export", "a.GIF", "--frame-ms", "40", "--film", "b.osz"});
  ASSERT_TRUE(exported.commandLine) << exported.error;
  EXPECT_EQ(exported.commandLine->exportPath, "a.GIF");
  EXPECT_EQ(exported.commandLine->frameMs, 40);
  EXPECT_EQ(exported.commandLine->film, "b.osz");
  const auto info = ParseCommandLine({"--info", "--json", "a.osz", "b.ber"});
  ASSERT_TRUE(info.commandLine) << info.error;
  EXPECT_TRUE(info.commandLine->info);
  EXPECT_TRUE(info.commandLine->json);
  EXPECT_EQ(info.commandLine->files, (Arguments{"a.osz", "b.ber"}));
  EXPECT_TRUE(ParseCommandLine({"--help"}).commandLine->help);
  EXPECT_TRUE(ParseCommandLine({"--version"}).commandLine->version);
}

TEST(CommandLine, RefusesWhatItDoesNotUnderstandNamingIt) {
  struct Case {
    Arguments arguments;
    std::string named;
  };
  const std::vector<Case> cases = {
      {{"--fullscreen"}, "--fullscreen"},
      {{"--keys"}, "--keys"},
      {{"--export"}, "--export"},
      {{"--film"}, "--film"},
      {{"--export", "a.gif", "--frame-ms"}, "--frame-ms"},
      {{"--export", "a.gif", "--frame-ms", "fast"}, "fast"},
      {{"--export", "a.gif", "--frame-ms", "0"}, "0"},
      {{"--export", "a.gif", "--frame-ms", "-5"}, "-5"},
      {{"--export", "a.bmp"}, "a.bmp"},
      {{"--frame-ms", "40"}, "--export"},
      {{"--export", "a.png", "--frame-ms", "40"}, "--export OUT.gif"},
      {{"--json", "a.osz"}, "--info"},
      {{"--info"}, "--info"},
  };
  for (const auto& c : cases) {
    const auto result = ParseCommandLine(c.arguments);
    EXPECT_FALSE(result.commandLine) << c.named;
    EXPECT_NE(result.error.find(c.named), std::string::npos) << result.error;
    EXPECT_EQ(result.error.find('\n'), std::string::npos) << "one line: " << result.error;
  }
}

TEST(CommandLine, UsageNamesEveryOption) {
  const std::string usage = UsageText();
  for (const char* option : {"--headless", "--keys", "--export", "--frame-ms", "--film", "--info",
                             "--json", "--help", "--version"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace

}  // namespace filmview
