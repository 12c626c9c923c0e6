#include "files/FileSystem.hpp"

#include <dirent.h>    // opendir/readdir: the directory search
#include <fcntl.h>     // open flags
#include <sys/stat.h>  // stat: existence and kind of an entry
#include <unistd.h>    // read, close

#include <algorithm>
#include <cerrno>

#include "text/Case.hpp"      // FoldCase: names match ignoring case
#include "text/CodePage.hpp"  // names on disk are UTF-8

namespace filmview {

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return FoldCase(static_cast<unsigned char>(x)) ==
                  FoldCase(static_cast<unsigned char>(y));
         });
}

// Order of names: ignoring case first, then byte by byte, so that every directory has one order.
bool NameBefore(std::string_view a, std::string_view b) {
  const auto foldedLess = [](char x, char y) {
    return FoldCase(static_cast<unsigned char>(x)) < FoldCase(static_cast<unsigned char>(y));
  };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), foldedLess)) return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), foldedLess))
    return false;
  return a < b;
}

// How a name on disk reads in the system: UTF-8 converted, anything else taken byte for byte.
std::string SystemName(const std::string& diskName) {
  return Utf8ToCp437(diskName).value_or(diskName);
}

std::string DiskName(std::string_view systemName) {
  return Cp437ToUtf8(systemName);
}

bool Exists(const std::string& diskPath) {
  struct stat info {};
  return ::stat(diskPath.c_str(), &info) == 0;
}

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + '/' + name;
}

std::vector<std::string> ListDirectory(const std::string& diskDir) {
  return ReadDirectoryNames(diskDir).value_or(std::vector<std::string>{});
}

std::string WithSlashes(std::string_view path) {
  std::string p(path);
  std::replace(p.begin(), p.end(), '\\', '/');
  return p;
}

std::string Folded(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = static_cast<char>(FoldCase(static_cast<unsigned char>(c)));
  return folded;
}

// The disk name that reads as wanted when one of that exact spelling exists: its UTF-8 form,
// or, for a name that UTF-8 cannot have made (CJK read byte for byte, CP437 bytes from an old
// disk), its own bytes. Names as listed are found so without reading the directory again.
std::optional<std::string> ExactEntry(const std::string& diskDir, std::string_view wanted) {
  std::string disk = DiskName(wanted);
  if (Exists(Join(diskDir, disk))) return disk;
  if (Utf8ToCp437(wanted)) return std::nullopt;
  disk = std::string(wanted);
  if (Exists(Join(diskDir, disk))) return disk;
  return std::nullopt;
}

// The disk name of the entry in diskDir that stands for the system name wanted.
std::optional<std::string> FindEntry(const std::string& diskDir, std::string_view wanted,
                                     DirectoryListings* listings) {
  if (auto exact = ExactEntry(diskDir, wanted)) return exact;
  if (listings != nullptr) {
    const DirectoryListings::Listing& listing = listings->Of(diskDir);
    const auto found = listing.byFoldedName.find(Folded(wanted));
    if (found == listing.byFoldedName.end()) return std::nullopt;
    return listing.entries[found->second].disk;
  }
  std::optional<std::string> best;
  for (const auto& name : ListDirectory(diskDir)) {
    const std::string shown = SystemName(name);
    if (SameIgnoringCase(shown, wanted) && (!best || NameBefore(shown, SystemName(*best)))) {
      best = name;
    }
  }
  return best;
}

bool HasWildcard(std::string_view name) {
  return name.find_first_of("*?") != name.npos;
}

std::optional<std::string> Resolve(std::string_view path, DirectoryListings* listings);

// The lines of a start list mostly share their directories, and a directory of symbolic links
// to itself ("l/l/l/…") costs the system hundreds of lookups a line: each directory is walked
// once for all lines. Nothing when the last part is not a plain name below some directory.
std::optional<std::optional<std::string>> InKnownDirectory(const std::string& p,
                                                           DirectoryListings& listings) {
  const auto slash = p.find_last_of('/');
  if (slash == p.npos || slash == 0 || slash + 1 == p.size()) return std::nullopt;
  const std::string last = p.substr(slash + 1);
  if (last == "." || last == "..") return std::nullopt;
  const std::string dir = p.substr(0, slash);
  const auto& diskDir = listings.Directory(dir, [&] { return Resolve(dir, &listings); });
  if (!diskDir) return std::optional<std::string>();
  const auto entry = FindEntry(*diskDir, last, &listings);
  if (!entry) return std::optional<std::string>();
  const std::string found = Join(*diskDir, *entry);
  return Exists(found) ? std::optional<std::string>(found) : std::nullopt;
}

std::optional<std::string> Resolve(std::string_view path, DirectoryListings* listings) {
  const std::string p = WithSlashes(path);
  // The system calls would read a name only up to a NUL byte, which no file name holds.
  if (p.empty() || p.find('\0') != p.npos) return std::nullopt;
  if (listings != nullptr) {
    if (auto found = InKnownDirectory(p, *listings)) return *found;
  }
  std::string current = p.front() == '/' ? "/" : "";
  std::size_t start = 0;
  while (start <= p.size()) {
    auto end = p.find('/', start);
    if (end == p.npos) end = p.size();
    const std::string part = p.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    if (part == "." || part == "..") {
      current = Join(current, part);
      continue;
    }
    const auto entry = FindEntry(current, part, listings);
    if (!entry) return std::nullopt;
    current = Join(current, *entry);
  }
  if (current.empty() || !Exists(current)) return std::nullopt;
  return current;
}

}  // namespace

