// keypage: writes the web page's share of the key table as a script, at build time: the
// command codes and marks its keys are sent with, the most keys that wait, the groups of
// controls with their headings, and one control for each key of each mode, with its command,
// its label and its name in every language.
// Usage: keypage OUTPUT.js
#include <cstdio>
#include <string>
#include <string_view>

#include "language/Language.hpp"  // the labels in each language
#include "platform/Keyboard.hpp"  // kMostWaitingKeys
#include "platform/PageKeys.hpp"  // the marks and the browser's key names
#include "player/KeyTable.hpp"
#include "system/SafeWrite.hpp"
#include "text/CodePage.hpp"  // Cp437ToShownUtf8

namespace filmview {
namespace {

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string Labels(std::string_view cp437Id) {
  std::string out = "{";
  for (const std::string_view language : AvailableLanguages()) {
    const LanguageScope scope(language);
    out += std::string(language) + ": " + Quoted(Cp437ToShownUtf8(Tr(cp437Id))) + ", ";
  }
  return out + "}";
}

// The key's name in each language: its own, or a text of the language.
std::string Names(const KeyRow& row) {
  if (!row.nameInLanguage) return Quoted(row.name);
  return Labels(row.name);
}

std::string Groups() {
  std::string out = "  groups: [\n";
  for (int group = 0; group < kControlGroups; ++group) {
    const auto named = static_cast<ControlGroup>(group);
    out += "    { name: " + Quoted(ControlGroupName(named)) +
           ", label: " + Labels(ControlGroupLabel(named)) + " },\n";
  }
  return out + "  ],\n";
}

std::string Script() {
  std::string out =
      "// Made by keypage from the key table (src/player/KeyTable.cpp) at build time.\n"
      "const filmviewKeys = {\n";
  out += "  commandMark: " + std::to_string(kCommandMark) +
         ", pointerMark: " + std::to_string(kPointerMark) +
         ", entryMark: " + std::to_string(kEntryMark) +
         ", choiceMark: " + std::to_string(kChoiceMark) +
         ", mostWaiting: " + std::to_string(kMostWaitingKeys) +
         ", keyBytes: " + std::to_string(kPageKeyBytes) + ",\n  commands: {";
  for (const PageKeyName& named : kPageKeyNames)
    out += " " + std::string(named.name) + ": " + std::to_string(static_cast<int>(named.key)) + ",";
  out += " },\n" + Groups() + "  controls: [\n";
  for (const KeyRow& row : KeyTable()) {
    // The full screen's control is the page's own button; a row without a page key has none.
    if (row.pageKey.empty() || row.command == Command::FullScreen) continue;
    out += "    { mode: " + Quoted(KeyModeName(row.mode)) +
           ", group: " + Quoted(ControlGroupName(row.group)) +
           ", command: " + Quoted(CommandName(row.command)) + ", key: " + Quoted(row.pageKey) +
           ", name: " + Names(row) + ", label: " + Labels(row.label) + " },\n";
  }
  return out + "  ],\n};\n";
}

}  // namespace
}  // namespace filmview

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: keypage OUTPUT.js\n", stderr);
    return 2;
  }
  const filmview::Status written = filmview::WriteFileSafely(argv[1], filmview::Script());
  if (!written) {
    std::fprintf(stderr, "keypage: %s\n", written.message().c_str());
    return 1;
  }
  return 0;
}
