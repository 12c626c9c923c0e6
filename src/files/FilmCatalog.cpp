#include "files/FilmCatalog.hpp"

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>

#include "files/FileSystem.hpp"
#include "files/FilmFile.hpp"     // ReadFilmHeader
#include "language/Language.hpp"  // Tr: the texts in the chosen language

namespace filmview {

namespace {

constexpr std::size_t kLineLength = 255;  // characters of a start-list line that are used
constexpr char kEndOfText = '\x1A';       // Ctrl-Z: some editors end a text file with it

// A start list that is not a regular file is not read at all: a named pipe would never end.
// One byte more than is used tells a list that goes on beyond it.
std::optional<std::istringstream> OpenStartList(const std::string& diskPath) {
  auto text = ReadFilePrefix(diskPath, kStartListBytes + 1);
  if (!text) return std::nullopt;
  return std::istringstream(std::move(*text));
}

std::string UnreadableMessage(std::string_view name) {
  return Tr("{0} nicht lesbar", {name});
}

void Append(CatalogMessages& messages, CatalogMessages more) {
  messages.insert(messages.end(), std::make_move_iterator(more.begin()),
                  std::make_move_iterator(more.end()));
}

}  // namespace

StartListEnd ReadStartListLines(std::istream& in,
                                const std::function<bool(const std::string&)>& take) {
  std::string line;
  bool open = false;  // characters of a line without its end have been read
  const auto finish = [&] {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kLineLength) line.resize(kLineLength);
    const bool more = take(line);
    line.clear();
    open = false;
    return more;
  };
  std::size_t read = 0;
  for (char c; in.get(c) && c != kEndOfText;) {
    if (++read > kStartListBytes) return StartListEnd::TooLong;
    if (c == '\n') {
      if (!finish()) return StartListEnd::Text;
      continue;
    }
    open = true;
    if (line.size() <= kLineLength) line += c;  // one more, for a CR before the end
  }
  if (in.bad()) return StartListEnd::Failed;
  if (open) finish();
  return StartListEnd::Text;
}

std::vector<std::string> ParseStartList(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::vector<std::string> lines;
  ReadStartListLines(in, [&](const std::string& line) {
    lines.push_back(line);
    return true;
  });
  return lines;
}

CatalogMessages FilmCatalog::Init(const CatalogPage& page) {
  rowsPerPage_ = page.rowsPerPage;
  panelRect_ = page.rect;
  count_ = 0;
  firstShown_ = 0;
  // The start list is looked for in the listing the search reads anyway.
  DirectoryListings listings(readDirectory_);
  const auto startList = ResolveExisting(kStartListName, listings);
  if (!startList) return ScanFilmFiles(listings);
  if (auto in = OpenStartList(*startList)) return AddListedFiles(*in, kStartListName, listings);
  // A start list that cannot be read (a directory of that name, say) lists what is here.
  CatalogMessages messages{UnreadableMessage(kStartListName)};
  Append(messages, ScanFilmFiles(listings));
  return messages;
}

CatalogMessages FilmCatalog::LoadStartList(std::string_view name) {
  DirectoryListings listings(readDirectory_);
  const auto disk = ResolveExisting(name, listings);
  auto in = disk ? OpenStartList(*disk) : std::nullopt;
  if (!in) return {UnreadableMessage(name)};
  return AddListedFiles(*in, name, listings);
}

