// The key table against what it drives: each key of a mode means one command, every label and
// help line is translated, and the manual pages list the help screen's lines as it shows them.
#include "player/KeyTable.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "language/Language.hpp"
#include "player/HelpText.hpp"
#include "text/CodePage.hpp"  // Cp437ToShownUtf8

namespace filmview {

namespace {

TEST(KeyTable, EachKeyOfAMode_OneRow) {
  std::set<std::pair<KeyMode, std::string>> seen;
  for (const KeyRow& row : KeyTable()) {
    if (row.codes.empty()) continue;
    EXPECT_TRUE(seen.insert({row.mode, row.codes}).second)
        << "key " << row.name << " twice in mode " << KeyModeName(row.mode);
    EXPECT_EQ(FindKey(row.mode, row.codes), &row);
  }
  EXPECT_EQ(FindKey(KeyMode::Player, "x"), nullptr);
  EXPECT_EQ(FindKey(KeyMode::Player, std::string("\0\x49", 2)), nullptr) << "PgUp means nothing";
  EXPECT_EQ(FindKey(KeyMode::Help, std::string("\0\x51", 2))->command, Command::MoreHelp);
}

// The page offers one control per command and mode, so each needs a page key and a label.
TEST(KeyTable, EveryCommand_ItsControlLabelledInEveryLanguage) {
  for (const KeyRow& row : KeyTable()) {
    if (row.pageKey.empty()) continue;
    EXPECT_FALSE(row.label.empty()) << row.name;
    const LanguageScope english("en");
    EXPECT_NE(Tr(row.label), row.label) << "no English label for " << row.label;
    if (!row.help.empty()) {
      EXPECT_NE(Tr(row.help), row.help) << "no English help line for " << row.help;
    }
  }
  for (const Command command : {Command::CycleView, Command::LoadEntry, Command::Quit,
                                Command::MoreHelp, Command::Yes, Command::TakeLine}) {
    const bool offered = std::any_of(KeyTable().begin(), KeyTable().end(), [&](const KeyRow& row) {
      return row.command == command && !row.pageKey.empty();
    });
    EXPECT_TRUE(offered) << static_cast<int>(command);
  }
}

// The page's groups and the names its script sends commands by: each group with a heading in
// every language and named once; each command of a control named, and named once.
TEST(KeyTable, GroupsAndCommands_NamedOnceLabelledInEveryLanguage) {
  std::set<std::string_view> groups;
  for (int group = 0; group < kControlGroups; ++group) {
    const auto named = static_cast<ControlGroup>(group);
    EXPECT_TRUE(groups.insert(ControlGroupName(named)).second) << ControlGroupName(named);
    const LanguageScope english("en");
    EXPECT_NE(Tr(ControlGroupLabel(named)), ControlGroupLabel(named)) << ControlGroupName(named);
  }
  std::map<std::string_view, Command> commands;
  for (const KeyRow& row : KeyTable()) {
    const std::string_view name = CommandName(row.command);
    EXPECT_FALSE(name.empty()) << static_cast<int>(row.command);
    const auto [at, fresh] = commands.emplace(name, row.command);
    EXPECT_TRUE(fresh || at->second == row.command) << name << " names two commands";
    if (row.nameInLanguage) {
      const LanguageScope english("en");
      EXPECT_NE(Tr(row.name), row.name) << "no English name for the key " << row.name;
    }
  }
  EXPECT_TRUE(commands.count("LoadCatalogEntry")) << "the page's list needs its command";
}

TEST(KeyTable, UsageKeys_AlignedLines) {
  const std::string usage = UsageKeyLines();
  EXPECT_NE(usage.find("  D                  density panel"), std::string::npos) << usage;
  EXPECT_NE(usage.find("\n                     (Enter keeps"), std::string::npos) << usage;
  EXPECT_NE(usage.find("  PgDn               on the help screen"), std::string::npos) << usage;
}

// The lines between .nf and .fi of a manual page's key section.
std::string ManualHelpLines(const std::string& page, const std::string& section) {
  std::ifstream in(std::filesystem::path(FILMVIEW_SOURCE_DIR) / page);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  const std::size_t keys = all.find("\n.SH " + section + "\n");
  const std::size_t from = all.find("\n.nf\n", keys);
  const std::size_t to = all.find("\n.fi\n", from);
  if (keys == std::string::npos || from == std::string::npos || to == std::string::npos) return {};
  return all.substr(from + 5, to - from - 4);
}

// Both pages of the help screen (German) as the manual pages must list them: the first page's
// lines of the keys, an empty line, the second page.
std::string HelpScreenKeyLines() {
  const LanguageScope german("de");
  GeneratorRecord film{6.0L, 59, 15, 127};
  std::string lines;
  const std::vector<std::string> first = HelpLines(film);
  for (std::size_t i = 0; i < 18; ++i) lines += Cp437ToShownUtf8(first[i]) + "\n";
  lines += "\n";
  for (const std::string& line : MoreHelpLines()) lines += Cp437ToShownUtf8(line) + "\n";
  return lines;
}

TEST(KeyTable, ManualPages_ListTheHelpScreensKeys) {
  const std::string expected = HelpScreenKeyLines();
  EXPECT_EQ(ManualHelpLines("doc/filmview.1", "KEYS"), expected);
  EXPECT_EQ(ManualHelpLines("doc/de/filmview.1", "TASTEN"), expected);
}

}  // namespace

}  // namespace filmview
