#include "files/FilmCatalog.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "files/FileSystem.hpp"
#include "files/FilmFile.hpp"  // ReadFilmHeader

namespace {

constexpr std::size_t kLineLength = 255;  // characters of a start-list line that are used
constexpr char kEndOfText = '\x1A';       // old editors ended text files with Ctrl-Z

// The lines of a text file, CR LF or LF, each cut to 255 characters (the rest of a longer line
// is skipped, so no line grows without bound); nullopt when the file cannot be read as a file.
std::optional<std::vector<std::string>> ReadTextLines(std::string_view name) {
  const auto disk = ResolveExisting(name);
  if (!disk || !IsRegularFile(*disk)) return std::nullopt;  // a named pipe would never end
  std::ifstream in(*disk, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::string> lines;
  std::string line;
  bool open = false;  // characters of a line without its end have been read
  for (char c; in.get(c) && c != kEndOfText;) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(std::move(line));
      line.clear();
      open = false;
      continue;
    }
    open = true;
    if (line.size() <= kLineLength) line += c;  // one more, for a CR before the end
  }
  if (in.bad()) return std::nullopt;
  if (open) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  for (std::string& l : lines) {
    if (l.size() > kLineLength) l.resize(kLineLength);
  }
  return lines;
}

std::string UnreadableMessage(std::string_view name) {
  return std::string(name) + " nicht lesbar";
}

void Append(CatalogMessages& messages, CatalogMessages more) {
  messages.insert(messages.end(), std::make_move_iterator(more.begin()),
                  std::make_move_iterator(more.end()));
}

}  // namespace

CatalogMessages FilmCatalog::Init(PanelRect rect) {
  rowsPerPage_ = static_cast<std::uint8_t>(static_cast<std::uint16_t>(rect.y2 - rect.y1) / 10);
  panelRect_ = rect;
  count_ = 0;
  firstShown_ = 0;
  if (!FileExists(kStartListName)) return ScanFilmFiles();
  if (const auto lines = ReadTextLines(kStartListName)) return AddListedFiles(*lines);
  // A start list that cannot be read (a directory of that name, say) lists what is here.
  CatalogMessages messages{UnreadableMessage(kStartListName)};
  Append(messages, ScanFilmFiles());
  return messages;
}

CatalogMessages FilmCatalog::LoadStartList(std::string_view name) {
  const auto lines = ReadTextLines(name);
  if (!lines) return {UnreadableMessage(name)};
  return AddListedFiles(*lines);
}

CatalogMessages FilmCatalog::AddListedFiles(const std::vector<std::string>& lines) {
  CatalogMessages messages;
  for (const std::string& line : lines) {
    if (count_ >= kMaxCatalogEntries) break;
    const PathParts parts = FSplit(line);
    Append(messages, AddFilmFile(parts.dir + parts.name + ".osz"));
  }
  return messages;
}

CatalogMessages FilmCatalog::ScanFilmFiles() {
  firstShown_ = 0;
  count_ = 0;
  CatalogMessages messages;
  for (const std::string& name : FindFiles("*.osz")) {
    if (count_ >= kMaxCatalogEntries) break;
    Append(messages, AddFilmFile(name));
  }
  return messages;
}

CatalogMessages FilmCatalog::AddFilmFile(std::string_view name) {
  if (count_ >= kMaxCatalogEntries || !FileExists(name)) return {};
  std::string message;
  const std::optional<FilmHeader> header = ReadFilmHeader(name, &message);
  if (!header) return message.empty() ? CatalogMessages{} : CatalogMessages{message};

  CatalogEntry entry;
  entry.fileName = name;
  entry.kind = header->kind;
  if (entry.kind == Kind::Coherent || entry.kind == Kind::Squeezed) entry.alpha = header->alpha;
  if (entry.kind == Kind::Squeezed) {
    entry.squeezeAngle = header->squeezeAngle;
    entry.squeezeDegree = header->squeezeDegree;
  }
  if (entry.kind == Kind::CoefficientFile) {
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
