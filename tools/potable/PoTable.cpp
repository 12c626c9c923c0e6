// Build-time generator of the table of translated texts: reads gettext catalogues (po/LANG.po,
// UTF-8) and writes them as a C++ table of CP437 texts, sorted by id, one catalogue a file.
// Fuzzy and untranslated entries are left out, as gettext leaves them out; a text that code
// page 437 cannot hold, a duplicate id or a syntax it does not know stops the build, naming
// the file and the line.
//
// Usage: potable <output.cpp> [LANG.po...]
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "system/Result.hpp"     // Status, Result: a catalogue read or why it was refused
#include "system/SafeWrite.hpp"  // WriteFileSafely: the table is never left half-written
#include "text/CodePage.hpp"     // Utf8ToCp437: the system's texts are CP437

namespace filmview {

namespace {

// Reads each catalogue line by line, gathers the lines into entries and stores the kept ones
// converted, in a map whose order becomes the table's order. ReadPo feeds a PoReader, which holds
// one open entry between calls and closes it at a blank line, a new msgid, a fuzzy mark or the end
// of the file. Failures travel up as Status or Result to main, which writes the output only after
// every catalogue has been read, so a refused one leaves the old output as it was.
struct PoFile {
  std::string language;
  std::map<std::string, std::string> messages;  // CP437 id to CP437 text
};

// One entry while it is read: its fields so far and where it began.
struct Entry {
  std::string id;
  std::string text;
  // Tells the header's empty msgid from no msgid seen yet; the id's text alone cannot.
  bool hasId = false;
  bool hasText = false;
  bool fuzzy = false;
  int line = 0;
};

// The text of a quoted PO string ("a\"b\n"), or nullopt when it is not one.
std::optional<std::string> Unquote(std::string_view quoted) {
  // The size test comes first because a lone quote mark would pass as both the opening and the
  // closing one.
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return std::nullopt;
  std::string text;
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    char c = quoted[i];
    if (c == '"') return std::nullopt;
    if (c == '\\') {
      // A backslash right before the closing quote has escaped that quote, so the string never
      // ends: "a\" has size 4 and its backslash at 2, and 2 + 2 reaches the size.
      if (i + 2 >= quoted.size()) return std::nullopt;
      switch (quoted[++i]) {
        case 'n':
          c = '\n';
          break;
        case 't':
          c = '\t';
          break;
        case '"':
          c = '"';
          break;
        case '\\':
          c = '\\';
          break;
        default:
          return std::nullopt;
      }
    }
    text += c;
  }
  return text;
}

// Returns a view into the caller's line, usable only as long as that line is. The carriage return
// goes too, since files are opened in binary and may have CRLF ends.
std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
    line.remove_suffix(1);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  return line;
}

class PoReader {
 public:
  PoReader(std::string path, PoFile& file) : path_(std::move(path)), file_(file) {}

  Status ReadLine(std::string_view raw, int number) {
    const std::string_view line = Trimmed(raw);
    if (line.empty()) return Finish();
    if (line.starts_with("#,")) {
      if (line.find("fuzzy") != std::string_view::npos) {
        // Closes the entry before the mark first; with no blank line between them, the mark would
        // otherwise fall on that finished entry and drop it.
        if (const Status done = Finish(); !done) return done;
        entry_.fuzzy = true;
      }
      return Status();
    }
    // Comes after the flag test, as flag lines also start with #. Entries commented out with #~
    // are skipped here as well.
    if (line.starts_with("#")) return Status();
    if (line.starts_with("msgid ")) {
      if (entry_.hasId) {
        if (const Status done = Finish(); !done) return done;
      }
      // The mark stands above its msgid, so it must outlive the reset of the entry. If Finish has
      // just run, it is already false, so a mark counts for one entry only.
      const bool fuzzy = entry_.fuzzy;
      entry_ = Entry{};
      entry_.hasId = true;
      entry_.fuzzy = fuzzy;
      entry_.line = number;
      return Append(entry_.id, line.substr(6), number);
    }
    if (line.starts_with("msgstr ")) {
      if (!entry_.hasId || entry_.hasText) return Error(number, "msgstr without its msgid");
      entry_.hasText = true;
      return Append(entry_.text, line.substr(7), number);
    }
    if (line.starts_with("\"")) {
      if (!entry_.hasId) return Error(number, "a string outside an entry");
      // A continuation line belongs to the msgstr once that has been seen, and to the msgid
      // before.
      return Append(entry_.hasText ? entry_.text : entry_.id, line, number);
    }
    return Error(number, "not understood (plural forms and contexts are not used here): " +
                             std::string(line));
  }

  // Closes the open entry and does nothing when there is none, so repeated blank lines do no harm.
  // The entry is copied and reset first, so that every return leaves the reader ready for the next
  // one.
  Status Finish() {
    const Entry entry = entry_;
    entry_ = Entry{};
    if (!entry.hasId) return Status();
    if (!entry.hasText) return Error(entry.line, "msgid without msgstr");
    // Tested before the fuzzy mark, so a header marked fuzzy still has its charset checked.
    if (entry.id.empty()) return CheckHeader(entry);
    if (entry.fuzzy || entry.text.empty()) return Status();
    const auto id = Utf8ToCp437(entry.id);
    const auto text = Utf8ToCp437(entry.text);
    if (!id || !text) return Error(entry.line, "a character code page 437 does not have");
    // Only entries that are kept get here, so an id repeated in a fuzzy or untranslated entry is
    // no duplicate.
    if (!file_.messages.emplace(*id, *text).second)
      return Error(entry.line, "msgid given twice: " + entry.id);
    return Status();
  }

