#include "files/FilmCatalog.hpp"

#include <fcntl.h>  // open, to see that a locked file is locked
#include <gtest/gtest.h>
#include <sys/stat.h>  // mkfifo

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "TestFiles.hpp"  // ScratchDirectory, FilmHeaderBytes, WithoutWaitingOnPipe
#include "Unprivileged.hpp"
#include "display/PanelLayout.hpp"  // the areas of the film and the catalog
#include "files/Extended80.hpp"
#include "files/FilmFile.hpp"  // ReadFilmHeader

namespace filmview {

namespace {

namespace fs = std::filesystem;

const std::string kNotFilm = " keine Harmonischer Oszillator Film Datei";

void WriteFile(const fs::path& path, const std::string& bytes) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Numbered(const char* stem, int i) {
  const std::string digits = std::to_string(i);
  return stem + std::string(3 - digits.size(), '0') + digits + ".osz";
}

// Each test runs in a fresh empty current directory.
class Catalog : public ::testing::Test {
 protected:
  void NumberStateFilms(int n) {
    for (int i = 0; i < n; ++i) WriteFile(Numbered("f", i), FilmHeaderBytes(Kind::NumberStates));
  }
  static std::vector<std::string> Names(const FilmCatalog& catalog) {
    std::vector<std::string> names;
    for (int i = 0; i < catalog.count(); ++i) names.push_back(catalog.entry(i).fileName);
    return names;
  }

