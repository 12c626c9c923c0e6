// The safe writer on real files in a scratch directory: a target is replaced only by a
// complete new file, whichever step fails, never when this process may not write it, and
// keeps its permissions.
#include "system/SafeWrite.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>  // umask
#include <unistd.h>    // F_OK, W_OK, geteuid

#include <filesystem>
#include <string>
#include <vector>

#include "FailingCalls.hpp"
#include "ScratchDirectory.hpp"  // ScratchDirectory, WriteBytes, ReadBytes, DirectoryNames
#include "Unprivileged.hpp"      // kOwnedFiles, PlaceOwnedFile, WrittenUnprivileged

namespace filmview {

namespace {

namespace fs = std::filesystem;

// Whether status is a refusal whose message begins with the target's name.
bool RefusedNaming(const Status& status, const std::string& target) {
  return !status.ok() && status.message().starts_with(target + ": ");
}

TEST(SafeWrite, FailingStep_OldOrNoFileKept) {
  const std::string content(5000, 'n');
  for (const Failing step : kNothingOrEveryFailingStep) {
    SCOPED_TRACE(static_cast<int>(step));
    const bool written = step == Failing::Nothing;
    ScratchDirectory scratch("system");
    WriteBytes("film.osz", "old film");
    FailingCalls replacing(step);
    const Status replaced = WriteFileSafely("film.osz", content, replacing);
    EXPECT_EQ(replaced.ok(), written);
    EXPECT_TRUE(written || RefusedNaming(replaced, "film.osz")) << replaced.message();
    EXPECT_EQ(ReadBytes("film.osz"), written ? content : "old film");
    FailingCalls creating(step);
    EXPECT_EQ(WriteFileSafely("new.osz", content, creating).ok(), written);
    EXPECT_EQ(fs::exists("new.osz"), written);
    EXPECT_EQ(DirectoryNames().size(), written ? 2u : 1u) << "no temporary left";
  }
}

TEST(SafeWrite, NewName_Written) {
  ScratchDirectory scratch("system");
  EXPECT_TRUE(WriteFileSafely("new.ber", "abc"));
  EXPECT_EQ(ReadBytes("new.ber"), "abc");
  EXPECT_TRUE(WriteFileSafely("new.ber", ""));
  EXPECT_EQ(ReadBytes("new.ber"), "");
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"new.ber"});
}

TEST(SafeWrite, UnusableName_Refused) {
  ScratchDirectory scratch("system");
  fs::create_directory("dir.osz");
  EXPECT_TRUE(RefusedNaming(WriteFileSafely("dir.osz", "abc"), "dir.osz"));
  EXPECT_TRUE(fs::is_directory("dir.osz"));
  EXPECT_TRUE(RefusedNaming(WriteFileSafely("missing/x.osz", "abc"), "missing/x.osz"));
  WriteBytes("a", "not to be touched");
  EXPECT_FALSE(WriteFileSafely(std::string("a\0.osz", 6), "abc")) << "no name holds a NUL";
  EXPECT_EQ(ReadBytes("a"), "not to be touched");
  fs::remove("a");
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"dir.osz"});
}

TEST(SafeWrite, ReplacedFile_KeepsItsMode) {
  ScratchDirectory scratch("system");
  for (const auto mode : {0640, 0604, 0600, 0664}) {
    SCOPED_TRACE(mode);
    WriteBytes("shared.osz", "old");
    fs::permissions("shared.osz", fs::perms(mode));
    ASSERT_TRUE(WriteFileSafely("shared.osz", "new"));
    EXPECT_EQ(fs::status("shared.osz").permissions(), fs::perms(mode));
  }
}

TEST(SafeWrite, NewFile_Mode0666LessUmask) {
  ScratchDirectory scratch("system");
  const mode_t before = ::umask(0);
  for (const mode_t mask : {022, 077, 002}) {
    SCOPED_TRACE(mask);
    ::umask(mask);
    ASSERT_TRUE(WriteFileSafely("new.osz", "new"));
    EXPECT_EQ(fs::status("new.osz").permissions(), fs::perms(0666 & ~mask));
    fs::remove("new.osz");
  }
  ::umask(before);
}

// Calls that say no target may be written, as for a read-only file or another user's.
class NothingWritable : public SystemCalls {
 public:
  bool Access(const std::string& diskPath, int mode) override {
    return mode == F_OK && SystemCalls::Access(diskPath, mode);
  }
};