 private:
  Status Append(std::string& field, std::string_view quoted, int number) {
    const auto text = Unquote(Trimmed(quoted));
    if (!text) return Error(number, "not a quoted string: " + std::string(quoted));
    field += *text;
    return Status();
  }

  // Accepts a header that names no charset. The comparison starts 8 characters on, past
  // "charset=", and ignores case.
  Status CheckHeader(const Entry& header) {
    const std::string lower = [&] {
      std::string s = header.text;
      std::transform(s.begin(), s.end(), s.begin(),
                     [](unsigned char c) { return std::tolower(c); });
      return s;
    }();
    const auto charset = lower.find("charset=");
    if (charset != std::string::npos && lower.compare(charset + 8, 5, "utf-8") != 0)
      return Error(header.line, "the catalogue must be UTF-8 (charset=UTF-8)");
    return Status();
  }

  Status Error(int number, const std::string& what) const {
    return Status::Failed(path_ + ":" + std::to_string(number) + ": " + what);
  }

  std::string path_;
  // The caller's object, filled in place; it must outlive the reader.
  PoFile& file_;
  Entry entry_;  // the entry being read
};

Result<PoFile> ReadPo(const std::string& path) {
  PoFile file;
  file.language = std::filesystem::path(path).stem().string();
  // The whole stem must match, as in sv or pt_BR. EmitTable relies on this when it puts the name
  // between quotes unescaped.
  if (!std::regex_match(file.language, std::regex("[a-z]{2,3}(_[A-Z]{2})?")))
    return Result<PoFile>::Failed(path + ": the name is no language (ll or ll_CC)");
  if (file.language == "de")
    return Result<PoFile>::Failed(path + ": German needs no catalogue, its texts are the msgids");
  std::ifstream in(path, std::ios::binary);
  if (!in) return Result<PoFile>::Failed(path + ": cannot be read");
  PoReader reader(path, file);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    if (const Status read = reader.ReadLine(line, ++number); !read)
      return Result<PoFile>::Failed(read);
  }
  // The last entry may have no blank line after it and would be lost without this call.
  if (const Status done = reader.Finish(); !done) return Result<PoFile>::Failed(done);
  return file;
}

// A C++ string literal of CP437 bytes: printable ASCII as it is, every other byte in octal.
std::string Literal(std::string_view bytes) {
  std::string out = "std::string_view(\"";
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    // The question mark goes out in octal too, so that no two of them can start a trigraph.
    if (u >= 0x20 && u < 0x7F && c != '"' && c != '\\' && c != '?') {
      out += c;
    } else {
      // Always three digits, so a digit that follows in the text is not read as part of the
      // escape: byte 0x81 gives \201.
      const char octal[] = {'\\', static_cast<char>('0' + (u >> 6)),
                            static_cast<char>('0' + ((u >> 3) & 7)),
                            static_cast<char>('0' + (u & 7)), '\0'};
      out += octal;
    }
  }
  return out + "\", " + std::to_string(bytes.size()) + ")";
}

std::string EmitTable(const std::vector<PoFile>& files) {
  std::ostringstream out;
  out << "// Generated by potable from po/*.po at build time; edit the catalogues instead.\n"
         "#include \"language/MessageTable.hpp\"\n\n"
         "namespace filmview {\n\nnamespace {\n\n";
  for (std::size_t i = 0; i < files.size(); ++i) {
    out << "constexpr Message kMessages" << i << "[] = {\n";
    for (const auto& [id, text] : files[i].messages)
      out << "    {" << Literal(id) << ",\n     " << Literal(text) << "},\n";
    // C++ allows no array of length zero, so an empty catalogue gets one blank row; the count of 0
    // written below keeps it out of the span.
    if (files[i].messages.empty()) out << "    {std::string_view(), std::string_view()},\n";
    out << "};\n\n";
  }
  out << "constexpr Catalogue kCatalogues[] = {\n";
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::size_t count = files[i].messages.size();
    out << "    {\"" << files[i].language << "\", std::span<const Message>(kMessages" << i << ", "
        << count << ")},\n";
  }
  if (files.empty()) out << "    {std::string_view(), std::span<const Message>()},\n";
  out << "};\n\n}  // namespace\n\n"
      << "std::span<const Catalogue> Catalogues() {\n  return std::span<const "
         "Catalogue>(kCatalogues, "
      << files.size() << ");\n}\n\n}  // namespace filmview\n";
  return out.str();
}

}  // namespace

}  // namespace filmview

using namespace filmview;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: potable <output.cpp> [LANG.po...]\n";
    return 2;
  }
  std::vector<PoFile> files;
  for (int i = 2; i < argc; ++i) {
    Result<PoFile> file = ReadPo(argv[i]);
    if (!file) {
      std::cerr << "potable: " << file.message() << "\n";
      return 1;
    }
    files.push_back(std::move(*file));
  }
  // Makes the output independent of the order of the arguments. It must come before EmitTable,
  // which numbers the arrays by position.
  std::sort(files.begin(), files.end(),
            [](const PoFile& a, const PoFile& b) { return a.language < b.language; });
  if (const Status written = WriteFileSafely(argv[1], EmitTable(files)); !written) {
    std::cerr << "potable: " << written.message() << "\n";
    return 1;
  }
  return 0;
}
