// The key table against what it drives: each key of a mode means one command, every label and
// help line is translated, the manual pages list the help screen's lines as it shows them, and
// the user's manual has each mode's keys in its table for that mode.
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

std::string ReadSourceFile(const std::string& name) {
  std::ifstream in(std::filesystem::path(FILMVIEW_SOURCE_DIR) / name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines between .nf and .fi of a manual page's key section.
std::string ManualHelpLines(const std::string& page, const std::string& section) {
  const std::string all = ReadSourceFile(page);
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

TEST(KeyTable, ManualPagesAndManual_ListTheHelpScreensKeys) {
  const std::string expected = HelpScreenKeyLines();
  EXPECT_EQ(ManualHelpLines("doc/filmview.1", "KEYS"), expected);
  EXPECT_EQ(ManualHelpLines("doc/de/filmview.1", "TASTEN"), expected);
  EXPECT_NE(ReadSourceFile("doc/manual.md").find("```text\n" + expected + "```\n"),
            std::string::npos)
      << "doc/manual.md does not show the help screen's lines as\n"
      << expected;
}

// The key names of a manual table row: every code span of its first cell, a span, an en dash
// and a span of single characters standing for the range ("`0`–`9`"). Nothing for the heading
// and rule rows, whose first cells hold no code span.
std::set<std::string> RowKeys(const std::string& row) {
  const std::size_t end = row.find('|', 1);
  const std::string cell = row.substr(1, end == std::string::npos ? std::string::npos : end - 1);
  std::vector<std::string> spans;
  std::vector<std::string> gaps;  // gaps[i]: the text between span i and span i + 1
  std::size_t at = cell.find('`');
  while (at != std::string::npos) {
    const std::size_t close = cell.find('`', at + 1);
    if (close == std::string::npos) break;
    spans.push_back(cell.substr(at + 1, close - at - 1));
    at = cell.find('`', close + 1);
    gaps.push_back(cell.substr(close + 1, at == std::string::npos ? 0 : at - close - 1));
  }
  std::set<std::string> keys(spans.begin(), spans.end());
  for (std::size_t i = 0; i + 1 < spans.size(); ++i) {
    if (gaps[i] != "\xE2\x80\x93" || spans[i].size() != 1 || spans[i + 1].size() != 1) continue;
    for (char c = spans[i][0]; c <= spans[i + 1][0]; ++c) keys.insert(std::string(1, c));
  }
  return keys;
}

// The manual's key tables by mode name: the rows between <!-- keys:MODE --> and <!-- /keys -->.
std::map<std::string, std::set<std::string>> ManualKeyTables(const std::string& manual) {
  std::map<std::string, std::set<std::string>> tables;
  const std::string open = "<!-- keys:";
  for (std::size_t at = manual.find(open); at != std::string::npos;
       at = manual.find(open, at + 1)) {
    const std::size_t nameEnd = manual.find(" -->", at);
    const std::size_t end = manual.find("<!-- /keys -->", nameEnd);
    if (nameEnd == std::string::npos || end == std::string::npos) break;
    std::set<std::string>& keys =
        tables[manual.substr(at + open.size(), nameEnd - at - open.size())];
    std::istringstream rows(manual.substr(nameEnd, end - nameEnd));
    for (std::string row; std::getline(rows, row);) {
      if (row.starts_with("|")) keys.merge(RowKeys(row));
    }
  }
  return tables;
}

// Every key of every mode of the table stands in the manual's table of that mode under the
// name the page's control shows, and no manual row names a key the table lacks.
TEST(KeyTable, Manual_ListsEachModesKeys) {
  std::map<std::string, std::set<std::string>> expected;
  for (const KeyRow& row : KeyTable()) {
    std::set<std::string>& keys = expected[std::string(KeyModeName(row.mode))];
    if (!row.name.empty()) keys.insert(std::string(row.name));
  }
  const auto manual = ManualKeyTables(ReadSourceFile("doc/manual.md"));
  for (const auto& [mode, keys] : expected) {
    const auto found = manual.find(mode);
    if (found == manual.end()) {
      ADD_FAILURE() << "doc/manual.md has no table <!-- keys:" << mode << " -->";
      continue;
    }
    for (const std::string& key : keys) {
      EXPECT_TRUE(found->second.contains(key)) << "mode " << mode << ": `" << key << "` missing";
    }
    for (const std::string& key : found->second) {
      EXPECT_TRUE(keys.contains(key)) << "mode " << mode << ": `" << key << "` is no key";
    }
  }
  for (const auto& entry : manual) {
    EXPECT_TRUE(expected.contains(entry.first)) << "doc/manual.md: no mode " << entry.first;
  }
}

}  // namespace

}  // namespace filmview