TEST(SafeWrite, TargetNotWritable_Refused) {
  ScratchDirectory scratch("system");
  WriteBytes("lesson.osz", "old");
  NothingWritable calls;
  const Status status = WriteFileSafely("lesson.osz", "new", calls);
  EXPECT_EQ(status.message(), "lesson.osz: may not be written");
  EXPECT_EQ(ReadBytes("lesson.osz"), "old");
  EXPECT_TRUE(WriteFileSafely("other.osz", "new", calls)) << "a new file needs no such right";
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"lesson.osz", "other.osz"}));
}

TEST(SafeWrite, OthersFileOrReadOnly_Refused) {
  // In a directory everyone may write, a read-only film or another user's would otherwise be
  // replaced by the rename, which needs no right on the file itself.
  if (::geteuid() != 0) GTEST_SKIP() << "only root can hand files to another user";
  ScratchDirectory scratch("system");
  fs::permissions(".", fs::perms(0777));
  for (const OwnedFile& file : kOwnedFiles) {
    const std::string name = file.stem + std::string(".osz");
    ASSERT_TRUE(PlaceOwnedFile(name, file));
  }
  for (const OwnedFile& file : kOwnedFiles) {
    const std::string name = file.stem + std::string(".osz");
    SCOPED_TRACE(name);
    const auto written = WrittenUnprivileged([&] { return WriteFileSafely(name, "new").ok(); });
    ASSERT_TRUE(written.has_value()) << "the child could not run unprivileged";
    EXPECT_EQ(*written, file.replaceable ? "written" : "refused");
    EXPECT_EQ(ReadBytes(name), file.replaceable ? "new" : "old");
  }
  EXPECT_EQ(DirectoryNames(),
            (std::vector<std::string>{"mine.osz", "others.osz", "readonly.osz", "shared.osz"}))
      << "no temporary left";
}

// The real calls in a process of a known id, so that its temporary names are known.
class KnownProcess : public SystemCalls {
 public:
  pid_t ProcessId() override { return 7; }
};

TEST(SafeWrite, TempNamesTaken_OthersUntouched) {
  const struct {
    int taken;
    bool written;
  } cases[] = {{1, true}, {99, true}, {100, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.taken);
    ScratchDirectory scratch("system");
    for (int i = 0; i < c.taken; ++i) {
      WriteBytes(".film.osz.7-" + std::to_string(i) + ".tmp", "another writer's");
    }
    WriteBytes("film.osz", "old");
    KnownProcess calls;
    const Status status = WriteFileSafely("film.osz", "new", calls);
    EXPECT_EQ(status.ok(), c.written) << status.message();
    EXPECT_EQ(ReadBytes("film.osz"), c.written ? "new" : "old");
    EXPECT_EQ(ReadBytes(".film.osz.7-0.tmp"), "another writer's");
    EXPECT_EQ(DirectoryNames().size(), c.taken + 1u);
  }
}

// The real calls, except that no file's mode can be set.
class ModeRefused : public SystemCalls {
 public:
  bool ChangeMode(int, mode_t) override { return false; }
};

TEST(SafeWrite, ModeRefused_ContentWritten) {
  ScratchDirectory scratch("system");
  const mode_t before = ::umask(022);
  WriteBytes("shared.osz", "old");
  fs::permissions("shared.osz", fs::perms(0604));
  ModeRefused calls;
  EXPECT_TRUE(WriteFileSafely("shared.osz", "new", calls));
  EXPECT_EQ(ReadBytes("shared.osz"), "new");
  EXPECT_EQ(fs::status("shared.osz").permissions(), fs::perms(0644));
  ::umask(before);
}

TEST(SafeWrite, InSubdirectory_WrittenBesideIt) {
  ScratchDirectory scratch("system");
  fs::create_directory("sub");
  EXPECT_TRUE(WriteFileSafely("sub/a.ber", "abc"));
  EXPECT_EQ(ReadBytes("sub/a.ber"), "abc");
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"sub"});
}

TEST(SafeWrite, LongestName_Written) {
  ScratchDirectory scratch("system");
  for (const std::size_t length : {200u, 240u, 255u}) {
    const std::string name = std::string(length - 4, 'n') + ".osz";
    EXPECT_TRUE(WriteFileSafely(name, "abc")) << length;
    EXPECT_EQ(ReadBytes(name), "abc") << length;
    EXPECT_TRUE(WriteFileSafely(name, "new")) << length << ", replaced";
    EXPECT_EQ(ReadBytes(name), "new") << length;
    fs::remove(name);
  }
  EXPECT_FALSE(WriteFileSafely(std::string(252, 'n') + ".osz", "abc"));
  EXPECT_TRUE(DirectoryNames().empty()) << "no temporary left";
}

}  // namespace

}  // namespace filmview