std::optional<std::vector<std::string>> ReadDirectoryNames(const std::string& diskDir) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(diskDir.empty() ? "." : diskDir.c_str());
  if (dir == nullptr) return std::nullopt;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

PathParts FSplit(std::string_view path) {
  PathParts parts;
  const auto slash = path.find_last_of("/\\");
  const std::size_t nameStart = slash == path.npos ? 0 : slash + 1;
  parts.dir = std::string(path.substr(0, nameStart));
  const std::string_view rest = path.substr(nameStart);
  const auto dot = rest.find_last_of('.');
  parts.name = std::string(rest.substr(0, dot));
  if (dot != rest.npos) parts.ext = std::string(rest.substr(dot));
  return parts;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  if (pattern == "*.*") return true;
  std::size_t n = 0, p = 0, starP = pattern.npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || FoldCase(static_cast<unsigned char>(pattern[p])) ==
                                         FoldCase(static_cast<unsigned char>(name[n])))) {
      ++p;
      ++n;
    } else if (starP != pattern.npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::string PathForWrite(std::string_view path) {
  if (auto existing = ResolveExisting(path)) return *existing;
  const PathParts parts = FSplit(path);
  const std::string name = DiskName(parts.name + parts.ext);
  if (parts.dir.empty()) return name;
  const auto dir = ResolveExisting(parts.dir);
  return Join(dir ? *dir : DiskName(WithSlashes(parts.dir)), name);
}

bool FileExists(std::string_view name) {
  const PathParts parts = FSplit(name);
  const std::string last = parts.name + parts.ext;
  if (!HasWildcard(last)) return ResolveExisting(name).has_value();
  return !FindFiles(name).empty();
}

std::optional<std::string> ResolveExisting(std::string_view path) {
  return Resolve(path, nullptr);
}

std::optional<std::string> ResolveExisting(std::string_view path, DirectoryListings& listings) {
  return Resolve(path, &listings);
}

const DirectoryListings::Listing& DirectoryListings::Of(const std::string& diskDir) {
  const auto [at, added] = listings_.try_emplace(diskDir);
  Listing& listing = at->second;
  if (!added) return listing;
  auto names = read_(diskDir);
  listing.read = names.has_value();
  for (auto& name : names.value_or(std::vector<std::string>{})) {
    std::string shown = SystemName(name);
    const auto [best, first] =
        listing.byFoldedName.try_emplace(Folded(shown), listing.entries.size());
    if (!first && NameBefore(shown, listing.entries[best->second].shown)) {
      best->second = listing.entries.size();
    }
    listing.entries.push_back({std::move(name), std::move(shown)});
  }
  return listing;
}

std::vector<std::string> FindFiles(std::string_view pattern) {
  const PathParts parts = FSplit(pattern);
  const std::string last = parts.name + parts.ext;
  std::string diskDir;
  if (!parts.dir.empty()) {
    const auto dir = Resolve(parts.dir, nullptr);
    if (!dir) return {};
    diskDir = *dir;
  }
  std::vector<std::string> found;
  if (pattern.find('\0') != pattern.npos) return found;
  for (const auto& name : ListDirectory(diskDir)) {
    std::string shown = SystemName(name);
    if (MatchesPattern(shown, last)) found.push_back(std::move(shown));
  }
  std::sort(found.begin(), found.end(), NameBefore);
  return found;
}

std::vector<DirectoryListings::Entry> FindFilesHere(std::string_view pattern,
                                                    DirectoryListings& listings) {
  std::vector<DirectoryListings::Entry> found;
  for (const auto& entry : listings.Of("").entries) {
    if (MatchesPattern(entry.shown, pattern)) found.push_back(entry);
  }
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return NameBefore(a.shown, b.shown); });
  return found;
}

std::optional<FileIdentity> IdentifyFile(std::string_view name) {
  const auto disk = ResolveExisting(name);
  if (!disk) return std::nullopt;
  return IdentifyDiskPath(*disk);
}

std::optional<FileIdentity> IdentifyDiskPath(const std::string& diskPath) {
  struct stat info {};
  if (::stat(diskPath.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino)};
}

bool ExistsOnDisk(const std::string& diskPath) {
  return Exists(diskPath);
}

bool IsRegularFile(const std::string& diskPath) {
  struct stat info {};
  return ::stat(diskPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::string> ReadFilePrefix(const std::string& diskPath, std::size_t limit) {
  // Without O_NONBLOCK, opening a named pipe waits for a writer; what it is is looked at after.
  const int fd = ::open(diskPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::string> content;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    content.emplace();
    char buffer[65536];
    while (content && content->size() < limit) {
      const std::size_t wanted = std::min(sizeof buffer, limit - content->size());
      const ssize_t got = ::read(fd, buffer, wanted);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) content.reset();
      if (got <= 0) break;
      content->append(buffer, static_cast<std::size_t>(got));
    }
  }
  ::close(fd);
  return content;
}

}  // namespace filmview
