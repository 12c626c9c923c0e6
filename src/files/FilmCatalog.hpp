// The film catalog: the film files the user picks from with the digit keys, each with the few
// header fields the catalog panel shows, and the page of entries the panel shows. Nothing here
// draws or prints: messages for the text console are handed back to the caller.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "files/FileSystem.hpp"  // DirectoryListings
#include "files/FilmFile.hpp"    // FilmHeader
#include "film/Film.hpp"
#include "film/PanelRect.hpp"  // CatalogPage
#include "numerics/ComplexMath.hpp"

namespace filmview {

inline constexpr int kMaxCatalogEntries = 100;
inline constexpr std::size_t kCatalogTitleLength = 30;  // characters of a title the panel shows
inline constexpr std::string_view kStartListName = "QUORVEL.INI";

/// One listed film file and the header fields the panel shows for its kind.
struct CatalogEntry {
  std::string fileName;           // as found, or directory + base name + ".osz" from the start list
  StateKind kind = Kind::None;    // as stored in the file's header
  Complex alpha{0, 0};            // read for kinds 1 and 2
  long double squeezeDegree = 0;  // read for kind 2
  long double squeezeAngle = 0;   // radians; read for kind 2
  std::string title;              // the first 30 characters of the title; read for kind 4
};

/// Lines for the text console, in code page 437, in the order they arose.
using CatalogMessages = std::vector<std::string>;

/// Bytes of a start list that are read: 100 names take 26 kB, and a list longer than this is
/// someone else's file (a disk image, say) that would keep start-up waiting.
inline constexpr std::size_t kStartListBytes = 2u << 20;

/// How reading a start list ended.
enum class StartListEnd {
  Text,     // at the end of the text, at Ctrl-Z, or when take wanted no more lines
  TooLong,  // after kStartListBytes bytes; the line being read then was not handed on
  Failed,   // the stream failed before the end of the text
};

/// Reads start-list text line by line (CR LF or LF; Ctrl-Z ends the text), each line cut to 255
/// characters, and hands each line to take until take returns false.
StartListEnd ReadStartListLines(std::istream& in,
                                const std::function<bool(const std::string&)>& take);

/// The lines of start-list text as ReadStartListLines splits them.
std::vector<std::string> ParseStartList(std::string_view text);

class FilmCatalog {
 public:
  FilmCatalog() = default;
  /// A catalog whose directories are read by read; each is read once per start list or search.
  explicit FilmCatalog(DirectoryReader read) : readDirectory_(std::move(read)) {}

  /// Sets the panel and its rows per page from page and fills the catalog from "QUORVEL.INI"
  /// when such a file exists (its name found ignoring case), otherwise from the "*.osz" files of
  /// the current directory.
  [[nodiscard]] CatalogMessages Init(const CatalogPage& page);

  /// Adds the films named line by line in the text file: directory and base name of each line
  /// with ".osz"; missing files are skipped silently, no more than 100 entries are kept.
  [[nodiscard]] CatalogMessages LoadStartList(std::string_view name);

  /// Empties the catalog, returns to the first page and lists the "*.osz" files of the current
  /// directory in the order of the search (by name, ignoring case), at most 100; a directory
  /// that cannot be listed is reported.
  [[nodiscard]] CatalogMessages ScanFilmFiles();

  /// Appends the film file's header fields when the file exists and begins like a film file;
  /// a directory, a file that is not a film file or one too short for its header is reported
  /// and not listed.
  [[nodiscard]] CatalogMessages AddFilmFile(std::string_view name);

  /// Returns the file name of the entry in the given row of the page, or the empty text when no
  /// entry is there; rows past the page address the entries after it.
  std::string EntryFileName(std::uint8_t row) const;

  /// Moves the page by whole pages up (−1) or down (+1), keeping the last page full; returns
  /// whether the page changed. Nothing moves when every entry fits on one page.
  bool ScrollPage(int direction);

  const CatalogEntry& entry(int i) const { return entries_[static_cast<std::size_t>(i)]; }
  int count() const { return count_; }
  int firstShown() const { return firstShown_; }
  int rowsPerPage() const { return rowsPerPage_; }
  PanelRect panelRect() const { return panelRect_; }

 private:
  CatalogMessages AddListedFiles(std::istream& in, std::string_view listName,
                                 DirectoryListings& listings);
  CatalogMessages ScanFilmFiles(DirectoryListings& listings);
  CatalogMessages AddFilmFile(std::string_view name, const std::string& diskPath);
  CatalogMessages AddEntry(std::string_view name, const Result<FilmHeader>& header);

  DirectoryReader readDirectory_ = ReadDirectoryNames;
  std::array<CatalogEntry, kMaxCatalogEntries> entries_{};  // slots 0..count − 1 are valid
  std::uint8_t rowsPerPage_ = 0;                            // entry rows the panel shows
  int firstShown_ = 0;                                      // entry in the panel's first row
  int count_ = 0;                                           // valid entries, 0..100
  PanelRect panelRect_{};                                   // where the panel is drawn
};

}  // namespace filmview
