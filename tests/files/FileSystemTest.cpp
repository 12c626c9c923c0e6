/*
 * Checks path splitting, wildcard matching, and finding, reading and naming files on disk without
 * regard to letter case. The first two tests work on strings alone; the others use a small
 * directory tree built by the fixture. Callers name files in CP437 with either slash, while disk
 * names may be UTF-8, so results come in two forms: FindFiles gives names to show, ResolveExisting
 * and PathForWrite give paths to open.
 */
#include "files/FileSystem.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>  // mkfifo

#include <filesystem>

#include "FilesTestSupport.hpp"

namespace filmview {

namespace {

// The folder keeps its last separator and the extension its dot, so the three parts joined give
// the path again. A dot inside a folder name, as in dir.x/name, starts no extension.
TEST(FSplit, Path_SplitAtSeparatorsAndLastDot) {
  const struct {
    const char* path;
    const char* dir;
    const char* name;
    const char* ext;
  } cases[] = {
      {"C:\\FILME\\kohaer.ber", "C:\\FILME\\", "kohaer", ".ber"},
      {"kohaer", "", "kohaer", ""},
      {"films/sub/2squ.ber", "films/sub/", "2squ", ".ber"},
      {"a\\b/c.d.osz", "a\\b/", "c.d", ".osz"},
      {".osz", "", "", ".osz"},
      {"dir.x/name", "dir.x/", "name", ""},
      {"", "", "", ""},
      {"trail/", "trail/", "", ""},
  };
  for (const auto& c : cases) {
    const PathParts parts = FSplit(c.path);
    EXPECT_EQ(parts.dir, c.dir) << c.path;
    EXPECT_EQ(parts.name, c.name) << c.path;
    EXPECT_EQ(parts.ext, c.ext) << c.path;
  }
}

// The pattern must cover the whole name, so "*.osz" rejects a.osz.tmp. "?" stands for exactly one
// character, and "*.*" also takes a name without a dot, as under DOS.
TEST(MatchesPattern, Wildcards_MatchIgnoringCase) {
  const struct {
    const char* name;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"SQUEEZE1.OSZ", "*.osz", true},
      {"squeeze1.osz", "*.OSZ", true},
      {"a.osz.tmp", "*.osz", false},
      {"osz", "*.osz", false},
      {".osz", "*.osz", true},
      {"kohaer.ber", "koh?er.*", true},
      {"kohaer.ber", "koh?r.*", false},
      {"noext", "*.*", true},
      {"Zust\x8Ende", "zust\x84nde", true},  // Ä and ä fold together
      {"abc", "a*c", true},
      {"abbbc", "a*b*c", true},
      {"ab", "a*b*c", false},
      {"", "*", true},
      {"x", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
  }
}

class Directory : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"b.osz", "A.OSZ", "c.OSZ", "a.txt", "SQUEEZE1.OSZ"}) {
      WriteBytes(name, "H");
    }
    std::filesystem::create_directories("Films/Sub");
    // A directory with a film's extension, to show which functions accept one and which want a
    // regular file.
    std::filesystem::create_directory("d.osz");
    WriteBytes("Films/Sub/KOHAER.BER", "x");
    WriteBytes("koh\xC3\xA4rent.osz", "H");  // a UTF-8 name on disk
  }
  ScratchDirectory scratch_;
};

// Sorting by bytes would put SQUEEZE1.OSZ before b.osz. Names come back without their folder,
// directories are listed too, and a missing folder gives an empty list.
TEST_F(Directory, FindFiles_SortedIgnoringCase) {
  const std::vector<std::string> expected = {"A.OSZ", "b.osz",           "c.OSZ",
                                             "d.osz", "koh\x84rent.osz", "SQUEEZE1.OSZ"};
  EXPECT_EQ(FindFiles("*.osz"), expected);
  EXPECT_EQ(FindFiles("films\\SUB\\*.ber"), std::vector<std::string>{"KOHAER.BER"});
  EXPECT_TRUE(FindFiles("nothing/*.osz").empty());
}

// Directories count as existing, and a pattern counts when at least one entry matches. "*.ber"
// fails here because the only such file lies in Films/Sub.
TEST_F(Directory, FileExists_FilesDirsAndPatterns) {
  const struct {
    const char* name;
    bool exists;
  } cases[] = {
      {"squeeze1.osz", true},
      {"SQUEEZE1.osz", true},
      {"films", true},
      {"FILMS/sub", true},
      {"films\\sub\\kohaer.ber", true},
      {"d.osz", true},
      {"*.txt", true},
      {"*.ber", false},
      {"films/sub/*.BER", true},
      {"missing.osz", false},
      {"", false},
      {"KOH\x8ERENT.OSZ", true},
      {"?.osz", true},
      {"??.osz", false},
  };
  for (const auto& c : cases) EXPECT_EQ(FileExists(c.name), c.exists) << c.name;
}

