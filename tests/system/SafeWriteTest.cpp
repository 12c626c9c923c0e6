// The safe writer on real files in a scratch directory: a target is replaced only by a
// complete new file, whichever step fails, never when this process may not write it, and
// keeps its permissions.
#include "system/SafeWrite.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>       // umask, mknod
#include <sys/sysmacros.h>  // makedev
#include <sys/un.h>         // sockaddr_un
#include <unistd.h>         // F_OK, W_OK, geteuid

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
  // The name has to stand in the message exactly as the caller passed it, directories included,
  // followed by a colon and a space. A message that names only the temporary file does not count.
  return !status.ok() && status.message().starts_with(target + ": ");
}

TEST(SafeWrite, FailingStep_OldOrNoFileKept) {
  // If the content is handed over in one call, Failing::WriteHalfway lets 5000 / 2 + 1 = 2501
  // bytes reach the disk before it fails, so a partly written file really exists at that moment.
  const std::string content(5000, 'n');
  for (const Failing step : kNothingOrEveryFailingStep) {
    SCOPED_TRACE(static_cast<int>(step));
    const bool written = step == Failing::Nothing;
    ScratchDirectory scratch("system");
    WriteBytes("film.osz", "old film");
    FailingCalls replacing(step);
    const Status replaced = WriteFileSafely("film.osz", content, replacing);
    EXPECT_EQ(replaced.ok(), written);
    // The message is looked at only when a step fails; the Failing::Nothing case passes on written
    // alone.
    EXPECT_TRUE(written || RefusedNaming(replaced, "film.osz")) << replaced.message();
    EXPECT_EQ(ReadBytes("film.osz"), written ? content : "old film");
    // The second write needs its own FailingCalls: the count of bytes let through is never reset,
    // so a used one would fail at the first write instead of half-way.
    FailingCalls creating(step);
    EXPECT_EQ(WriteFileSafely("new.osz", content, creating).ok(), written);
    EXPECT_EQ(fs::exists("new.osz"), written);
    // After a success both film.osz and new.osz are there, after a failure only the old film.osz;
    // one name more would be a temporary left behind.
    EXPECT_EQ(DirectoryNames().size(), written ? 2u : 1u) << "no temporary left";
  }
}

TEST(SafeWrite, NewName_Written) {
  ScratchDirectory scratch("system");
  EXPECT_TRUE(WriteFileSafely("new.ber", "abc"));
  EXPECT_EQ(ReadBytes("new.ber"), "abc");
  EXPECT_TRUE(WriteFileSafely("new.ber", ""));
  EXPECT_EQ(ReadBytes("new.ber"), "");
  // ReadBytes also returns an empty string for a file that is missing, so only this listing shows
  // that the empty file exists.
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"new.ber"});
}

TEST(SafeWrite, UnusableName_Refused) {
  ScratchDirectory scratch("system");
  fs::create_directory("dir.osz");
  EXPECT_TRUE(RefusedNaming(WriteFileSafely("dir.osz", "abc"), "dir.osz"));
  EXPECT_TRUE(fs::is_directory("dir.osz"));
  EXPECT_TRUE(RefusedNaming(WriteFileSafely("missing/x.osz", "abc"), "missing/x.osz"));
  WriteBytes("a", "not to be touched");
  // The explicit length 6 keeps the NUL and what follows it in the string. Cut at the NUL, as a C
  // string is, the name would be that of the existing file a, whose content is checked next.
  EXPECT_FALSE(WriteFileSafely(std::string("a\0.osz", 6), "abc")) << "no name holds a NUL";
  EXPECT_EQ(ReadBytes("a"), "not to be touched");
  fs::remove("a");
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"dir.osz"});
}

TEST(SafeWrite, ReplacedFile_KeepsItsMode) {
  ScratchDirectory scratch("system");
  // None of these modes is 0644, which a new file would get under the common umask 022, so a mode
  // that is not carried over shows. All let the owner write, which WriteBytes needs to refill the
  // file on the next turn.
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
  // The umask belongs to the whole process and can be read only by setting it; the old value is
  // kept here to be put back at the end.
  const mode_t before = ::umask(0);
  for (const mode_t mask : {022, 077, 002}) {
    SCOPED_TRACE(mask);
    ::umask(mask);
    ASSERT_TRUE(WriteFileSafely("new.osz", "new"));
    // Mask 022 gives 0644, 077 gives 0600 and 002 gives 0664.
    EXPECT_EQ(fs::status("new.osz").permissions(), fs::perms(0666 & ~mask));
    // Were the file left, the next turn would replace it and meet the mode kept from this one
    // instead of creating a file under the new mask.
    fs::remove("new.osz");
  }
  ::umask(before);
}