// Lines are read only while the catalog has room, so a huge list is not read to its end. The
// directories are listed once for the whole list and each film is read where that listing
// found it, and a file that gave no entry is neither read nor reported again, however many
// lines name it.
CatalogMessages FilmCatalog::AddListedFiles(std::istream& in, std::string_view listName,
                                            DirectoryListings& listings) {
  CatalogMessages messages;
  std::set<std::string> noEntry;  // names, and the files they resolved to, that gave no entry
  const StartListEnd end = ReadStartListLines(in, [&](const std::string& line) {
    if (count_ >= kMaxCatalogEntries) return false;
    const PathParts parts = FSplit(line);
    const std::string name = parts.dir + parts.name + ".osz";
    if (noEntry.contains(name)) return true;
    // Only a file of the line's own name can be read, so "*" and "?" are not matched against
    // whole directories, which would cost milliseconds a line.
    const auto file = ResolveExisting(name, listings);
    if (!file || noEntry.contains(*file)) {
      noEntry.insert(name);
      return true;
    }
    const int before = count_;
    Append(messages, AddFilmFile(name, *file));
    if (count_ == before) noEntry.insert({name, *file});
    return count_ < kMaxCatalogEntries;
  });
  if (end == StartListEnd::Failed) messages.push_back(UnreadableMessage(listName));
  if (end == StartListEnd::TooLong)
    messages.push_back(Tr("{0} zu lang, Rest nicht gelesen", {listName}));
  return messages;
}

CatalogMessages FilmCatalog::ScanFilmFiles() {
  DirectoryListings listings(readDirectory_);
  return ScanFilmFiles(listings);
}

// Each file found is read where the listing found it: a name that is not spelled on disk as
// the system shows it (CJK, CP437 bytes) is not looked up again among thousands of others.
CatalogMessages FilmCatalog::ScanFilmFiles(DirectoryListings& listings) {
  firstShown_ = 0;
  count_ = 0;
  CatalogMessages messages;
  const auto found = FindFilesHere("*.osz", listings);
  if (!listings.Of("").read)
    messages.push_back(std::string(Tr("Verzeichnis nicht lesbar: keine Filme gefunden")));
  for (const auto& file : found) {
    if (count_ >= kMaxCatalogEntries) break;
    // A dangling link or a link loop names no file, like a missing one.
    if (!ExistsOnDisk(file.disk)) continue;
    Append(messages, AddFilmFile(file.shown, file.disk));
  }
  return messages;
}

CatalogMessages FilmCatalog::AddFilmFile(std::string_view name) {
  // A name with "*" or "?" counts only as the file of that very name: matching it against a
  // directory of long names would cost seconds and could not name the file to read.
  DirectoryListings listings(readDirectory_);
  const auto disk = ResolveExisting(name, listings);
  if (!disk) return {};
  return AddFilmFile(name, *disk);
}

// The start list and the search have found the file on disk already, in listings read once
// for all their files.
CatalogMessages FilmCatalog::AddFilmFile(std::string_view name, const std::string& diskPath) {
  if (count_ >= kMaxCatalogEntries) return {};
  return AddEntry(name, ReadFilmHeaderAt(diskPath, name));
}

CatalogMessages FilmCatalog::AddEntry(std::string_view name, const Result<FilmHeader>& header) {
  if (!header) return CatalogMessages{header.message()};

  CatalogEntry entry;
  entry.fileName = name;
  entry.kind = header->kind;
  if (CarriesAlpha(entry.kind)) entry.alpha = header->alpha;
  if (CarriesSqueeze(entry.kind)) {
    entry.squeezeAngle = header->squeezeAngle;
    entry.squeezeDegree = header->squeezeDegree;
  }
  if (CarriesTitle(entry.kind)) {
    entry.title = header->title.substr(0, kCatalogTitleLength);
  }
  entries_[static_cast<std::size_t>(count_)] = std::move(entry);
  ++count_;
  return {};
}

std::string FilmCatalog::EntryFileName(std::uint8_t row) const {
  const int i = row + firstShown_;
  return i < count_ ? entries_[static_cast<std::size_t>(i)].fileName : std::string();
}

bool FilmCatalog::ScrollPage(int direction) {
  if (count_ <= rowsPerPage_) return false;
  const int old = firstShown_;
  firstShown_ = std::clamp(firstShown_ + direction * rowsPerPage_, 0, count_ - rowsPerPage_);
  return firstShown_ != old;
}

}  // namespace filmview