// Each part of the path is matched by itself and replaced by its spelling on disk, so the result
// can be opened on a disk that heeds case.
TEST_F(Directory, Resolve_GivesEntryOnDisk) {
  EXPECT_EQ(ResolveExisting("squeeze1.osz"), "SQUEEZE1.OSZ");
  EXPECT_EQ(ResolveExisting("films\\sub\\kohaer.ber"), "Films/Sub/KOHAER.BER");
  EXPECT_EQ(ResolveExisting("KOH\x8ERENT.osz"), "koh\xC3\xA4rent.osz");
  EXPECT_EQ(ResolveExisting("./b.OSZ"), "./b.osz");
  EXPECT_FALSE(ResolveExisting("films/other/kohaer.ber").has_value());
  EXPECT_FALSE(ResolveExisting("").has_value());
}

// Needs a disk that keeps a.osz and A.OSZ apart. An exact match wins over any variant.
TEST_F(Directory, CaseVariants_ExactNameFirst) {
  WriteBytes("a.osz", "H");
  EXPECT_EQ(ResolveExisting("a.osz"), "a.osz");
  EXPECT_EQ(ResolveExisting("A.OSZ"), "A.OSZ");
  EXPECT_EQ(ResolveExisting("a.OSZ"), "A.OSZ");  // the first variant in name order
}

TEST_F(Directory, KeptListings_FindWhatDiskFinds) {
  WriteBytes("a.osz", "H");         // beside A.OSZ: the exact name first, else the first variant
  WriteBytes("\x84rger.osz", "H");  // CP437 bytes, not UTF-8
  // Created after the two files above, so the kept listings and the fresh look see the same
  // directory.
  DirectoryListings listings;
  for (const char* name :
       {"squeeze1.osz", "a.osz", "A.OSZ", "a.OSZ", "films\\sub\\kohaer.ber", "FILMS/sub",
        "KOH\x8ERENT.OSZ", "\x84RGER.osz", "*.txt", "?.osz", "??.osz", "films/sub/*.BER",
        "missing.osz", "films/other/kohaer.ber", "./b.OSZ", "", "d.osz"}) {
    for (int twice = 0; twice < 2; ++twice) {  // the second time from the kept listings
      EXPECT_EQ(ResolveExisting(name, listings), ResolveExisting(name)) << name;
    }
  }
}

TEST_F(Directory, NameWithNul_NotFound) {
  DirectoryListings listings;
  // The length 7 is needed: without it the string would end at the NUL and name the existing
  // b.osz.
  const std::string withNul("b.osz\0x", 7);
  EXPECT_FALSE(FileExists(withNul)) << "no name holds a NUL";
  EXPECT_FALSE(ResolveExisting(withNul, listings).has_value());
  EXPECT_FALSE(FileExists(std::string("*\0", 2)));
}

// An existing file is written under its own spelling, so no second variant arises beside it. For a
// new one the folder is still resolved and the name turned into UTF-8.
TEST_F(Directory, PathForWrite_EntryOrNameAsGiven) {
  EXPECT_EQ(PathForWrite("squeeze1.osz"), "SQUEEZE1.OSZ");
  EXPECT_EQ(PathForWrite("New.osz"), "New.osz");
  EXPECT_EQ(PathForWrite("films\\sub\\New.ber"), "Films/Sub/New.ber");
  EXPECT_EQ(PathForWrite("Zust\x84nde.ber"), "Zust\xC3\xA4nde.ber");
}

// The number is an upper bound: a shorter file gives what it has, 100000 bytes here, and is no
// failure.
TEST_F(Directory, ReadPrefix_RegularFilesOnly) {
  WriteBytes("long.bin", std::string(100000, 'x'));
  EXPECT_EQ(ReadFilePrefix("long.bin", 70000)->size(), 70000u);
  EXPECT_EQ(ReadFilePrefix("long.bin", 200000)->size(), 100000u);
  EXPECT_FALSE(ReadFilePrefix("d.osz", 10).has_value());
  EXPECT_FALSE(ReadFilePrefix("missing", 10).has_value());
  // Opening a pipe to read normally waits for a writer, so the read below runs under
  // WithoutWaitingOnPipe.
  ASSERT_EQ(::mkfifo("pipe.osz", 0600), 0);
  EXPECT_FALSE(WithoutWaitingOnPipe("pipe.osz", [] { return ReadFilePrefix("pipe.osz", 10); }))
      << "a named pipe is no file to read";
}

// Links are followed, so link.osz counts as the file it points to, while a device such as
// /dev/null does not.
TEST_F(Directory, IsRegularFile_OnlyForFiles) {
  ASSERT_EQ(::mkfifo("pipe.osz", 0600), 0);
  std::filesystem::create_symlink("b.osz", "link.osz");
  const struct {
    const char* diskPath;
    bool regular;
  } cases[] = {
      {"b.osz", true},     {"link.osz", true}, {"d.osz", false},
      {"pipe.osz", false}, {"missing", false}, {"/dev/null", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsRegularFile(c.diskPath), c.regular) << c.diskPath;
}

}  // namespace

}  // namespace filmview