  ScratchDirectory scratch_{"catalog"};
  FilmCatalog catalog_;
};

TEST_F(Catalog, StartListNames_KeepDirTakeOsz) {
  WriteFile("a.osz", FilmHeaderBytes(Kind::Coherent, {1, 1}));
  WriteFile("B.OSZ", FilmHeaderBytes(Kind::NumberStates));
  WriteFile("sub/d.osz", FilmHeaderBytes(Kind::Squeezed));
  WriteFile("x.osz", "Xylophon");
  WriteFile("QUORVEL.INI", "a\r\nb.ber\r\nsub/d.txt\r\nmissing\r\nx\r\n\r\nsub\\d\r\n");
  const CatalogMessages messages = catalog_.Init(kCatalogPage);
  EXPECT_EQ(Names(catalog_),
            (std::vector<std::string>{"a.osz", "b.osz", "sub/d.osz", "sub\\d.osz"}));
  EXPECT_EQ(messages, (CatalogMessages{"x.osz" + kNotFilm}));
  EXPECT_EQ(catalog_.rowsPerPage(), 6);
}

TEST_F(Catalog, StartList_AnyCaseItsOrder) {
  WriteFile("A.osz", FilmHeaderBytes(Kind::NumberStates));
  WriteFile("c.osz", FilmHeaderBytes(Kind::NumberStates));
  WriteFile("e.osz", FilmHeaderBytes(Kind::NumberStates));  // not listed: the list decides
  WriteFile("quorvel.ini",
            "c\na\n\x1A"
            "e\n");  // Ctrl-Z ends the text
  EXPECT_TRUE(catalog_.Init(kCatalogPage).empty());
  EXPECT_EQ(Names(catalog_), (std::vector<std::string>{"c.osz", "a.osz"}));
}

TEST_F(Catalog, NoStartList_SearchSortedByName) {
  for (const char* name : {"b.osz", "A.OSZ", "c.Osz", "notes.txt", "dosz"}) {
    WriteFile(name, FilmHeaderBytes(Kind::NumberStates));
  }
  EXPECT_TRUE(catalog_.Init(kCatalogPage).empty());
  EXPECT_EQ(Names(catalog_), (std::vector<std::string>{"A.OSZ", "b.osz", "c.Osz"}));
}

TEST_F(Catalog, NoFilm_ReportedNotListed) {
  const std::string full = FilmHeaderBytes(Kind::Squeezed, {1, 2}, 0.5L, 0.25L);
  struct Case {
    const char* name;
    std::string bytes;  // empty name of a directory
    bool directory;
  };
  const std::vector<Case> cases = {
      {"a1.osz", "Pascal", false},            // first byte not "H"
      {"a2.osz", "", false},                  // empty
      {"a3.osz", "H", false},                 // shorter than the counts
      {"a4.osz", full.substr(0, 34), false},  // the kind byte missing
      {"a5.osz", full.substr(0, 60), false},  // ends inside α
      {"a6.osz", full.substr(0, 70), false},  // ends inside the degree
      {"a7.osz", FilmHeaderBytes(Kind::CoefficientFile, {}, 0, 0, "T").substr(0, 200), false},
      {"a8.osz", "", true},  // a directory named like a film
  };
  for (const Case& c : cases) {
    if (c.directory) {
      fs::create_directory(c.name);
    } else {
      WriteFile(c.name, c.bytes);
    }
  }
  WriteFile("z.osz", full);
  const CatalogMessages messages = catalog_.Init(kCatalogPage);
  EXPECT_EQ(Names(catalog_), (std::vector<std::string>{"z.osz"}));
  ASSERT_EQ(messages.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string name = cases[i].name;
    EXPECT_EQ(messages[i].rfind(name + " ", 0), 0u) << messages[i];
    EXPECT_NE(messages[i].find("Harmonischer Oszillator Film Datei"), std::string::npos)
        << messages[i];
  }
  EXPECT_EQ(messages[0], "a1.osz" + kNotFilm);
  EXPECT_EQ(messages[7], "a8.osz" + kNotFilm);
}

TEST_F(Catalog, EveryKind_HeaderFieldsRead) {
  const std::string longTitle = "Superposition zweier Zust\x84nde, n=0 und 5";
  ASSERT_EQ(longTitle.size(), 40u);
  WriteFile("k1.osz", FilmHeaderBytes(Kind::Coherent, {-2, -0.3L}));
  WriteFile("k2.osz", FilmHeaderBytes(Kind::Squeezed, {3, 0}, kPi / 2, -0.5L));
  WriteFile("k3.osz", FilmHeaderBytes(Kind::NumberStates));
  WriteFile("k4.osz", FilmHeaderBytes(Kind::CoefficientFile, {}, 0, 0, longTitle));
  std::string odd = "Hallo";  // starts like a film file: listed with what its bytes give
  odd.resize(34, ' ');
  odd += static_cast<char>(9);
  WriteFile("k5.osz", odd);
  EXPECT_TRUE(catalog_.Init(kCatalogPage).empty());
  ASSERT_EQ(catalog_.count(), 5);
  EXPECT_EQ(catalog_.entry(0).kind, Kind::Coherent);
  EXPECT_EQ(catalog_.entry(0).alpha.re, -2);
  EXPECT_EQ(catalog_.entry(0).alpha.im, -0.3L);
  EXPECT_EQ(catalog_.entry(1).alpha.re, 3);
  EXPECT_EQ(catalog_.entry(1).squeezeAngle, kPi / 2);
  EXPECT_EQ(catalog_.entry(1).squeezeDegree, -0.5L);
  EXPECT_EQ(catalog_.entry(2).kind, Kind::NumberStates);
  EXPECT_EQ(catalog_.entry(3).title, longTitle.substr(0, 30));
  EXPECT_EQ(catalog_.entry(4).kind, 9);
}

TEST_F(Catalog, Scroll_WholePagesLastFull) {
  NumberStateFilms(20);
  ASSERT_TRUE(catalog_.Init(kCatalogPage).empty());
  struct Step {
    int direction;
    int firstShown;
    bool changed;
  };
  for (const Step& s :
       {Step{+1, 6, true}, Step{+1, 12, true}, Step{+1, 14, true}, Step{+1, 14, false},
        Step{-1, 8, true}, Step{-1, 2, true}, Step{-1, 0, true}, Step{-1, 0, false}}) {
    EXPECT_EQ(catalog_.ScrollPage(s.direction), s.changed) << s.firstShown;
    EXPECT_EQ(catalog_.firstShown(), s.firstShown);
  }
}

TEST_F(Catalog, NewScan_StartsOnFirstPage) {
  NumberStateFilms(20);
  ASSERT_TRUE(catalog_.Init(kCatalogPage).empty());
  EXPECT_TRUE(catalog_.ScrollPage(+1));
  EXPECT_TRUE(catalog_.ScanFilmFiles().empty());
  EXPECT_EQ(catalog_.firstShown(), 0) << "a new list starts on its first page";
}

TEST_F(Catalog, OnePage_NeverScrolls) {
  for (int n : {0, 1, 6}) {
    NumberStateFilms(n);
    ASSERT_TRUE(catalog_.Init(kCatalogPage).empty());
    EXPECT_EQ(catalog_.count(), n);
    EXPECT_FALSE(catalog_.ScrollPage(+1));
    EXPECT_FALSE(catalog_.ScrollPage(-1));
    EXPECT_EQ(catalog_.firstShown(), 0);
  }
  NumberStateFilms(7);
  ASSERT_TRUE(catalog_.Init(kCatalogPage).empty());
  EXPECT_TRUE(catalog_.ScrollPage(+1));
  EXPECT_EQ(catalog_.firstShown(), 1);
}

TEST_F(Catalog, EntryFileName_RowsBeyondPage) {
  NumberStateFilms(20);
  ASSERT_TRUE(catalog_.Init(kCatalogPage).empty());
  struct Case {
    int row;
    std::string name;
  };
  for (const Case& c :
       {Case{0, "f000.osz"}, Case{8, "f008.osz"}, Case{9, "f009.osz"}, Case{255, ""}}) {
    EXPECT_EQ(catalog_.EntryFileName(static_cast<std::uint8_t>(c.row)), c.name) << c.row;
  }
  catalog_.ScrollPage(+1);
  catalog_.ScrollPage(+1);
  catalog_.ScrollPage(+1);  // entries 14..19 shown
  EXPECT_EQ(catalog_.EntryFileName(5), "f019.osz");
  EXPECT_EQ(catalog_.EntryFileName(6), "");

  for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
  NumberStateFilms(5);
  ASSERT_TRUE(catalog_.ScanFilmFiles().empty());
  EXPECT_EQ(catalog_.EntryFileName(4), "f004.osz");
  EXPECT_EQ(catalog_.EntryFileName(8), "");
}

TEST_F(Catalog, Over100Films_First100Listed) {
  NumberStateFilms(105);
  ASSERT_TRUE(catalog_.Init(kCatalogPage).empty());
  EXPECT_EQ(catalog_.count(), 100);
  EXPECT_EQ(catalog_.entry(99).fileName, "f099.osz");
  EXPECT_TRUE(catalog_.AddFilmFile("f100.osz").empty());
  EXPECT_EQ(catalog_.count(), 100);

  std::string list;
  for (int i = 104; i >= 0; --i) list += Numbered("f", i) + "\r\n";
  WriteFile("QUORVEL.INI", list);
  FilmCatalog listed;
  ASSERT_TRUE(listed.Init(kCatalogPage).empty());
  EXPECT_EQ(listed.count(), 100);
  EXPECT_EQ(listed.entry(0).fileName, "f104.osz");
  EXPECT_EQ(listed.entry(99).fileName, "f005.osz");
}

TEST_F(Catalog, LongListLine_NextLineRead) {
  WriteFile("b.osz", FilmHeaderBytes(Kind::NumberStates));
  WriteFile("QUORVEL.INI", std::string(70000, 'a') + "\r\nb\r\n");
  EXPECT_TRUE(catalog_.Init(kCatalogPage).empty());
  EXPECT_EQ(Names(catalog_), (std::vector<std::string>{"b.osz"}));
}

TEST_F(Catalog, UnreadableStartList_Search) {
  fs::create_directory("QUORVEL.INI");
  WriteFile("s.osz", FilmHeaderBytes(Kind::NumberStates));
  const CatalogMessages messages = catalog_.Init(kCatalogPage);
  EXPECT_EQ(Names(catalog_), (std::vector<std::string>{"s.osz"}));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("QUORVEL.INI ", 0), 0u);
}

TEST_F(Catalog, NamedPipe_NotWaitedForNorListed) {
  WriteFile("s.osz", FilmHeaderBytes(Kind::NumberStates));
  ASSERT_EQ(::mkfifo("pipe.osz", 0600), 0);
  CatalogMessages messages =
      WithoutWaitingOnPipe("pipe.osz", [this] { return catalog_.Init(kCatalogPage); });
  EXPECT_EQ(Names(catalog_), (std::vector<std::string>{"s.osz"}));
  EXPECT_EQ(messages, (CatalogMessages{"pipe.osz" + kNotFilm}));

  fs::remove("pipe.osz");
  ASSERT_EQ(::mkfifo("QUORVEL.INI", 0600), 0);
  messages = WithoutWaitingOnPipe("QUORVEL.INI", [this] { return catalog_.Init(kCatalogPage); });
  EXPECT_EQ(Names(catalog_), (std::vector<std::string>{"s.osz"})) << "the search instead";
  EXPECT_EQ(messages, (CatalogMessages{"QUORVEL.INI nicht lesbar"}));
}

TEST_F(Catalog, BadHalfWidth_StillListed) {
  // Only loading the film refuses it; the catalog reads no further than the kind block.
  for (const long double xmax : {0.0L, -1.0L, std::numeric_limits<long double>::quiet_NaN()}) {
    const Extended80Bytes raw = EncodeExtended(xmax);
    WriteFile("w.osz", FilmHeaderBytes(Kind::Coherent, {1, 1}) +
                           std::string(reinterpret_cast<const char*>(raw.data()), raw.size()));
    EXPECT_TRUE(catalog_.Init(kCatalogPage).empty());
    EXPECT_EQ(Names(catalog_), (std::vector<std::string>{"w.osz"}));
  }
}

TEST_F(Catalog, PanelHeight_GivesRowsPerPage) {
  struct Case {
    PanelRect rect;
    int rows;
  };
  for (const Case& c : {Case{kCatalogRect, 6}, Case{{0, 0, 10, 9}, 0}, Case{{0, 0, 10, 10}, 1},
                        Case{{0, 100, 10, 349}, 24}}) {
    FilmCatalog catalog;
    EXPECT_TRUE(catalog.Init({c.rect, CatalogRowsPerPage(c.rect)}).empty());
    EXPECT_EQ(catalog.rowsPerPage(), c.rows);
    EXPECT_EQ(catalog.panelRect().y2, c.rect.y2);
  }
}

// What a catalog lists and reports, as one line of text, to compare or to pass out of a child.
std::string Described(const FilmCatalog& catalog, const CatalogMessages& messages) {
  std::string text;
  for (int i = 0; i < catalog.count(); ++i) text += catalog.entry(i).fileName + ";";
  text += "|";
  // A catalog that reports a file over and over would otherwise fill the screen here.
  for (std::size_t i = 0; i < messages.size() && i < 3; ++i) text += messages[i] + ";";
  if (messages.size() > 3) text += "and " + std::to_string(messages.size() - 3) + " more";
  return text;
}

// What a catalog started with this start list lists and reports.
std::string ListedFromStartList(const std::string& text, std::uintmax_t sparseSize = 0) {
  WriteFile("QUORVEL.INI", text);
  if (sparseSize != 0) fs::resize_file("QUORVEL.INI", sparseSize);
  FilmCatalog catalog;
  const CatalogMessages messages = catalog.Init(kCatalogPage);
  return Described(catalog, messages);
}

TEST_F(Catalog, Locked_ReportedLinksSkipped) {
  fs::permissions(scratch_.Path(), fs::perms(0755));  // the unprivileged child looks in here
  WriteFile("good.osz", FilmHeaderBytes(Kind::NumberStates));
  WriteFile("locked.osz", FilmHeaderBytes(Kind::NumberStates));
  fs::permissions("locked.osz", fs::perms::none);
  fs::create_symlink("gone", "dangling.osz");
  fs::create_symlink("loop.osz", "loop.osz");
  const std::string good = "good.osz;|";
  const std::string locked = "locked.osz nicht lesbar;";
  struct Case {
    const char* startList;  // nullptr: none, the search lists the films
    bool listLocked;        // the start list itself may not be read
    std::string expected;
  };
  const Case cases[] = {
      {nullptr, false, good + locked},
      {"locked\r\ndangling\r\nloop\r\ngood\r\n", false, good + locked},
      {"good\r\n", true, good.substr(0, good.size() - 1) + "|QUORVEL.INI nicht lesbar;" + locked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startList ? c.startList : "search");
    fs::remove("QUORVEL.INI");
    if (c.startList) WriteFile("QUORVEL.INI", c.startList);
    if (c.listLocked) fs::permissions("QUORVEL.INI", fs::perms::none);
    const auto seen = RunUnprivileged([] {
      if (const int fd = ::open("locked.osz", O_RDONLY); fd >= 0) return std::string("readable");
      FilmCatalog catalog;
      const CatalogMessages messages = catalog.Init(kCatalogPage);
      return Described(catalog, messages);
    });
    ASSERT_TRUE(seen.has_value()) << "the child could not run unprivileged";
    EXPECT_EQ(*seen, c.expected);
  }
}

// 255 bytes, the most a name takes.
const std::string kLongestName = std::string(251, 'n') + ".osz";

// Films named with the longest length and with any bytes, as on disk and as the catalog shows
// them in CP437.
const struct {
  std::string disk;
  std::string shown;
} kOddlyNamed[] = {
    {kLongestName, kLongestName},
    {"\x84rger.osz", "\x84rger.osz"},  // CP437 bytes from an old disk: not UTF-8
    {"\xff\xfe.osz", "\xff\xfe.osz"},  // no text at all
    {"\xC3\x9C"
     "bung.osz",
     "\x9A"
     "bung.osz"},                              // UTF-8 Übung: CP437 0x9A
    {"\xE6\x97\xA5.osz", "\xE6\x97\xA5.osz"},  // UTF-8 without a CP437 character
};

// Writes the oddly named films and a film named b without an extension.
void WriteOddlyNamedFilms() {
  for (const auto& f : kOddlyNamed) WriteFile(f.disk, FilmHeaderBytes(Kind::Coherent, {2, 0}));
  WriteFile("b", FilmHeaderBytes(Kind::NumberStates));
}

TEST_F(Catalog, AnyNameBytes_ListedAndRead) {
  WriteOddlyNamedFilms();
  ASSERT_TRUE(catalog_.Init(kCatalogPage).empty());
  ASSERT_EQ(catalog_.count(), 5);
  for (const auto& f : kOddlyNamed) {
    const auto names = Names(catalog_);
    EXPECT_NE(std::find(names.begin(), names.end(), f.shown), names.end()) << f.shown;
    const auto header = ReadFilmHeader(f.shown);
    ASSERT_TRUE(header.ok()) << f.shown;
    EXPECT_EQ(header->alpha.re, 2);
  }
}

TEST_F(Catalog, NamesAlikeIgnoringCase_EachReadItself) {
  // UTF-8 "FILMä" shows as CP437 "FILM\x84", which differs from the old disk's "Film\x84"
  // only in case: each entry holds the header of the very file the search found.
  WriteFile("FILM\xC3\xA4.osz", FilmHeaderBytes(Kind::Coherent, {2, 0}));
  WriteFile("Film\x84.osz", FilmHeaderBytes(Kind::NumberStates));
  ASSERT_TRUE(catalog_.Init(kCatalogPage).empty());
  ASSERT_EQ(catalog_.count(), 2);
  EXPECT_EQ(catalog_.entry(0).fileName, "FILM\x84.osz");
  EXPECT_EQ(catalog_.entry(0).kind, Kind::Coherent);
  EXPECT_EQ(catalog_.entry(1).fileName, "Film\x84.osz");
  EXPECT_EQ(catalog_.entry(1).kind, Kind::NumberStates);
}

TEST_F(Catalog, StartListLines_NameAnyBytes) {
  WriteOddlyNamedFilms();
  const std::string& longest = kLongestName;
  const std::string lines[] = {
      longest,                         // the whole line names the file
      longest + std::string(45, 'x'),  // cut to 255 characters: the same file
      std::string(252, 'n'),           // with ".osz" one byte more than a name may have
      "\x84rger",                      // found as the search shows it
      "\x9A"
      "bung.ber",                 // its CP437 name
      std::string("b\0.txt", 6),  // no name holds a NUL: not the file b
  };
  std::string list;
  for (const auto& line : lines) list += line + "\r\n";
  WriteFile("QUORVEL.INI", list);
  FilmCatalog listed;
  EXPECT_TRUE(listed.Init(kCatalogPage).empty());
  EXPECT_EQ(Names(listed), (std::vector<std::string>{longest, longest, "\x84rger.osz",
                                                     "\x9A"
                                                     "bung.osz"}));
}

TEST_F(Catalog, MegabyteStartList_EachFileOnce) {
  WriteFile("good.osz", FilmHeaderBytes(Kind::NumberStates));
  WriteFile("kaputt.osz", "kein Film");
  NumberStateFilms(120);  // a full directory, looked through for every name not found at once
  std::mt19937 random(7);
  std::string garbage;
  while (garbage.size() < 1000000) {
    const char c = static_cast<char>(random());
    if (c != '\x1A') garbage += c;  // Ctrl-Z would end the text before the last line
  }
  std::string distinct, kaputt;
  for (int i = 0; distinct.size() < 1000000; ++i) distinct += "x" + std::to_string(i) + "\n";
  for (int i = 0; kaputt.size() < 1000000; ++i) kaputt += i % 2 ? "kaputt\n" : "KAPUTT.ber\r\n";
  std::string longLines;
  for (int i = 0; i < 200; ++i)
    longLines += std::string(5000, static_cast<char>('a' + i % 26)) + "\n";
  const std::string notFilm = "KAPUTT.osz" + kNotFilm + ";";  // as first named
  const struct {
    const char* what;
    std::string text;
    std::string expected;
  } cases[] = {
      {"random bytes", garbage + "\r\ngood\r\n", "good.osz;|"},
      {"only newlines", std::string(1000000, '\n') + "good\n", "good.osz;|"},
      {"only empty CR LF lines", std::string(1000000, '\r') + "\ngood\n", "good.osz;|"},
      {"names of no file", distinct + "good", "good.osz;|"},
      {"lines of thousands of characters", longLines + "good", "good.osz;|"},
      {"one file that is no film, named again and again", kaputt + "good", "good.osz;|" + notFilm},
      {"a film named twice", "good\nGOOD.ber\n", "good.osz;GOOD.osz;|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ListedFromStartList(c.text), c.expected);
  }
}

}  // namespace

namespace {

TEST_F(Catalog, StartList_ReadUpToLimit) {
  // A start list that is a link to a disk image or a huge file of zeros kept start-up reading
  // for minutes; only the first kStartListBytes are read, and the line cut there is dropped.
  WriteFile("good.osz", FilmHeaderBytes(Kind::NumberStates));
  WriteFile("late.osz", FilmHeaderBytes(Kind::NumberStates));
  const std::string cut = "QUORVEL.INI zu lang, Rest nicht gelesen;";
  const std::string filler(kStartListBytes - 10, '\n');  // "good\r\n" and 4 more bytes fit
  const struct {
    const char* what;
    std::string text;
    std::uintmax_t sparseSize;  // when not 0, the file is then grown with zeros to this size
    std::string expected;
  } cases[] = {
      {"exactly as long as the limit", filler + "good\r\nlate", 0, "good.osz;late.osz;|"},
      {"one byte beyond it", filler + "good\r\nlate\n", 0, "good.osz;|" + cut},
      {"a line across it", filler + "good\r\nlate" + std::string(10, 'x'), 0, "good.osz;|" + cut},
      {"gigabytes of zeros after a name", "good\r\n", std::uintmax_t{4} << 30, "good.osz;|" + cut},
      {"one line of gigabytes", "", std::uintmax_t{4} << 30, "|" + cut},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ListedFromStartList(c.text, c.sparseSize), c.expected);
  }
}

TEST_F(Catalog, StartListLine_NamesOneFile) {
  // "*" and "?" in a line were matched against the whole directory for every line, and a
  // directory of links to itself was walked again for every line naming it.
  WriteFile("good.osz", FilmHeaderBytes(Kind::NumberStates));
  WriteFile("sub/deep.osz", FilmHeaderBytes(Kind::NumberStates));
  for (int i = 0; i < 50; ++i) WriteFile(std::string(200, 'a') + std::to_string(i), "");
  fs::create_directory_symlink(".", "loop");
  std::string loopDirs;
  for (int i = 0; i < 60; ++i) loopDirs += "loop/";
  const struct {
    const char* what;
    std::string text;
    std::string expected;
  } cases[] = {
      {"wildcards", "*\r\n?ood\r\n*a*a*a*a*a*a*a*a*b\r\ngood\r\n", "good.osz;|"},
      {"a directory shared by lines", "sub/deep\r\nSUB/DEEP\r\nsub/none\r\nsub/deep.ber\r\n",
       "sub/deep.osz;SUB/DEEP.osz;sub/deep.osz;|"},
      {"links to themselves", "loop/good\r\n" + loopDirs + "good\r\nloop/loop/sub/deep\r\n",
       "loop/good.osz;loop/loop/sub/deep.osz;|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ListedFromStartList(c.text), c.expected);
  }
}

TEST_F(Catalog, StartList_EachFolderListedOnce) {
  // Names of the list not spelled as on disk re-read the folder for every line (twice), which
  // took 15 s among 100,000 files. A folder that gains a name of the same letters after it was
  // listed shows a film read anew where it was not found in the listing.
  for (const char* name : {"film0.osz", "film1.osz", "sub/deep.osz"})
    WriteFile(name, FilmHeaderBytes(Kind::NumberStates));
  WriteFile("quorvel.ini", "FILM0\r\nFilm1.ber\r\nSUB/DEEP\r\nfilm0\r\n");
  std::map<std::string, int> reads;
  FilmCatalog catalog([&](const std::string& diskDir) {
    const auto names = ReadDirectoryNames(diskDir);
    if (++reads[diskDir] == 1 && diskDir.empty()) {
      for (const char* name : {"FILM0.OSZ", "FILM1.OSZ"}) WriteFile(name, "kein Film");
    }
    return names;
  });
  const CatalogMessages messages = catalog.Init(kCatalogPage);
  EXPECT_EQ(Described(catalog, messages), "FILM0.osz;Film1.osz;SUB/DEEP.osz;film0.osz;|");
  EXPECT_EQ(reads, (std::map<std::string, int>{{"", 1}, {"sub", 1}}));
}

}  // namespace

}  // namespace filmview