// Calls that say no target may be written, as for a read-only file or another user's.
class NothingWritable : public SystemCalls {
 public:
  bool Access(const std::string& diskPath, int mode) override {
    // Questions about existence still get the true answer, so a new name is seen as new; asking
    // for any right, such as W_OK, is denied.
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
  // mkdtemp makes the directory for its owner alone; without this the unprivileged child could
  // create nothing in it and every case would be refused for the wrong reason.
  fs::permissions(".", fs::perms(0777));
  for (const OwnedFile& file : kOwnedFiles) {
    const std::string name = file.stem + std::string(".osz");
    ASSERT_TRUE(PlaceOwnedFile(name, file));
  }
  for (const OwnedFile& file : kOwnedFiles) {
    const std::string name = file.stem + std::string(".osz");
    SCOPED_TRACE(name);
    // The write happens in the forked child and only its one-word answer comes back through the
    // pipe; the file itself is then read by this process.
    const auto written = WrittenUnprivileged([&] { return WriteFileSafely(name, "new").ok(); });
    ASSERT_TRUE(written.has_value()) << "the child could not run unprivileged";
    EXPECT_EQ(*written, file.replaceable ? "written" : "refused");
    EXPECT_EQ(ReadBytes(name), file.replaceable ? "new" : "old");
  }
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"group.osz", "mine.osz", "others.osz",
                                                        "readonly.osz", "shared.osz"}))
      << "no temporary left";
}

// Makes a named pipe, a socket or a device node at name; whether that was permitted.
bool MakeSpecialFile(const std::string& name, mode_t kind) {
  if (kind == S_IFSOCK) {
    // Binding a Unix socket to a path creates the socket's file, and that file stays after the
    // descriptor is closed.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // copy adds no terminating NUL; the zeroed address supplies it, because at most all but the
    // last byte is filled.
    name.copy(address.sun_path, sizeof address.sun_path - 1);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
  }
  return ::mknod(name.c_str(), kind | 0666, kind == S_IFCHR ? makedev(1, 3) : 0) == 0;
}

mode_t KindAt(const std::string& name) {
  struct stat info {};
  // lstat looks at a link itself, where stat would follow it and could not tell a replaced link
  // from one still in place. A name that does not exist gives 0, which is no file kind.
  return ::lstat(name.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

TEST(SafeWrite, SpecialFile_RefusedNamingKind) {
  // A rename would put a plain file in the place of the pipe, socket or device (as root even
  // of /dev/null, through a link); a link to one is replaced itself, its target left alone.
  const struct {
    mode_t kind;
    const char* why;
  } cases[] = {{S_IFIFO, "named pipe"}, {S_IFSOCK, "socket"}, {S_IFCHR, "device"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ScratchDirectory scratch("system");
    if (!MakeSpecialFile("special.png", c.kind)) {
      // A pipe or socket that cannot be made fails the test here, while a device node refused to
      // an ordinary user just skips the case.
      EXPECT_EQ(c.kind, S_IFCHR) << "only a device node may need privileges";
      continue;
    }
    const Status status = WriteFileSafely("special.png", "new");
    EXPECT_TRUE(RefusedNaming(status, "special.png")) << status.message();
    EXPECT_NE(status.message().find(c.why), std::string::npos) << status.message();
    EXPECT_EQ(KindAt("special.png"), c.kind);
    fs::create_symlink("special.png", "link.png");
    EXPECT_TRUE(WriteFileSafely("link.png", "new"));
    EXPECT_EQ(KindAt("link.png"), S_IFREG);
    EXPECT_EQ(ReadBytes("link.png"), "new");
    EXPECT_EQ(KindAt("special.png"), c.kind);
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"link.png", "special.png"}));
  }
}

