// The catalogues against the sources: every text the programs look up (each Tr("...") of
// src/) has its English translation, each translation keeps its id's placeholders, and
// whatever the stroked font can draw in German it can draw in every language.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "language/Language.hpp"
#include "language/MessageTable.hpp"  // Catalogues: the generated table
#include "platform/StrokeFont.hpp"    // HasGlyph

namespace filmview {

namespace {

namespace fs = std::filesystem;

// The bytes of the C string literal that starts at text[at] (a quote); at moves past it.
std::string ReadLiteral(const std::string& text, std::size_t& at) {
  std::string bytes;
  for (++at; at < text.size() && text[at] != '"'; ++at) {
    if (text[at] != '\\') {
      bytes += text[at];
      continue;
    }
    const char c = text[++at];
    if (c == 'x') {
      std::size_t end = at + 1;
      while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end]))) ++end;
      bytes += static_cast<char>(std::stoi(text.substr(at + 1, end - at - 1), nullptr, 16));
      at = end - 1;
    } else if (c >= '0' && c <= '7') {
      std::size_t end = at;
      while (end < at + 3 && text[end] >= '0' && text[end] <= '7') ++end;
      bytes += static_cast<char>(std::stoi(text.substr(at, end - at), nullptr, 8));
      at = end - 1;
    } else {
      bytes += c == 'n' ? '\n' : c == 't' ? '\t' : c;
    }
  }
  ++at;
  return bytes;
}

// Skips blanks and // comments between the literals of one concatenated text.
void SkipBetweenLiterals(const std::string& text, std::size_t& at) {
  while (at < text.size()) {
    if (std::isspace(static_cast<unsigned char>(text[at]))) {
      ++at;
    } else if (text.compare(at, 2, "//") == 0) {
      at = text.find('\n', at);
    } else {
      return;
    }
  }
}

// Every id looked up with a literal, Tr("...") or Tr("..." "..."), in the sources, or marked in
// a table with N_("...") to be looked up where it is shown.
std::set<std::string> IdsOfSources() {
  std::set<std::string> ids;
  for (const auto& file : fs::recursive_directory_iterator(fs::path(FILMVIEW_SOURCE_DIR) / "src")) {
    const auto ext = file.path().extension();
    if (ext != ".cpp" && ext != ".hpp") continue;
    std::ifstream in(file.path(), std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    const std::string text = content.str();
    for (const std::string_view mark : {"Tr(", "N_("}) {
      for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
        const bool call = at == 0 || !(std::isalnum(static_cast<unsigned char>(text[at - 1])) ||
                                       text[at - 1] == '_');
        at += mark.size();
        std::string id;
        SkipBetweenLiterals(text, at);
        while (at < text.size() && text[at] == '"') {
          id += ReadLiteral(text, at);
          SkipBetweenLiterals(text, at);
        }
        if (call && !id.empty()) ids.insert(id);
      }
    }
  }
  return ids;
}

const Catalogue& English() {
  for (const Catalogue& catalogue : Catalogues())
    if (catalogue.language == "en") return catalogue;
  throw std::runtime_error("no English catalogue");
}

std::optional<std::string_view> TextOf(const Catalogue& catalogue, std::string_view id) {
  for (const Message& message : catalogue.messages)
    if (message.id == id) return message.text;
  return std::nullopt;
}

std::multiset<std::string> Placeholders(std::string_view text) {
  static const std::regex placeholder(R"(\{[0-9]\})");
  std::multiset<std::string> found;
  const std::string s(text);
  for (auto i = std::sregex_iterator(s.begin(), s.end(), placeholder); i != std::sregex_iterator();
       ++i)
    found.insert(i->str());
  return found;
}

bool StrokedFontDraws(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return HasGlyph(static_cast<unsigned char>(c)); });
}

TEST(Catalogue, EveryTextOfTheSources_TranslatedInEnglish) {
  const std::set<std::string> ids = IdsOfSources();
  ASSERT_GT(ids.size(), 80u) << "the scan of the sources finds too few texts";
  for (const std::string& id : ids) {
    const auto text = TextOf(English(), id);
    EXPECT_TRUE(text && !text->empty()) << "no English text in po/en.po for \"" << id << "\"";
  }
}

TEST(Catalogue, EveryEnglishEntry_UsedBySources) {
  const std::set<std::string> ids = IdsOfSources();
  for (const Message& message : English().messages)
    EXPECT_TRUE(ids.contains(std::string(message.id)))
        << "po/en.po translates \"" << message.id << "\", which no source looks up";
}

TEST(Catalogue, Translations_KeepPlaceholdersAndFont) {
  for (const Catalogue& catalogue : Catalogues()) {
    for (const Message& message : catalogue.messages) {
      SCOPED_TRACE(std::string(catalogue.language) + ": " + std::string(message.id));
      EXPECT_FALSE(message.text.empty());
      EXPECT_EQ(Placeholders(message.text), Placeholders(message.id));
      // Texts of the graphics screen are drawn with the stroked font.
      if (StrokedFontDraws(message.id)) {
        EXPECT_TRUE(StrokedFontDraws(message.text));
      }
      EXPECT_LE(message.text.size(), 80u) << "wider than the text screen";
    }
  }
}

TEST(Catalogue, Messages_SortedForTheLookup) {
  for (const Catalogue& catalogue : Catalogues()) {
    EXPECT_TRUE(std::is_sorted(catalogue.messages.begin(), catalogue.messages.end(),
                               [](const Message& a, const Message& b) { return a.id < b.id; }));
  }
}

}  // namespace

}  // namespace filmview
