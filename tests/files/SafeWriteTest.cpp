/*
 * Runs WriteFileSafely on real files and checks the target's bytes, its permissions and the names
 * left beside it. A ScratchDirectory comes first in each test, since the names that follow are
 * relative to it. Failures are either injected through FailingCalls or provoked with directories,
 * missing paths, foreign owners and overlong names. Comparing the whole directory listing catches
 * a leftover temporary as well as a lost target.
 */
#include "files/SafeWrite.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "FailingCalls.hpp"
#include "FilesTestSupport.hpp"
#include "Unprivileged.hpp"  // RunUnprivileged, kUnprivilegedId

namespace filmview {

namespace {

TEST(WriteFileSafely, ReplacesTheTargetOnlyWhenEverythingWorked) {
  const struct {
    Failing failing;
    bool written;
  } cases[] = {
      {Failing::Nothing, true},       {Failing::Create, false}, {Failing::FirstWrite, false},
      {Failing::WriteHalfway, false}, {Failing::Sync, false},   {Failing::Close, false},
      {Failing::Rename, false},
  };
  // Differs from the old bytes in length and content, so a partly written target could not pass
  // for either.
  const std::string content(5000, 'n');
  for (const auto& c : cases) {
    ScratchDirectory scratch;
    WriteBytes("film.osz", "old film");
    FailingCalls calls(c.failing);
    EXPECT_EQ(WriteFileSafely("film.osz", content, calls), c.written);
    EXPECT_EQ(ReadBytes("film.osz"), c.written ? content : "old film");
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"film.osz"}) << "no temporary left";
  }
}

// The second write cuts three bytes to none: empty content is a valid write, not a refusal.
TEST(WriteFileSafely, CreatesNewFilesAndRefusesDirectories) {
  ScratchDirectory scratch;
  EXPECT_TRUE(WriteFileSafely("new.ber", "abc"));
  EXPECT_EQ(ReadBytes("new.ber"), "abc");
  EXPECT_TRUE(WriteFileSafely("new.ber", ""));
  EXPECT_EQ(ReadBytes("new.ber"), "");
  std::filesystem::create_directory("dir.osz");
  EXPECT_FALSE(WriteFileSafely("dir.osz", "abc"));
  EXPECT_TRUE(std::filesystem::is_directory("dir.osz"));
  EXPECT_FALSE(WriteFileSafely("missing/x.osz", "abc"));
  WriteBytes("a", "not to be touched");
  // The explicit length 6 keeps the bytes behind the NUL. Cut off there, the name would be "a",
  // which is why a file of that name stands by as witness.
  EXPECT_FALSE(WriteFileSafely(std::string("a\0.osz", 6), "abc")) << "no name holds a NUL";
  EXPECT_EQ(ReadBytes("a"), "not to be touched");
  std::filesystem::remove("a");
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"dir.osz", "new.ber"}));
}

TEST(WriteFileSafely, KeepsTheOldFilesPermissions) {
  ScratchDirectory scratch;
  WriteBytes("shared.osz", "old");
  std::filesystem::permissions("shared.osz", std::filesystem::perms(0640));
  // Asserted, because a refused write would leave the old file and its 0640 in place and the next
  // check would pass for nothing.
  ASSERT_TRUE(WriteFileSafely("shared.osz", "new"));
  EXPECT_EQ(std::filesystem::status("shared.osz").permissions(), std::filesystem::perms(0640));
}

TEST(WriteFileSafely, LeavesFilesItMayNotWriteAsTheyAre) {
  // In a directory everyone may write, a read-only film or another user's would otherwise be
  // replaced by the rename, which needs no right on the file itself.
  if (::geteuid() != 0) GTEST_SKIP() << "only root can hand files to another user";
  ScratchDirectory scratch;
  namespace fs = std::filesystem;
  // The writer may create and rename here, so a refusal can only come from the file's own owner
  // and mode.
  fs::permissions(".", fs::perms(0777));
  const struct {
    const char* name;
    fs::perms perms;
    bool ownedByWriter;
    bool written;
  } cases[] = {
      {"mine.osz", fs::perms(0644), true, true},
      {"readonly.osz", fs::perms(0444), true, false},
      {"others.osz", fs::perms(0644), false, false},
      {"shared.osz", fs::perms(0666), false, true},
  };
  for (const auto& c : cases) {
    WriteBytes(c.name, "old");
    fs::permissions(c.name, c.perms);
    const uid_t owner = c.ownedByWriter ? kUnprivilegedId : 0;
    ASSERT_EQ(::chown(c.name, owner, owner), 0);
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The outcome comes back from the child as text, so the expectations run in the parent; an
    // empty result means the child never got to the write.
    const auto written = RunUnprivileged(
        [&] { return std::string(WriteFileSafely(c.name, "new") ? "written" : "refused"); });
    ASSERT_TRUE(written.has_value()) << "the child could not run unprivileged";
    EXPECT_EQ(*written, c.written ? "written" : "refused");
    EXPECT_EQ(ReadBytes(c.name), c.written ? "new" : "old");
  }
  EXPECT_EQ(DirectoryNames(),
            (std::vector<std::string>{"mine.osz", "others.osz", "readonly.osz", "shared.osz"}))
      << "no temporary left";
}

TEST(WriteFileSafely, WritesBesideTheTargetInItsDirectory) {
  ScratchDirectory scratch;
  std::filesystem::create_directory("sub");
  EXPECT_TRUE(WriteFileSafely("sub/a.ber", "abc"));
  EXPECT_EQ(ReadBytes("sub/a.ber"), "abc");
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"sub"});
}

// Of 255 characters, nothing is left for a suffix, so a temporary named by extending the target's
// name would fail. The 252 + 4 = 256 characters after the loop are one too many.
TEST(WriteFileSafely, WritesNamesOfTheLongestLengthADirectoryAllows) {
  ScratchDirectory scratch;
  for (const std::size_t length : {200u, 240u, 255u}) {
    const std::string name = std::string(length - 4, 'n') + ".osz";
    EXPECT_TRUE(WriteFileSafely(name, "abc")) << length;
    EXPECT_EQ(ReadBytes(name), "abc") << length;
    EXPECT_TRUE(WriteFileSafely(name, "new")) << length << ", replaced";
    EXPECT_EQ(ReadBytes(name), "new") << length;
    std::filesystem::remove(name);
  }
  EXPECT_FALSE(WriteFileSafely(std::string(252, 'n') + ".osz", "abc"));
  EXPECT_TRUE(DirectoryNames().empty()) << "no temporary left";
}

}  // namespace

}  // namespace filmview
