// The built filmview in a hostile world, each run in a fresh directory: a limit on file size,
// signals while it starts, pipes, sockets and devices where its files should go, closed or
// full standard output, too little memory, and read-only or other users' films as root.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>  // makedev
#include <sys/un.h>         // sockaddr_un

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildProgram.hpp"      // ChildLaunch, RunChild, StartChild, WaitChild
#include "FakeDisplay.hpp"       // a display that takes the connection and never answers
#include "ScratchDirectory.hpp"  // ScratchDirectory, WriteBytes, ReadBytes
#include "Unprivileged.hpp"      // kUnprivilegedId
#include "gtest/gtest.h"

namespace filmview {

namespace {

namespace fs = std::filesystem;

// The largest film: 255 frames of 256 samples (66 kB on disk).
const std::string kLargestFilm = "Gross\r\n6.0 254 255\r\n1 1\r\n1.0 0.0\r\n0.0 1.0\r\n";

class FilmviewWorld : public ::testing::Test {
 protected:
  ChildLaunch Launch(std::vector<std::string> arguments) const {
    ChildLaunch launch;
    launch.program = FILMVIEW_PROGRAM;
    launch.arguments = std::move(arguments);
    launch.directory = dir_;
    return launch;
  }
  ChildEnd Run(std::vector<std::string> arguments) {
    return RunChild(Launch(std::move(arguments)));
  }
  std::vector<std::string> FilesHere() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  mode_t KindOf(const std::string& name) const {
    struct stat info {};
    return lstat((dir_ / name).c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
  }
  // A named pipe, a socket or a device node at name; false when that is not permitted here.
  bool MakeSpecial(const std::string& name, mode_t kind) const {
    const std::string path = (dir_ / name).string();
    if (kind != S_IFSOCK) {
      return mknod(path.c_str(), kind | 0666, kind == S_IFCHR ? makedev(1, 3) : 0) == 0;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return bound;
  }

  ScratchDirectory scratch_{"filmviewworld-"};
  const fs::path& dir_ = scratch_.Path();
};

int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

bool Names(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(FilmviewWorld, FileSizeLimit_ExportFailsCleanly) {
  // SIGXFSZ as the shell leaves it: the program must not die of it.
  WriteBytes(dir_ / "gross.ber", kLargestFilm);
  ASSERT_EQ(Run({"--headless", "gross"}).exitCode, 0);
  WriteBytes(dir_ / "old.gif", "old animation");
  ChildLaunch launch = Launch({"--export", "old.gif", "--film", "gross.osz"});
  launch.fileSizeLimit = 32768;
  const ChildEnd end = RunChild(launch);
  EXPECT_EQ(end.signal, 0);
  EXPECT_EQ(end.exitCode, 1) << end.err;
  EXPECT_EQ(Lines(end.err), 1) << end.err;
  EXPECT_TRUE(Names(end.err, "old.gif")) << end.err;
  EXPECT_EQ(ReadBytes(dir_ / "old.gif"), "old animation");
  EXPECT_EQ(FilesHere(), (std::vector<std::string>{"gross.ber", "gross.osz", "old.gif"}));
}

TEST_F(FilmviewWorld, TermOrIntWhileStarting_Ends) {
  // Well before the time limit for a display that does not answer.
  const FakeDisplay display(/*takesConnections=*/true);
  ASSERT_TRUE(display.ok());
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    ChildLaunch launch = Launch({});
    launch.environment = {{"DISPLAY", display.Name()}, {"SDL_VIDEODRIVER", "x11"}};
    launch.signal = signal;
    launch.signalAfter = std::chrono::milliseconds(500);
    const ChildEnd end = RunChild(launch, std::chrono::seconds(8));
    EXPECT_FALSE(end.timedOut) << "went on after the signal";
    EXPECT_EQ(end.signal, signal);
    EXPECT_TRUE(FilesHere().empty());
  }
}

TEST_F(FilmviewWorld, TermWhilePlaying_EndsNoTemporary) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGXCPU}) {
    SCOPED_TRACE(signal);
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    ChildLaunch launch = Launch({"--headless", "--keys", "F{idle 10000000}"});
    launch.signal = signal;
    launch.signalAfter = std::chrono::milliseconds(300);
    const ChildEnd end = RunChild(launch, std::chrono::seconds(20));
    EXPECT_EQ(end.signal, signal);
    const auto files = FilesHere();
    EXPECT_TRUE(files.empty() || files == std::vector<std::string>{"squeeze1.osz"});
    if (!files.empty()) {
      EXPECT_EQ(fs::file_size(dir_ / "squeeze1.osz"), 3403u);
    }
  }
}

TEST_F(FilmviewWorld, TermDuringSave_SavedThenEnds) {
  // The export is stopped again and again until it is caught with its temporary file beside
  // the target; SIGTERM then arrives before it goes on.
  WriteBytes(dir_ / "gross.ber", kLargestFilm);
  ASSERT_EQ(Run({"--headless", "gross"}).exitCode, 0);
  const auto temporaryHere = [this] {
    const auto files = FilesHere();
    return std::any_of(files.begin(), files.end(),
                       [](const std::string& name) { return name.ends_with(".tmp"); });
  };
  bool caught = false;
  for (int run = 0; run < 100 && !caught; ++run) {
    fs::remove(dir_ / "period.gif");
    const ChildLaunch launch = Launch({"--export", "period.gif", "--film", "gross.osz"});
    const pid_t child = StartChild(launch);
    // Each pause lets the export run a little further; its length varies from run to run.
    const auto pause = std::chrono::microseconds(100 + 150 * (run % 8));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    while (!caught && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(pause);
      kill(child, SIGSTOP);
      if (waitpid(child, &status, WUNTRACED) != child || !WIFSTOPPED(status)) break;  // ended
      caught = temporaryHere();
      if (caught) kill(child, SIGTERM);  // arrives when it goes on
      kill(child, SIGCONT);
    }
    const ChildEnd end = WaitChild(child, launch);
    if (!caught) continue;
    EXPECT_EQ(end.signal, SIGTERM) << end.err;
    EXPECT_FALSE(temporaryHere()) << "the temporary file is gone";
    EXPECT_EQ(ReadBytes(dir_ / "period.gif").substr(0, 6), "GIF89a") << "the animation is saved";
  }
  if (!caught) GTEST_SKIP() << "no run was caught while saving";
}

TEST_F(FilmviewWorld, SpecialTargets_RefusedNamed) {
  // Pipes, sockets and devices in the places of a snapshot, an export and the film; a link to
  // one is replaced itself.
  ASSERT_EQ(Run({"--headless"}).exitCode, 0);  // writes squeeze1.osz
  const struct {
    const char* name;
    mode_t kind;
  } specials[] = {{"pipe.png", S_IFIFO}, {"socket.gif", S_IFSOCK}, {"null.png", S_IFCHR}};
  std::vector<std::string> made;
  for (const auto& special : specials) {
    if (MakeSpecial(special.name, special.kind)) made.push_back(special.name);
  }
  ASSERT_GE(made.size(), 2u) << "pipes and sockets need no privileges";
  for (const std::string& name : made) {
    SCOPED_TRACE(name);
    const mode_t kind = KindOf(name);
    for (const auto& arguments :
         std::vector<std::vector<std::string>>{{"--headless", "--keys", "{shot " + name + "}"},
                                               {"--export", name, "--film", "squeeze1.osz"}}) {
      const ChildEnd end = Run(arguments);
      EXPECT_EQ(end.exitCode, 1) << end.err;
      EXPECT_EQ(Lines(end.err), 1) << end.err;
      EXPECT_TRUE(Names(end.err, name)) << end.err;
      EXPECT_EQ(KindOf(name), kind);
    }
  }
  fs::create_symlink("pipe.png", dir_ / "link.png");
  const ChildEnd linked = Run({"--export", "link.png", "--film", "squeeze1.osz"});
  EXPECT_EQ(linked.exitCode, 0) << linked.err;
  EXPECT_EQ(KindOf("link.png"), S_IFREG);
  EXPECT_EQ(KindOf("pipe.png"), S_IFIFO);
  // A pipe named as the default film: it is not read, and not replaced by the computed film.
  fs::remove(dir_ / "squeeze1.osz");
  ASSERT_TRUE(MakeSpecial("squeeze1.osz", S_IFIFO));
  const ChildEnd started = Run({"--headless"});
  EXPECT_EQ(started.exitCode, 0) << started.err;
  EXPECT_TRUE(Names(started.err, "squeeze1.osz konnte nicht gespeichert werden")) << started.err;
  EXPECT_EQ(KindOf("squeeze1.osz"), S_IFIFO);
}

TEST_F(FilmviewWorld, Snapshot_UmaskModeLongestName) {
  const std::string name = std::string(251, 's') + ".png";
  ChildLaunch launch = Launch({"--headless", "--keys", "{shot " + name + "}"});
  launch.umask = 077;
  const ChildEnd end = RunChild(launch);
  EXPECT_EQ(end.exitCode, 0) << end.err;
  EXPECT_EQ(fs::status(dir_ / name).permissions(), fs::perms(0600));
  EXPECT_EQ(FilesHere(), (std::vector<std::string>{"squeeze1.osz", name}));
}

TEST_F(FilmviewWorld, OutputFails_NamedExitOne) {
  ASSERT_EQ(Run({"--headless"}).exitCode, 0);      // writes squeeze1.osz
  enum class Output { Full, Closed, ReaderGone };  // a pipe whose reader has ended: no SIGPIPE
  const struct {
    std::vector<std::string> arguments;
    Output output;
  } cases[] = {{{"--info", "squeeze1.osz"}, Output::Full},
               {{"--info", "--json", "squeeze1.osz"}, Output::Closed},
               {{"--info", "squeeze1.osz"}, Output::ReaderGone},
               {{"--help"}, Output::Closed},
               {{"--help"}, Output::ReaderGone},
               {{"--version"}, Output::Full}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    ChildLaunch launch = Launch(c.arguments);
    if (c.output == Output::Closed) launch.closed = {1};
    if (c.output == Output::Full) launch.outPath = "/dev/full";
    launch.outReaderGone = c.output == Output::ReaderGone;
    const ChildEnd end = RunChild(launch);
    EXPECT_EQ(end.exitCode, 1) << end.err;
    EXPECT_EQ(Lines(end.err), 1) << end.err;
    EXPECT_TRUE(Names(end.err, "standard output")) << end.err;
  }
  EXPECT_EQ(FilesHere(), std::vector<std::string>{"squeeze1.osz"});
}

TEST_F(FilmviewWorld, ClosedDescriptors_NoFileTakesThem) {
  // With 0-2 closed, the first files opened would get those numbers, and the program's
  // messages would land in them.
  WriteBytes(dir_ / "kaputt.osz", "kein Film");
  ChildLaunch launch = Launch(
      {"--headless", "--keys", "{shot a.png}K{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}b{Enter}"});
  launch.closed = {0, 1, 2};
  const ChildEnd end = RunChild(launch);
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(FilesHere(),
            (std::vector<std::string>{"a.png", "b.osz", "kaputt.osz", "squeeze1.osz"}));
  EXPECT_EQ(ReadBytes(dir_ / "kaputt.osz"), "kein Film");
  EXPECT_EQ(ReadBytes(dir_ / "a.png").substr(1, 3), "PNG");
  EXPECT_EQ(fs::file_size(dir_ / "squeeze1.osz"), 3403u);
}

TEST_F(FilmviewWorld, TightMemory_OneLineNoHalfFile) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "address-sanitized programs cannot run under an address-space limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "address-sanitized programs cannot run under an address-space limit";
#endif
#endif
  // From too little memory to load the program up to enough for the largest film: each run
  // either cannot start, computes and saves the film, or says in one line that memory ran out.
  WriteBytes(dir_ / "gross.ber", kLargestFilm);
  int outOfMemory = 0;
  bool computed = false;
  for (rlim_t kilobytes = 16 << 10; kilobytes <= 96 << 10 && !computed; kilobytes += 256) {
    SCOPED_TRACE(kilobytes);
    ChildLaunch launch = Launch({"--headless", "gross"});
    launch.memoryLimit = kilobytes << 10;
    const ChildEnd end = RunChild(launch);
    // The loader itself may run out before the program starts, in either of its words.
    if (end.exitCode == 127 && (Names(end.err, "error while loading shared libraries") ||
                                Names(end.err, "Fatal glibc error: cannot allocate memory")))
      continue;
    computed = end.exitCode == 0;
    if (computed) {
      EXPECT_EQ(fs::file_size(dir_ / "gross.osz"), 66410u);
      continue;
    }
    EXPECT_EQ(end.exitCode, 1) << end.err;
    EXPECT_EQ(end.err, "filmview: out of memory\n");
    EXPECT_EQ(FilesHere(), std::vector<std::string>{"gross.ber"}) << "nothing half-written";
    ++outOfMemory;
  }
  EXPECT_TRUE(computed);
  EXPECT_GT(outOfMemory, 0) << "no limit between starting and computing";
}

TEST_F(FilmviewWorld, AsRoot_ReadOnlyAndOthersFilmsKept) {
  if (geteuid() != 0) GTEST_SKIP() << "the refusal of root itself";
  const struct {
    const char* name;
    fs::perms perms;
    uid_t owner;
  } cases[] = {{"readonly", fs::perms(0444), 0}, {"others", fs::perms(0666), kUnprivilegedId}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path film = dir_ / (std::string(c.name) + ".osz");
    WriteBytes(film, "Hold this film");
    fs::permissions(film, c.perms);
    ASSERT_EQ(chown(film.c_str(), c.owner, c.owner), 0);
    const ChildEnd end = Run({"--headless", "--keys",
                              "K{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}" + std::string(c.name) +
                                  "{Enter}J{idle 2}{Esc}"});
    EXPECT_EQ(end.exitCode, 0) << end.err;
    EXPECT_TRUE(Names(end.err, std::string(c.name) + ".osz konnte nicht gespeichert werden"))
        << end.err;
    EXPECT_EQ(ReadBytes(film), "Hold this film");
    struct stat info {};
    ASSERT_EQ(stat(film.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, c.owner);
  }
}

}  // namespace

}  // namespace filmview
