// The file-system operations of the system: existence tests and directory searches that
// ignore case, so that a name typed or listed as "KOHAER.OSZ" finds kohaer.osz on the disk,
// and the split of a name into directory, base name and
// extension. Names given and returned are CP437 text, with "/" or "\" between directories;
// names on disk are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace filmview {

/// A name split into its directory (with its closing separator), base name and extension
/// (with its dot).
struct PathParts {
  std::string dir;   // "C:\FILME\" or "", separator kept
  std::string name;  // "kohaer"
  std::string ext;   // ".ber" or ""
};

/// Splits a name at its last "/" or "\" and at the last "." after it.
PathParts FSplit(std::string_view path);

/// Whether name matches pattern, ignoring case: "*" stands for any run of characters, "?" for
/// one, and "*.*" for every name.
bool MatchesPattern(std::string_view name, std::string_view pattern);

/// Returns the names of the entries of a directory on disk ("" is the current directory),
/// without "." and ".."; nullopt when it cannot be opened for listing.
std::optional<std::vector<std::string>> ReadDirectoryNames(const std::string& diskDir);

/// What reads a directory's names for DirectoryListings: ReadDirectoryNames, or a test's own.
using DirectoryReader =
    std::function<std::optional<std::vector<std::string>>(const std::string& diskDir)>;

/// The entries of directories, each read from the disk once and kept, for testing many names
/// in a row (the lines of a start list) while the directories do not change.
class DirectoryListings {
 public:
  explicit DirectoryListings(DirectoryReader read = ReadDirectoryNames) : read_(std::move(read)) {}

  /// One entry of a directory: its name on disk and as the system reads it.
  struct Entry {
    std::string disk;
    std::string shown;  // CP437
  };
  /// One directory's entries and, for each name folded to upper case, the entry it stands for.
  struct Listing {
    std::vector<Entry> entries;
    std::map<std::string, std::size_t> byFoldedName;  // folded shown name → its entry
    bool read = true;  // false: the directory could not be listed, so entries may be missing
  };

  /// Returns the listing of a directory on disk ("" is the current directory), read once.
  const Listing& Of(const std::string& diskDir);

  /// Returns the disk path that a directory named in CP437 was found at before, or finds it
  /// now with resolve and keeps what it found.
  template <typename Resolve>
  const std::optional<std::string>& Directory(const std::string& name, Resolve resolve) {
    const auto known = directories_.find(name);
    if (known != directories_.end()) return known->second;
    return directories_.emplace(name, resolve()).first->second;
  }

 private:
  DirectoryReader read_;
  std::map<std::string, Listing> listings_;  // disk directory → what it held when first read
  std::map<std::string, std::optional<std::string>> directories_;  // CP437 name → disk path
};

/// Whether a file or directory of this name exists, or any entry matches the pattern in its
/// last part; case is ignored. A name holding a NUL byte names nothing.
bool FileExists(std::string_view name);

/// Returns the names of the entries (files and directories) of the pattern's directory that
/// match its last part, without directory, sorted by name ignoring case.
std::vector<std::string> FindFiles(std::string_view pattern);

/// The entries of the current directory whose shown names match the pattern (no directory),
/// sorted by shown name ignoring case, taken from listings.
std::vector<DirectoryListings::Entry> FindFilesHere(std::string_view pattern,
                                                    DirectoryListings& listings);

/// Returns the path on disk of an existing file or directory whose name matches path ignoring
/// case in every part (an exact match first); nullopt when there is none.
std::optional<std::string> ResolveExisting(std::string_view path);

/// ResolveExisting with the directories looked in taken from listings.
std::optional<std::string> ResolveExisting(std::string_view path, DirectoryListings& listings);

/// Returns the path on disk to write a file of this name to: the existing entry when there is
/// one (case ignored), otherwise the name as given in its existing directory.
std::string PathForWrite(std::string_view path);

/// A file on disk as the system knows it, the same under every name and link that leads to it.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

/// Returns the identity of the existing file or directory name stands for (case ignored);
/// nullopt when there is none.
std::optional<FileIdentity> IdentifyFile(std::string_view name);

/// Returns the identity of the entry at a path on disk, used as it is; nullopt when none.
std::optional<FileIdentity> IdentifyDiskPath(const std::string& diskPath);

/// Whether a path on disk leads to an entry (after symbolic links): false for a dangling link.
bool ExistsOnDisk(const std::string& diskPath);

/// Whether a path on disk is a regular file (after symbolic links): not a directory, pipe or
/// device.
bool IsRegularFile(const std::string& diskPath);

/// Returns up to `limit` bytes from the start of a file on disk; nullopt when it cannot be
/// opened or read, or is not a regular file. A named pipe is never waited for.
std::optional<std::string> ReadFilePrefix(const std::string& diskPath, std::size_t limit);

}  // namespace filmview
