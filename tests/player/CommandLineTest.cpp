/*
 * Checks how a list of arguments becomes either a filled-in command line or a refusal with a
 * one-line message. Accepted lines are compared field by field, with options not given left empty
 * or at their default. Refused lines must name the argument at fault or the option that is
 * lacking. The usage text is held against the keys, options and views, so that a new view cannot
 * be added without being described. The tests share no state, since parsing works on the arguments
 * alone.
 */
#include "player/CommandLine.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace filmview {

namespace {

using Arguments = std::vector<std::string>;

// Only the first plain argument counts and later ones are passed over without complaint. With no
// plain argument the field stays empty, which is not the same as an empty name.
TEST(CommandLine, FirstPlainArg_CoefficientFile) {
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
    ASSERT_TRUE(result) << result.message();
    EXPECT_EQ(result->coefficientFile, c.coefficientFile);
  }
}

// A key script and an export may stand on one line, and neither pushes the other out. The plain x
// is accepted beside --export, whereas a name ending in .osz is refused further down.
TEST(CommandLine, KeysWithExport_ScriptFirst) {
  const auto result = ParseCommandLine(
      {"--headless", "--keys", "Q{Enter}", "--export", "a.GIF", "--frame-ms", "40", "x"});
  ASSERT_TRUE(result) << result.message();
  EXPECT_EQ(result->keys, "Q{Enter}");
  EXPECT_EQ(result->exportPath, "a.GIF");
}

// The largest seed is 2^64 - 1, and one more must be refused, not wrapped round to 0. Without
// --seed the line is accepted and the seed stays empty, so the caller can tell no seed from seed
// 0.
TEST(CommandLine, Seed_DigitsOnly) {
  struct Case {
    std::vector<std::string> arguments;
    std::optional<std::uint64_t> seed;  // nothing: refused
  };
  const std::vector<Case> cases = {
      {{}, std::nullopt},
      {{"--seed", "0"}, 0},
      {{"--seed", "18446744073709551615"}, 18446744073709551615ull},
  };
  for (const auto& c : cases) {
    const auto result = ParseCommandLine(c.arguments);
    ASSERT_TRUE(result) << result.message();
    EXPECT_EQ(result->seed, c.seed);
  }
  // The standard strtoull would take a sign or a leading blank, and would stop quietly at the
  // letter in 12a. Each of these has to be refused, with a message that names the option.
  for (const char* bad : {"18446744073709551616", "-1", "+3", "12a", "", " 5"}) {
    const auto result = ParseCommandLine({"--seed", bad});
    ASSERT_FALSE(result) << bad;
    EXPECT_NE(result.message().find("--seed"), std::string::npos);
  }
  // A repeated seed is refused even though both values are good, and so is an option with its
  // value left off.
  EXPECT_FALSE(ParseCommandLine({"--seed", "1", "--seed", "2"}));
  EXPECT_FALSE(ParseCommandLine({"--seed"}));
}

TEST(CommandLine, Options_Read) {
  const auto keys = ParseCommandLine({"--headless", "--keys", "Q{Enter}", "f"});
  ASSERT_TRUE(keys) << keys.message();
  EXPECT_TRUE(keys->headless);
  EXPECT_EQ(keys->keys, "Q{Enter}");
  const auto exported =
      ParseCommandLine({"--export", "a.GIF", "--frame-ms", "40", "--film", "b.osz"});
  ASSERT_TRUE(exported) << exported.message();
  EXPECT_EQ(exported->exportPath, "a.GIF");
  EXPECT_EQ(exported->frameMs, 40);
  EXPECT_EQ(exported->film, "b.osz");
  EXPECT_EQ(exported->scale, std::nullopt);
  // The two ends of the range; 0 and 5, just outside it, are among the refusals below.
  for (const int scale : {1, 4}) {
    const auto scaled = ParseCommandLine({"--export", "a.png", "--scale", std::to_string(scale)});
    ASSERT_TRUE(scaled) << scaled.message();
    EXPECT_EQ(scaled->scale, scale);
  }
  // With --info the plain arguments are all gathered as files, in the order given, instead of the
  // first one becoming the coefficient file.
  const auto info = ParseCommandLine({"--info", "--json", "a.osz", "b.ber"});
  ASSERT_TRUE(info) << info.message();
  EXPECT_TRUE(info->info);
  EXPECT_TRUE(info->json);
  EXPECT_EQ(info->files, (Arguments{"a.osz", "b.ber"}));
  EXPECT_TRUE(ParseCommandLine({"--help"})->help);
  // Other names with a single dash, such as -x, are plain arguments; -h is the exception, and a
  // file of that name needs -- in front.
  const auto shortHelp = ParseCommandLine({"-h"});
  ASSERT_TRUE(shortHelp) << shortHelp.message();
  EXPECT_TRUE(shortHelp->help);
  EXPECT_FALSE(shortHelp->coefficientFile) << "-h names no coefficient file";
  EXPECT_EQ(ParseCommandLine({"--", "-h"})->coefficientFile, "-h") << "after --, a file name";
  EXPECT_TRUE(ParseCommandLine({"--version"})->version);
}