TEST(SafeWrite, Link_ReplacedTargetUntouched) {
  ScratchDirectory scratch("system");
  WriteBytes("shared.osz", "the lesson's film");
  // The target is read-only, so the write through mine.osz succeeds only if the link is judged and
  // replaced, not the file it points to.
  fs::permissions("shared.osz", fs::perms(0444));
  fs::create_symlink("shared.osz", "mine.osz");
  fs::create_symlink("gone.osz", "dangling.osz");
  for (const char* link : {"mine.osz", "dangling.osz"}) {
    SCOPED_TRACE(link);
    EXPECT_TRUE(WriteFileSafely(link, "new"));
    EXPECT_EQ(KindAt(link), S_IFREG);
    EXPECT_EQ(ReadBytes(link), "new");
  }
  EXPECT_EQ(ReadBytes("shared.osz"), "the lesson's film");
  // The absence of gone.osz shows that writing to the dangling link did not create its target.
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"dangling.osz", "mine.osz", "shared.osz"}));
}

TEST(SafeWrite, ReadOnlyOrOthers_RefusedEvenAsRoot) {
  // This process as it is, root included, whom no permission stops.
  ScratchDirectory scratch("system");
  WriteBytes("readonly.osz", "old");
  fs::permissions("readonly.osz", fs::perms(0444));
  std::vector<std::string> refused = {"readonly.osz"};
  if (::geteuid() == 0) {
    WriteBytes("others.osz", "old");
    // Everyone may write this file, so the refusal can only come from its owner being another
    // user.
    fs::permissions("others.osz", fs::perms(0666));
    ASSERT_EQ(::chown("others.osz", kUnprivilegedId, kUnprivilegedId), 0);
    refused.push_back("others.osz");
  }
  for (const std::string& name : refused) {
    SCOPED_TRACE(name);
    const Status status = WriteFileSafely(name, "new");
    EXPECT_TRUE(RefusedNaming(status, name)) << status.message();
    EXPECT_EQ(ReadBytes(name), "old");
  }
  EXPECT_EQ(DirectoryNames().size(), refused.size()) << "no temporary left";
}

// The real calls in a process of a known id, so that its temporary names are known.
class KnownProcess : public SystemCalls {
 public:
  pid_t ProcessId() override { return 7; }
};

TEST(SafeWrite, TempNamesTaken_OthersUntouched) {
  const struct {
    // Names are taken from number 0 up. With 1 taken, number 1 is free; with 99 taken, number 99
    // is the last one tried; with 100 taken, the write gives up and the old film stays.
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
    // The names taken plus film.osz: the temporary used for a successful write is gone again.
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
  // The mode expected below depends on the umask, so it is fixed whatever the test was started
  // with.
  const mode_t before = ::umask(022);
  WriteBytes("shared.osz", "old");
  fs::permissions("shared.osz", fs::perms(0604));
  ModeRefused calls;
  EXPECT_TRUE(WriteFileSafely("shared.osz", "new", calls));
  EXPECT_EQ(ReadBytes("shared.osz"), "new");
  // The old mode 0604 could not be set, so the file keeps the one it was created with: 0666 less
  // 022. The write still counts as a success.
  EXPECT_EQ(fs::status("shared.osz").permissions(), fs::perms(0644));
  ::umask(before);
}

TEST(SafeWrite, InSubdirectory_WrittenBesideIt) {
  ScratchDirectory scratch("system");
  fs::create_directory("sub");
  EXPECT_TRUE(WriteFileSafely("sub/a.ber", "abc"));
  EXPECT_EQ(ReadBytes("sub/a.ber"), "abc");
  // The listing does not descend into sub; it shows that no temporary was left in the working
  // directory.
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"sub"});
}

TEST(SafeWrite, LongestName_Written) {
  ScratchDirectory scratch("system");
  // At 255 bytes, the usual limit for one name on Linux, a temporary name holding the whole target
  // name plus a process id and number would be too long to create.
  for (const std::size_t length : {200u, 240u, 255u}) {
    const std::string name = std::string(length - 4, 'n') + ".osz";
    EXPECT_TRUE(WriteFileSafely(name, "abc")) << length;
    EXPECT_EQ(ReadBytes(name), "abc") << length;
    // The first write creates the file and this one replaces it, so both ways are tried at each
    // length.
    EXPECT_TRUE(WriteFileSafely(name, "new")) << length << ", replaced";
    EXPECT_EQ(ReadBytes(name), "new") << length;
    fs::remove(name);
  }
  // 252 + 4 = 256 bytes, one more than a name may have.
  EXPECT_FALSE(WriteFileSafely(std::string(252, 'n') + ".osz", "abc"));
  EXPECT_TRUE(DirectoryNames().empty()) << "no temporary left";
}

}  // namespace

}  // namespace filmview