// Each option name is tied to its place in the table of views, so reordering that table breaks
// this test. The index is spelled as ViewIndex in each pair because the braced list needs elements
// of one type.
TEST(CommandLine, Views_ReadForExport) {
  EXPECT_EQ(ParseCommandLine({"--export", "a.png"})->view, kFirstView);
  for (const auto& [name, view] :
       {std::pair{"position", ViewIndex{0}}, std::pair{"momentum", ViewIndex{1}},
        std::pair{"wigner", ViewIndex{2}}, std::pair{"reim", ViewIndex{3}},
        std::pair{"phase", ViewIndex{4}}}) {
    const auto line = ParseCommandLine({"--export", "a.gif", "--view", name});
    ASSERT_TRUE(line) << line.message();
    EXPECT_EQ(line->view, view) << name;
  }
}

// The usage text and the refusal of an unknown view name every view of the table.
TEST(CommandLine, EveryView_NamedInUsageAndRefusal) {
  const auto refused = ParseCommandLine({"--export", "a.png", "--view", "none"});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.message(), "--view is position, momentum, wigner, reim or phase, not none");
  // Runs over the real table, so a view added there fails here until both the usage text and the
  // refusal mention it.
  for (const auto& view : MakeViews()) {
    EXPECT_NE(UsageText().find(view->OptionName()), std::string::npos) << view->OptionName();
    EXPECT_NE(refused.message().find(view->OptionName()), std::string::npos);
  }
}

// Each refusal must contain the given fragment and stay on one line. For an option that needs
// another, the fragment is the missing one: --frame-ms, --scale and --view alone name --export,
// and --json alone names --info. An option whose value is missing is named itself, and a bad value
// is quoted back.
TEST(CommandLine, NotUnderstood_RefusedNamingIt) {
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
      {{"--export", "a.gif", "--scale", "5"}, "5"},
      {{"--export", "a.gif", "--scale", "0"}, "0"},
      {{"--export", "a.gif", "--scale", "2x"}, "2x"},
      {{"--export", "a.gif", "--scale"}, "--scale"},
      {{"--scale", "2"}, "--export"},
      {{"--json", "a.osz"}, "--info"},
      {{"--view", "wigner"}, "--export"},
      {{"--export", "a.png", "--view", "Wigner"}, "Wigner"},
      {{"--export", "a.png", "--view"}, "--view"},
      {{"--info"}, "--info"},
      // GIF players show no frame shorter than 20 ms: not silently made longer.
      {{"--export", "a.gif", "--frame-ms", "19"}, "20 ms"},
      {{"--export", "a.gif", "--frame-ms", "10"}, "20 ms"},
      {{"--export", "a.gif", "--film", ""}, "--film"},
      {{"--film", "a.osz", "zwei"}, "zwei"},  // which one would be shown?
      {{"--export", "a.gif", "--export", "b.gif"}, "--export given twice"},
      {{"--export", "a.png", "--film", "a.osz", "--film", "b.osz"}, "--film given twice"},
      {{"--export", "x.gif", "keep.osz"}, "--film keep.osz"},  // a film, not a coefficient file
  };
  for (const auto& c : cases) {
    const auto result = ParseCommandLine(c.arguments);
    EXPECT_FALSE(result) << c.named;
    EXPECT_NE(result.message().find(c.named), std::string::npos) << result.message();
    EXPECT_EQ(result.message().find('\n'), std::string::npos) << "one line: " << result.message();
  }
  // 20 ms is the shortest frame taken; 19 was refused above.
  EXPECT_EQ(ParseCommandLine({"--export", "a.gif", "--frame-ms", "20"})->frameMs, 20);
}

// A key counts as listed only at the start of a line indented by two blanks. A bare search for a
// short key such as B would find it inside some other word.
TEST(CommandLine, Usage_ListsEveryKey) {
  const std::string usage = UsageText();
  for (const char* key : {"B ", "F ", "A, Z", "Q, K, N", "L ", "0-9, mouse click", "Up, Down",
                          "/ and *", "C ", "D ", "M, X", "R, U", "H, W", "F11, Alt+Enter", "Esc "})
    EXPECT_NE(usage.find(std::string("\n  ") + key), std::string::npos) << key;
  EXPECT_NE(usage.find("Esc leaves the dialog"), std::string::npos);
  // Measures each line up to its newline, which is not counted, so a line of exactly 80 passes.
  // Text after the last newline is not measured.
  for (std::size_t start = 0, end; (end = usage.find('\n', start)) != std::string::npos;
       start = end + 1)
    EXPECT_LE(end - start, 80u) << "a line fits a terminal: " << usage.substr(start, end - start);
}

// This list is kept by hand, unlike the views, so a new option has to be added here as well as to
// the usage text.
TEST(CommandLine, Usage_NamesEveryOption) {
  const std::string usage = UsageText();
  for (const char* option : {"--headless", "--keys", "--export", "--frame-ms", "--scale", "--film",
                             "--info", "--view", "--json", "--seed", "--help", "--version"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace

}  // namespace filmview
