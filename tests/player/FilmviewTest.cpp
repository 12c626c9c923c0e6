// The built filmview program in scripted headless sessions, each in a fresh directory: exit
// codes, the one line of a refusal, the files written and the snapshot pixels.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>  // RLIMIT_FSIZE: a disk that fills up
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "FakeDisplay.hpp"       // a display that is not there
#include "SanitizerReports.hpp"  // MarkSanitizerReports
#include "ScratchDirectory.hpp"  // ScratchDirectory, ReadBytes, WriteBytes
#include "Unprivileged.hpp"      // DropPrivileges
#include "platform/Png.hpp"      // ReadPng, for the snapshots

namespace filmview {

namespace fs = std::filesystem;

namespace {

/// How the program is started besides its arguments.
struct RunOptions {
  fs::path directory;              // where it runs; empty: the session's directory
  rlim_t fileSizeLimit = 0;        // when not 0, no file may grow beyond it: a disk that fills up
  bool unprivileged = false;       // run as an ordinary user that must not write the directory
  // Matters only together with unprivileged: it skips the probe that would end the run with code
  // 124.
  bool mayWriteDirectory = false;  // that user may write it after all
  // The locale of the run: LC_ALL=C pins German unless a test asks for another.
  std::vector<std::pair<std::string, std::string>> locale = {{"LC_ALL", "C"}};
};

struct Outcome {
  int exitCode = -1;  // -1: killed or did not end in time
  std::string out;
  std::string err;
};

// Each test runs filmview in a fresh directory of its own.
class Filmview : public ::testing::Test {
 protected:
  /// Runs filmview in the session's directory; unsetDisplay takes away every display.
  Outcome Run(const std::vector<std::string>& arguments, bool unsetDisplay = false,
              const RunOptions& options = {}) {
    // The captures lie in the session's directory even when the program runs in another one, so a
    // listing of that other directory shows only what the program did there.
    const fs::path outFile = dir_ / ".out", errFile = dir_ / ".err";
    const fs::path here = options.directory.empty() ? dir_ : options.directory;
    const pid_t child = fork();
    if (child == 0) {
      MarkSanitizerReports();
      // Codes 124 to 127 come from this child before filmview runs: 124 for a directory that can
      // be written after all, 125 for a limit or a change of user that failed, 126 for the
      // directory, 127 for execv. The tests expect 0, 1 or 2 from the program itself, so a broken
      // setup does not pass for a refusal.
      if (chdir(here.c_str()) != 0) _exit(126);
      // Both captures are opened before privileges are dropped. The open descriptors survive the
      // change of user and execv, so an ordinary user can still write to files it could not
      // create.
      const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      dup2(err, 2);
      if (options.fileSizeLimit != 0) {
        // SIGXFSZ as a shell leaves it, which would end the program: it must ignore the
        // signal itself, so that the write fails with EFBIG, as a full disk fails it.
        signal(SIGXFSZ, SIG_DFL);
        // Soft and hard limit are set alike. They hold for everything the process writes to a
        // file, its redirected output included.
        const rlimit limit{options.fileSizeLimit, options.fileSizeLimit};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
      }
      if (options.unprivileged) {
        // The change of user must come before the probe below, since root could create the file
        // whatever the permissions say. The probe's relative name lands in the directory entered
        // by chdir above.
        if (!DropPrivileges()) _exit(125);
        // The session must really be unable to write here, root or not.
        if (!options.mayWriteDirectory && open("probe", O_WRONLY | O_CREAT | O_EXCL, 0644) >= 0)
          _exit(124);
      }
      // The changes are made in the child, so the environment of the test process stays as it is.
      // An empty value removes the variable, which is how a test lets LANG decide in place of
      // LC_ALL.
      for (const auto& [variable, value] : options.locale) {
        if (value.empty())
          unsetenv(variable.c_str());
        else
          setenv(variable.c_str(), value.c_str(), 1);
      }
      // Without the fixed driver SDL could settle on one that needs no display, and the program
      // would start after all.
      if (unsetDisplay) {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_VIDEODRIVER", "x11", 1);
      }
      // execv takes pointers to writable, null-terminated strings and an array closed by a null
      // pointer. The strings in copies must stay alive and unmoved until the call, so the pointers
      // are taken only once the vector is full.
      std::vector<char*> argv;
      std::string program = FILMVIEW_PROGRAM;
      argv.push_back(program.data());
      std::vector<std::string> copies = arguments;
      for (auto& a : copies) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    Outcome outcome;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // With WNOHANG, waitpid gives 0 as long as the child runs, so the loop looks every 5 ms and
    // can give up after 60 seconds instead of hanging the whole test run.
    while (waitpid(child, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(child, SIGKILL);
        // The blocking wait collects the killed child, which would otherwise stay behind as a
        // zombie. The outcome goes back with exitCode still -1 and empty texts.
        waitpid(child, &status, 0);
        ADD_FAILURE() << "filmview did not end";
        return outcome;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A child ended by a signal has no exit status, so exitCode keeps its -1 and matches none of
    // the expected codes.
    if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    outcome.out = ReadBytes(outFile);
    outcome.err = ReadBytes(errFile);
    // The captures have to go before returning: FilesHere() lists hidden names too, and the tests
    // compare its list exactly.
    fs::remove(outFile);
    fs::remove(errFile);
    return outcome;
  }
  // Puts the key script first and the further arguments behind it. An empty script is passed on as
  // an empty argument, not left out.
  Outcome Headless(const std::string& keys, std::vector<std::string> more = {},
                   const RunOptions& options = {}) {
    std::vector<std::string> arguments = {"--headless", "--keys", keys};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return Run(arguments, false, options);
  }
  std::vector<std::string> FilesHere() { return FilesIn(dir_); }
  // Lists one level only, with subdirectories by name among the files. A directory iterator
  // promises no order, so the names are sorted to be comparable with a literal list.
  static std::vector<std::string> FilesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  void Write(const std::string& name, const std::string& bytes) { WriteBytes(dir_ / name, bytes); }
  // Counts the pixels of one palette index in a rectangle whose corners both belong to it: 0, 0,
  // 639, 349 covers the whole screen of 640 × 350 = 224000 pixels.
  static int CountColour(const Page& page, std::uint8_t colour, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += page[y * kScreenWidth + x] == colour;
    return n;
  }

  ScratchDirectory scratch_{"filmviewtest-"};
  // Refers into scratch_, which therefore has to be declared, and so constructed, before it.
  const fs::path& dir_ = scratch_.Path();  // the session's directory
};

// Makes name the only display of the programs started while it lives.
class ScopedDisplay {
 public:
  // Changes the environment of the test process itself, which each program started by Run then
  // inherits through fork. All four variables are copied before the first one is changed, and one
  // that was not set is not recorded.
  explicit ScopedDisplay(const std::string& name) {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "ASAN_OPTIONS"}) {
      if (const char* value = getenv(variable)) saved_.emplace_back(variable, value);
    }
    // Either of these could lead SDL to another display or driver than the X display named here.
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    setenv("DISPLAY", name.c_str(), 1);
    // Sanitizer builds: leaks of the D-Bus library SDL loads are its own, not ours.
    const char* asan = getenv("ASAN_OPTIONS");
    // The option is appended, so options already set stay in force: "halt_on_error=1" becomes
    // "halt_on_error=1:detect_leaks=0".
    setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
  }
  // Removes the two variables the constructor set, then puts back what was recorded. A DISPLAY
  // that was unset before is thus unset again, not left as an empty string.
  ~ScopedDisplay() {
    for (const char* variable : {"DISPLAY", "ASAN_OPTIONS"}) unsetenv(variable);
    for (const auto& [variable, value] : saved_) setenv(variable.c_str(), value.c_str(), 1);
  }
  // A copy would restore the environment a second time, at the end of its own life.
  ScopedDisplay(const ScopedDisplay&) = delete;
  ScopedDisplay& operator=(const ScopedDisplay&) = delete;

 private:
  std::vector<std::pair<std::string, std::string>> saved_;  // the variables as they were
};

// Counts line ends, so a message without a final newline counts as 0 lines; a test that asks for 1
// also asks for the newline.
int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The search goes on one character after each hit, so overlapping hits count: "aa" occurs twice in
// "aaa".
int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Passes n dialog questions by, each with Enter alone.
std::string Enters(int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += "{Enter}";
  return keys;
}

TEST_F(Filmview, Help_AnswersAndEnds) {
  for (const char* option : {"--help", "-h"}) {
    SCOPED_TRACE(option);
    const auto help = Run({option});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    EXPECT_NE(help.out.find("F11, Alt+Enter"), std::string::npos) << "and the keys";
    EXPECT_EQ(help.err, "");
    EXPECT_TRUE(FilesHere().empty()) << "nothing written";
  }
}

TEST_F(Filmview, Version_AnswersAndEnds) {
  const auto version = Run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // rfind with position 0 can match only at the very start, so this asks for a prefix and leaves
  // the version itself open.
  EXPECT_EQ(version.out.rfind("filmview ", 0), 0u) << version.out;
  EXPECT_TRUE(FilesHere().empty()) << "nothing written";
}

// A command line that is not understood ends with 2, while work that fails ends with 1 in the
// tests further down. The refusal must quote the part it stumbled over, such as the option, the
// key name or the coordinates. In {click 640 10} the column is one beyond the last, 639.
TEST_F(Filmview, NotUnderstood_OneClearLine) {
  struct Case {
    std::vector<std::string> arguments;
    std::string named;
  };
  const std::vector<Case> cases = {
      {{"--fast"}, "--fast"},
      {{"--headless", "--keys"}, "--keys"},
      {{"--headless", "--keys", "{Escape}"}, "{Escape}"},
      {{"--headless", "--keys", "ab{idle"}, "\"{\""},
      {{"--headless", "--keys", "\xE2\x82\xAC"}, "\xE2\x82\xAC"},  // € has no code in CP437
      {{"--headless", "--keys", "{click 640 10}"}, "640 10"},
      {{"--export", "a.png", "--scale", "5"}, "--scale"},
      {{"--scale", "2"}, "--export"},
      {{"--lang", "fr"}, "--lang is de|en"},
      {{"--lang"}, "--lang needs a value"},
      {{"--lang", "en", "--lang", "de"}, "--lang given twice"},
  };
  for (const auto& c : cases) {
    const auto outcome = Run(c.arguments);
    EXPECT_EQ(outcome.exitCode, 2) << c.named;
    EXPECT_EQ(Lines(outcome.err), 1) << outcome.err;
    EXPECT_NE(outcome.err.find(c.named), std::string::npos) << outcome.err;
  }
  EXPECT_TRUE(FilesHere().empty()) << "nothing written";
}

// The language comes from --lang, else from the locale; the command line's own errors and
// --info stay English.
TEST_F(Filmview, Language_OptionThenLocale) {
  using Locale = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    std::vector<std::string> language;
    Locale locale;
    std::string message;
  };
  // The empty values take LC_ALL and LC_MESSAGES out of the environment. Both rank above LANG, so
  // a value left over from the machine running the tests would otherwise decide.
  const Locale english = {{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "en_GB.UTF-8"}};
  // The locale C gives German and a French locale gives English. LANGUAGE changes nothing under
  // the locale C, and --lang wins over the locale in both directions.
  const std::vector<Case> cases = {
      {{}, {{"LC_ALL", "C"}}, "nix nicht gefunden\n"},
      {{}, english, "nix not found\n"},
      {{}, {{"LC_ALL", "C"}, {"LANGUAGE", "en"}}, "nix nicht gefunden\n"},
      {{}, {{"LC_ALL", "fr_FR.UTF-8"}}, "nix not found\n"},
      {{"--lang", "en"}, {{"LC_ALL", "C"}}, "nix not found\n"},
      {{"--lang", "de"}, english, "nix nicht gefunden\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = c.language;
    // Exporting a film that does not exist is a short way to a translated message: it fails before
    // any picture is written.
    for (const char* more : {"--export", "x.png", "nix"}) arguments.push_back(more);
    const auto outcome = Run(arguments, false, RunOptions{.directory = {}, .locale = c.locale});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, c.message) << c.locale.back().second;
  }
  const auto unknown = Run({"--fast"}, false, RunOptions{.directory = {}, .locale = english});
  EXPECT_EQ(unknown.err, "filmview: unknown option --fast (try --help)\n");
  // The temporary stream is closed at the end of this statement, so the bytes are in the file
  // before the program starts.
  std::ofstream(dir_ / "odd.ber") << "x\r\n";
  const auto info =
      Run({"--info", "odd.ber"}, false, RunOptions{.directory = {}, .locale = english});
  // The exit code is left open here; only the language of both outputs counts.
  EXPECT_EQ(info.err.find("nicht"), std::string::npos) << info.err;
  EXPECT_EQ(info.out.find("nicht"), std::string::npos) << info.out;
}

TEST_F(Filmview, NoDisplay_MessageNamesHeadless) {
  const auto outcome = Run({}, true);
  // The code alone could also come from a start that failed inside Run, such as 127 from execv.
  // The text checked below tells a real refusal apart.
  EXPECT_NE(outcome.exitCode, 0);
  EXPECT_EQ(Lines(outcome.err), 1) << outcome.err;
  EXPECT_NE(outcome.err.find("--headless"), std::string::npos) << outcome.err;
}

TEST_F(Filmview, DisplayWithoutServer_OneLineNamesIt) {
  const FakeDisplay display(/*takesConnections=*/false);
  ASSERT_TRUE(display.ok());
  // Declared after the fake display and so destroyed before it: the environment no longer names
  // the display by the time it goes away.
  const ScopedDisplay only(display.Name());
  const auto outcome = Run({});
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(Lines(outcome.err), 1) << "no messages of the window system's own: " << outcome.err;
  EXPECT_NE(outcome.err.find("DISPLAY=" + display.Name()), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find("--headless"), std::string::npos) << outcome.err;
}

TEST_F(Filmview, NoFiles_DefaultSavedScriptEnds) {
  for (const std::string keys : {"", "{Esc}", "{idle 20}BFAZ<>()*/{Backspace}C{Up}{Down}"}) {
    SCOPED_TRACE(keys);
    // The directory is made anew for each script, so the film found afterwards was written by this
    // very run. Its name and size must not depend on the keys pressed.
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    const auto outcome = Headless(keys);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(FilesHere(), std::vector<std::string>{"squeeze1.osz"});
    EXPECT_EQ(fs::file_size(dir_ / "squeeze1.osz"), 3403u);
  }
}

TEST_F(Filmview, ThreadSetting_SameFilmBadOneSaid) {
  const char* before = std::getenv("FILMVIEW_THREADS");
  // Copied at once, as the setenv calls below may invalidate the pointer from getenv. The pointer
  // itself is used later only to tell an unset variable from an empty one.
  const std::string kept = before ? before : "";
  std::string first;
  // The flag says whether the value is accepted without a word. An empty value counts as accepted;
  // a word or 0 is named on standard error, yet the run still ends with 0.
  const std::pair<const char*, bool> settings[] = {{"1", true}, {"2", true},     {"5", true},
                                                   {"", true},  {"drei", false}, {"0", false}};
  for (const auto& [setting, understood] : settings) {
    SCOPED_TRACE(setting);
    setenv("FILMVIEW_THREADS", setting, 1);
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    const auto outcome = Headless("{Esc}");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.err.find("FILMVIEW_THREADS") != std::string::npos, !understood)
        << outcome.err;
    const std::string film = ReadBytes(dir_ / "squeeze1.osz");
    // The film of the first setting becomes the measure for all the others, so the number of
    // threads must not change a single byte.
    if (first.empty()) first = film;
    // Compared as a plain truth value, so that a failure does not print the binary content of two
    // films.
    EXPECT_TRUE(film == first) << "the film differs";
  }
  if (before) {
    setenv("FILMVIEW_THREADS", kept.c_str(), 1);
  } else {
    unsetenv("FILMVIEW_THREADS");
  }
}

TEST_F(Filmview, SeedFromTheEnvironment_AsTheOptionsBadOneSaid) {
  Write("zwei.ber", "Zwei Zustaende\r\n6.0 15 127\r\n1 1\r\n1.0 0.0\r\n0.0 1.0\r\n");
  // Computes zwei.osz once; the runs below then open this same film and differ in their seed
  // alone.
  ASSERT_EQ(Headless("{Esc}", {"zwei"}).exitCode, 0);
  // The picture of 101 energies measured: the same seed draws the same histogram.
  const auto measured = [this](const char* seed, std::vector<std::string> more) {
    RunOptions options;
    // Added behind the default entry, so LC_ALL=C stays and the messages remain German where they
    // are translated. An empty seed makes Run remove the variable.
    options.locale.emplace_back("FILMVIEW_SEED", seed);  // the environment of the run
    std::vector<std::string> arguments = {"--keys", "MR",     "--export",
                                          "h.png",  "--film", "zwei.osz"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    const Outcome outcome = Run(arguments, false, options);
    EXPECT_EQ(outcome.exitCode, 0) << seed << ": " << outcome.err;
    return std::pair{outcome.err, ReadBytes(dir_ / "h.png")};
  };
  // The reference run has no variable set and takes its seed from the option; it must be silent.
  const auto [quiet, seven] = measured("", {"--seed", "7"});
  ASSERT_EQ(quiet, "");
  const std::string said =
      "filmview: FILMVIEW_SEED is not a whole number from 0 to 18446744073709551615; the clock "
      "seeds\n";
  struct Case {
    const char* seed;
    std::vector<std::string> more;
    std::string err;
    bool asSeven;
  };
  // The limits are those of an unsigned 64-bit number: 18446744073709551615 is 2^64 - 1 and
  // accepted, one more is refused, and so is -1. Only runs seeded with 7 are compared with the
  // reference picture, since a seed from the clock has no picture known beforehand.
  const std::vector<Case> cases = {
      {"7", {}, "", true},
      {"drei", {"--seed", "7"}, "", true},  // the option wins and the variable is not read
      {"drei", {}, said, false},
      {"-1", {}, said, false},
      {"18446744073709551616", {}, said, false},
      {"18446744073709551615", {}, "", false},
  };
  for (const Case& c : cases) {
    const auto [err, picture] = measured(c.seed, c.more);
    EXPECT_EQ(err, c.err) << c.seed;
    if (c.asSeven) {
      EXPECT_TRUE(picture == seven) << c.seed << ": another histogram";
    }
  }
}

TEST_F(Filmview, CoefficientFile_ComputedToFilm) {
  for (const std::string argument : {"zwei", "zwei.ber"}) {
    SCOPED_TRACE(argument);
    // Takes away the film of the round before, so that the second spelling of the argument must
    // compute and save it again.
    fs::remove(dir_ / "zwei.osz");
    Write("zwei.ber", "Zwei Zustaende\r\n6.0 15 127\r\n1 1\r\n1.0 0.0\r\n0.0 1.0\r\n");
    const auto outcome = Headless("", {argument});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    // squeeze1.osz is not in the list: with a coefficient file given, the default film is not
    // saved as well.
    EXPECT_EQ(FilesHere(), (std::vector<std::string>{"zwei.ber", "zwei.osz"}));
  }
}

TEST_F(Filmview, Snapshots_FilmWhiteAndHelp) {
  // Each {shot} records the screen at its place in the script, so the order of the keys decides
  // what a picture holds. The x after the white page and after the help leaves that screen again
  // before the next key.
  const auto outcome =
      Headless("{shot play.png}A{idle 1}{shot overlay.png}FW{shot white.png}xH{shot help.png}x");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  const auto play = ReadPng((dir_ / "play.png").string());
  const auto overlay = ReadPng((dir_ / "overlay.png").string());
  const auto white = ReadPng((dir_ / "white.png").string());
  const auto help = ReadPng((dir_ / "help.png").string());
  // Asserted, not expected, because the optionals are dereferenced right after.
  ASSERT_TRUE(play && overlay && white && help);
  // One red curve in the density panel, then all sixteen frames piled up.
  const int redPlaying = CountColour(*play, 4, 35, 25, 451, 231);
  const int redPiled = CountColour(*overlay, 4, 35, 25, 451, 231);
  // The counted rectangle is 417 columns wide, from 35 to 451, so a single curve across it has
  // about one red pixel or more in every column.
  EXPECT_GT(redPlaying, 400);
  // Where curves cross or lie on each other a pixel counts once, so sixteen frames give far less
  // than sixteen times the red; three times is enough to tell them apart.
  EXPECT_GT(redPiled, 3 * redPlaying);
  EXPECT_EQ(CountColour(*white, 15, 0, 0, 639, 349), 640 * 350);
  // The help screen: blue text screen with yellow letters in the first row of cells.
  EXPECT_GT(CountColour(*help, 1, 0, 0, 639, 349), 640 * 350 / 2);
  EXPECT_GT(CountColour(*help, 14, 0, 0, 639, 13), 100);
}

TEST_F(Filmview, Dialog_FilmUnderTypedName) {
  // Six questions are passed with Enter before the name is typed. The ending .txt is not kept: the
  // film is saved as lesson.osz, beside the default film written at the start.
  const auto outcome = Headless("K{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}lesson.txt{Enter}");
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(FilesHere(), (std::vector<std::string>{"lesson.osz", "squeeze1.osz"}));
  EXPECT_EQ(fs::file_size(dir_ / "lesson.osz"), 3383u);
}

TEST_F(Filmview, ScriptEndsInDialog_NoHalfFile) {
  // The script runs out with the dialog still open. That is a normal end with code 0, and nothing
  // from the unfinished dialog may be on disk.
  const auto outcome = Headless("Q{Enter}{Enter}");
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(FilesHere(), std::vector<std::string>{"squeeze1.osz"});
}

TEST_F(Filmview, ShellCommands_ExitAndFiles) {
  ASSERT_EQ(Run({"--headless"}).exitCode, 0);  // writes squeeze1.osz
  Write("kaputt.osz", "kein Film");
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::vector<std::string> files;  // besides squeeze1.osz and kaputt.osz
  };
  // An option that does not fit the kind of picture, here --frame-ms for a PNG, is refused with 2
  // before anything is written. A film that cannot be found or read, or a target directory that
  // does not exist, gives 1. One bad film among several is enough to make --info end with 1.
  const std::vector<Case> cases = {
      {{"--export", "period.gif"}, 0, {"period.gif"}},
      {{"--export", "first.png", "--film", "squeeze1.osz", "--frame-ms", "40"}, 2, {}},
      {{"--export", "first.png", "--film", "squeeze1.osz"}, 0, {"first.png"}},
      {{"--export", "x.gif", "--film", "fehlt.osz"}, 1, {}},
      {{"--export", "x.gif", "--film", "kaputt.osz"}, 1, {}},
      {{"--export", "nosuchdir/x.gif"}, 1, {}},
      {{"--info", "squeeze1.osz"}, 0, {}},
      {{"--info", "--json", "squeeze1.osz", "kaputt.osz"}, 1, {}},
  };
  for (const auto& c : cases) {
    // Needs at least two arguments in each case, as the second one is used unconditionally.
    SCOPED_TRACE(c.arguments.front() + " " + c.arguments[1]);
    // FilesHere() gives a finished list, so removing files does not disturb a directory iteration
    // still under way.
    for (const auto& name : FilesHere())
      if (name != "squeeze1.osz" && name != "kaputt.osz") fs::remove(dir_ / name);
    const auto outcome = Run(c.arguments);
    EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err;
    // Built from the files of the case and the two that are always there, then sorted as
    // FilesHere() sorts its result.
    std::vector<std::string> expected = c.files;
    expected.push_back("kaputt.osz");
    expected.push_back("squeeze1.osz");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesHere(), expected);
  }
  EXPECT_EQ(ReadBytes(dir_ / "squeeze1.osz").size(), 3403u) << "the film is only read";
}

TEST_F(Filmview, Export_FirstFrameAsScreen) {
  ASSERT_EQ(Headless("{shot screen.png}").exitCode, 0);
  ASSERT_EQ(Run({"--export", "lesson.png"}).exitCode, 0);
  ASSERT_EQ(Run({"--export", "lesson.gif"}).exitCode, 0);
  const auto screen = ReadPng((dir_ / "screen.png").string());
  const auto lesson = ReadPngRgb((dir_ / "lesson.png").string());
  ASSERT_TRUE(screen && lesson);
  ASSERT_EQ(lesson->width, 640);
  ASSERT_EQ(lesson->height, 480);
  // Every exported row repeats a screen row; the top and bottom rows are the screen's.
  for (int x = 0; x < 640; ++x) {
    // The screen snapshot holds palette indices and the export holds RGB values, so the index goes
    // through the palette before comparing.
    EXPECT_EQ(lesson->pixels[x], kEgaPalette[(*screen)[x]]) << x;
    EXPECT_EQ(lesson->pixels[479 * 640 + x], kEgaPalette[(*screen)[349 * 640 + x]]) << x;
  }
  // The six-byte signature at the start of a GIF file; the pictures inside are not examined here.
  EXPECT_EQ(ReadBytes(dir_ / "lesson.gif").substr(0, 6), "GIF89a");
}

// Each view exports its own density panel; the panels beside it are the position export's.
TEST_F(Filmview, ExportViews_OwnDensityPanel) {
  ASSERT_EQ(Run({"--export", "position.png"}).exitCode, 0);
  ASSERT_EQ(Run({"--export", "momentum.png", "--view", "momentum"}).exitCode, 0);
  ASSERT_EQ(Run({"--export", "wigner.gif", "--view", "wigner"}).exitCode, 0);
  ASSERT_EQ(Run({"--export", "wigner.png", "--view", "wigner"}).exitCode, 0);
  ASSERT_EQ(Run({"--export", "reim.png", "--view", "reim"}).exitCode, 0);
  ASSERT_EQ(Run({"--export", "phase.gif", "--view", "phase"}).exitCode, 0);
  ASSERT_EQ(Run({"--export", "phase.png", "--view", "phase"}).exitCode, 0);
  const auto position = ReadPngRgb((dir_ / "position.png").string());
  const auto momentum = ReadPngRgb((dir_ / "momentum.png").string());
  const auto wigner = ReadPngRgb((dir_ / "wigner.png").string());
  const auto reim = ReadPngRgb((dir_ / "reim.png").string());
  const auto phase = ReadPngRgb((dir_ / "phase.png").string());
  ASSERT_TRUE(position && momentum && wigner && reim && phase);
  // Turns a row of the 350-row screen into one of the 480 exported rows. The division rounds down,
  // and the added 1 moves on to a row that lies within the wanted one: 25 gives 34 + 1 = 35, and
  // 35 × 350 / 480 is 25.5, while 34 would give 24.8 and belong to the row above.
  const auto at = [](const auto& png, int x, int screenY) {
    return png->pixels[(screenY * 480 / 350 + 1) * 640 + x];
  };
  const auto colour = [](Colour c) { return kEgaPalette[PaletteIndex(c)]; };
  int differentMomentum = 0, magenta = 0, differentBeside = 0, imaginary = 0, wheel = 0;
  // Walks the density panel from column 35 to 450, where the views have to differ, and then the
  // columns from 470 on, where wigner, reim and phase must equal the position export.
  for (int y = 25; y <= 230; ++y) {
    for (int x = 35; x <= 450; ++x) {
      differentMomentum += at(momentum, x, y) != at(position, x, y);
      magenta += at(wigner, x, y) == colour(Colour::Magenta);
      imaginary += at(reim, x, y) == colour(Colour::Red);  // Im ψ's curve
      wheel += at(phase, x, y) == colour(Colour::Yellow);  // the fill at 60°
    }
    for (int x = 470; x < 640; ++x) {
      differentBeside += at(wigner, x, y) != at(position, x, y);
      differentBeside += at(reim, x, y) != at(position, x, y);
      differentBeside += at(phase, x, y) != at(position, x, y);
    }
  }
  // The lower bounds only ask that each view has clearly drawn something of its own. The count
  // beside the panel is strict: one differing pixel in one of the three views fails the test.
  EXPECT_GT(differentMomentum, 200);
  EXPECT_GT(magenta, 50) << "the squeezed state's peak of 1/π";
  EXPECT_GT(imaginary, 200);
  EXPECT_GT(wheel, 200);
  EXPECT_EQ(differentBeside, 0);
  EXPECT_EQ(ReadBytes(dir_ / "wigner.gif").substr(0, 6), "GIF89a");
  EXPECT_EQ(ReadBytes(dir_ / "phase.gif").substr(0, 6), "GIF89a");
}

TEST_F(Filmview, Export_FilmAskedForOrNone) {
  // One good file and two bad ones: komma.ber has a decimal comma in its second line, and leer.ber
  // has no coefficients after its head.
  Write("zwei.ber", "Zwei Zustaende\r\n6.0 15 127\r\n1 1\r\n1.0 0.0\r\n0.0 1.0\r\n");
  Write("komma.ber", "Komma\r\n1,5 15 127\r\n1 1\r\n1.0 0.0\r\n");
  Write("leer.ber", "Leer\r\n6.0 15 127\r\n1 1\r\n");
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string named;               // in the one line of a refusal
    std::vector<std::string> files;  // written besides the coefficient files
  };
  // A refusal must leave neither a picture nor a film behind. The default film must not be
  // exported in place of the one asked for.
  const std::vector<Case> cases = {
      {{"--export", "x.png", "zwei"}, 0, "", {"x.png", "zwei.osz"}},
      {{"--export", "x.png", "komma"}, 1, "komma.ber", {}},
      {{"--export", "x.gif", "leer.ber"}, 1, "leer.ber", {}},
      {{"--export", "x.png", "fehlt"}, 1, "fehlt", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const auto outcome = Run(c.arguments);
    EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err;
    std::vector<std::string> expected = c.files;
    for (const char* name : {"komma.ber", "leer.ber", "zwei.ber"}) expected.push_back(name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesHere(), expected);
    if (c.exitCode != 0) {
      EXPECT_EQ(Lines(outcome.err), 1) << outcome.err;
      EXPECT_NE(outcome.err.find(c.named), std::string::npos) << outcome.err;
    }
    // Clears what a successful case wrote, so that the next case finds just the three coefficient
    // files.
    for (const auto& name : c.files) fs::remove(dir_ / name);
  }
}

TEST_F(Filmview, Export_NeverReplacesAFilm) {
  ASSERT_EQ(Run({"--headless"}).exitCode, 0);  // writes squeeze1.osz
  const std::string film = ReadBytes(dir_ / "squeeze1.osz");
  // Film bytes under a picture's name: this file can be recognised as a film by its content only.
  Write("film.png", film);
  Write("zwei.ber", "Zwei Zustaende\r\n6.0 15 127\r\n1 1\r\n1.0 0.0\r\n0.0 1.0\r\n");
  Write("zwei.osz", "someone's film");
  Write("kaputt.osz", "kein Film");
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string named;  // in the lines on standard error
  };
  // An existing zwei.osz is kept, yet the export itself succeeds. Target and film count as the
  // same file even when the path or the case of the letters is written differently, which is a
  // mistake in the command line and gives 2. A target that merely turns out to hold some film
  // gives 1.
  const std::vector<Case> cases = {
      {{"--export", "x.png", "zwei"}, 0, "zwei.osz existiert schon"},
      {{"--export", "film.png", "--film", "film.png"}, 2, "would replace the film it shows"},
      {{"--export", "./film.png", "--film", "Film.PNG"}, 2, "would replace the film it shows"},
      {{"--export", "film.png", "--film", "squeeze1.osz"}, 1, "film.png is a film file"},
      {{"--export", "x.gif", "squeeze1.osz"}, 2, "--film squeeze1.osz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[1] + " " + c.arguments.back());
    // Removed before each run, so that its presence afterwards shows whether this run wrote it.
    fs::remove(dir_ / "x.png");
    const auto outcome = Run(c.arguments);
    EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err;
    EXPECT_NE(outcome.err.find(c.named), std::string::npos) << outcome.err;
    // The damaged film lies there so that reading the directory has something to report; the
    // report may come once at most.
    EXPECT_LE(Occurrences(outcome.err, "kaputt.osz keine"), 1) << "each catalog line once";
    EXPECT_EQ(ReadBytes(dir_ / "zwei.osz"), "someone's film");
    EXPECT_EQ(ReadBytes(dir_ / "film.png"), film);
    EXPECT_EQ(ReadBytes(dir_ / "squeeze1.osz"), film);
    EXPECT_EQ(fs::exists(dir_ / "x.png"), c.exitCode == 0);
  }
  // With the name free again, the same command both exports and saves the film.
  fs::remove(dir_ / "zwei.osz");
  ASSERT_EQ(Run({"--export", "x.gif", "zwei"}).exitCode, 0);
  EXPECT_TRUE(fs::exists(dir_ / "zwei.osz")) << "a film not there yet is still written";
}

TEST_F(Filmview, Pictures_NeverReplaceUserData) {
  ASSERT_EQ(Run({"--headless"}).exitCode, 0);  // writes squeeze1.osz
  const std::string film = ReadBytes(dir_ / "squeeze1.osz");
  const std::string coefficients = "Zwei Zustaende\r\n6.0 15 127\r\n1 1\r\n1.0 0.0\r\n0.0 1.0\r\n";
  Write("zwei.ber", coefficients);
  // Serves as input and as target of the last case, so the export would overwrite its own source.
  Write("c.png", coefficients);
  Write("film.gif", film);
  struct Case {
    std::vector<std::string> arguments;
    std::string named;  // in the lines on standard error
  };
  // Both content and name protect a file. film.gif is refused for what it holds, and new.osz for
  // its name alone, although no such file exists. SQUEEZE1.OSZ shows that the case of the ending
  // does not matter.
  const std::vector<Case> cases = {
      {{"--headless", "--keys", "{shot squeeze1.osz}{Esc}"}, "squeeze1.osz: is a film file"},
      {{"--headless", "--keys", "{shot SQUEEZE1.OSZ}{Esc}"}, "SQUEEZE1.OSZ: is named as a film"},
      {{"--headless", "--keys", "{shot film.gif}{Esc}"}, "film.gif: is a film file"},
      {{"--headless", "--keys", "{shot zwei.ber}{Esc}"}, "zwei.ber: is named as a film"},
      {{"--headless", "--keys", "{shot new.osz}{Esc}"}, "new.osz: is named as a film"},
      {{"--export", "c.png", "c.png"}, "c.png is the coefficient file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const auto outcome = Run(c.arguments);
    EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
    EXPECT_NE(outcome.err.find(c.named), std::string::npos) << outcome.err;
    EXPECT_EQ(ReadBytes(dir_ / "squeeze1.osz"), film);
    EXPECT_EQ(ReadBytes(dir_ / "film.gif"), film);
    EXPECT_EQ(ReadBytes(dir_ / "zwei.ber"), coefficients);
    EXPECT_EQ(ReadBytes(dir_ / "c.png"), coefficients);
    EXPECT_FALSE(fs::exists(dir_ / "new.osz"));
  }
}

TEST_F(Filmview, FilmInDirectory_ReadThere) {
  ASSERT_EQ(Run({"--headless"}).exitCode, 0);  // writes squeeze1.osz
  fs::create_directory(dir_ / "sub");
  // The film now exists only below sub, so it can be found through the given path alone. The list
  // at the end also shows that no new squeeze1.osz was put in the session's directory.
  fs::rename(dir_ / "squeeze1.osz", dir_ / "sub" / "squeeze1.osz");
  const auto outcome = Run({"--export", "x.png", "--film", "sub/squeeze1.osz"});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(FilesHere(), (std::vector<std::string>{"sub", "x.png"}));
}

TEST_F(Filmview, UnwritableSnapshot_FailsRun) {
  struct Case {
    std::string keys;
    int exitCode;
    std::vector<std::string> files;
  };
  // In the last case the snapshot in the middle fails. The one after it is still written, but its
  // success does not turn the exit code back to 0.
  const std::vector<Case> cases = {
      {"{shot a.png}", 0, {"a.png", "squeeze1.osz"}},
      {"{shot /nonexistent/x.png}", 1, {"squeeze1.osz"}},
      {"{shot a.png}{shot /nonexistent/x.png}{shot b.png}", 1, {"a.png", "b.png", "squeeze1.osz"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    const auto outcome = Headless(c.keys);
    EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err;
    EXPECT_EQ(FilesHere(), c.files) << "the run goes on to its end";
    if (c.exitCode != 0) {
      EXPECT_EQ(Lines(outcome.err), 1) << outcome.err;
      EXPECT_NE(outcome.err.find("/nonexistent/x.png"), std::string::npos) << outcome.err;
    }
  }
}

TEST_F(Filmview, UnlistableFolder_FilmThereKept) {
  // The session may enter and write the folder, and read the film in it, but not list it.
  ASSERT_EQ(Run({"--headless"}).exitCode, 0);  // writes squeeze1.osz
  const std::string old = ReadBytes(dir_ / "squeeze1.osz");
  const fs::path shots = dir_ / "shots", locked = dir_ / "locked";
  fs::create_directory(shots);
  fs::create_directory(locked);
  // An ordinary user needs the right to enter this directory to reach the two folders below it.
  fs::permissions(dir_, fs::perms(0755));
  fs::permissions(shots, fs::perms(0777));
  // Differs from the film the session computes, so a silent overwrite would show in the comparison
  // at the end.
  const std::string other = old.substr(0, 100) + "another film, cut short";
  WriteBytes(locked / "squeeze1.osz", other);
  // Write and enter without read: files can be opened by name and created, but the folder cannot
  // be listed.
  fs::permissions(locked, fs::perms(0333));
  const std::string shot = (shots / "play.png").string();
  // The probe for an unwritable directory has to be skipped, since this folder can be written. It
  // would end the run with 124 and leave a file behind.
  const auto outcome = Headless("{shot " + shot + "}", {},
                                RunOptions{.directory = locked,
                                           .fileSizeLimit = 0,
                                           .unprivileged = true,
                                           .mayWriteDirectory = true});
  // The read right must be back before FilesIn(locked) lists the folder, as the tests need not run
  // as root.
  fs::permissions(locked, fs::perms(0755));
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_NE(outcome.err.find("Verzeichnis nicht lesbar"), std::string::npos) << outcome.err;
  // The literal is split after \xBC because a hex escape takes in every hex digit that follows,
  // and the b and e of the next word are hex digits.
  EXPECT_NE(outcome.err.find("squeeze1.osz existiert schon und wird nicht \xC3\xBC"
                             "berschrieben"),
            std::string::npos)
      << outcome.err;
  EXPECT_EQ(ReadBytes(locked / "squeeze1.osz"), other);
  EXPECT_EQ(FilesIn(locked), std::vector<std::string>{"squeeze1.osz"});
  const auto play = ReadPng(shot);
  ASSERT_TRUE(play.has_value());
  EXPECT_GT(CountColour(*play, 4, 35, 25, 451, 231), 400) << "the default film is shown";
}

TEST_F(Filmview, FullDisk_NoFilmLostPlayerGoesOn) {
  // A film of 255 frames of 256 samples takes 66 kB; the disk takes no file beyond 32 kB.
  const std::string head = "6.0 254 255\r\n1 1\r\n1.0 0.0\r\n0.0 1.0\r\n";
  Write("zwei.ber", "Alt\r\n" + head);
  // This run has no limit and leaves a complete old film, which the limited run below must not
  // damage.
  ASSERT_EQ(Headless("", {"zwei"}).exitCode, 0);
  const std::string old = ReadBytes(dir_ / "zwei.osz");
  ASSERT_GT(old.size(), 60000u);
  // The new title and the third coefficient make this a different film of the same size in frames
  // and samples, so zwei.osz no longer matches it.
  Write("zwei.ber", "Neu\r\n" + head + "0.5 0.5\r\n");
  const std::string shot = (dir_ / "play.png").string();
  // Start-up computes and fails to save; so does the dialog after it, which asks first, as
  // zwei.osz holds another film than the one shown; then the old film is chosen with its digit.
  // The film's three coefficients hold too little of the squeezed state, so the dialog asks for
  // their number once more.
  const auto outcome =
      Headless("{shot " + shot + "}Q" + Enters(10) + "J{idle 2}0{idle 2}{Esc}", {"zwei"},
               RunOptions{.directory = {}, .fileSizeLimit = 32768, .unprivileged = false});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  // Two failures, one for the save at the start and one for the dialog's. The first must not keep
  // the player from trying again.
  EXPECT_EQ(Occurrences(outcome.err, "zwei.osz konnte nicht gespeichert werden"), 2) << outcome.err;
  EXPECT_EQ(ReadBytes(dir_ / "zwei.osz"), old) << "the old film byte for byte";
  // An exact list, so a partly written or temporary file left by a failed save would show.
  EXPECT_EQ(FilesHere(), (std::vector<std::string>{"play.png", "zwei.ber", "zwei.osz"}));
  const auto play = ReadPng(shot);
  ASSERT_TRUE(play.has_value());
  EXPECT_GT(CountColour(*play, 4, 35, 25, 451, 231), 400) << "the new film is shown all the same";
}

TEST_F(Filmview, ReadOnlyDir_FilmShownNotSaved) {
  // The session runs as an ordinary user (when the tests run as root) in a directory that
  // user may read but not write; only the snapshots have a place of their own.
  fs::permissions(dir_, fs::perms(0755));
  // The snapshots need a folder that can be written, as they are the only evidence of what the
  // session showed.
  const fs::path locked = dir_ / "locked", shots = dir_ / "shots";
  fs::create_directory(locked);
  fs::create_directory(shots);
  fs::permissions(shots, fs::perms(0777));
  // Read and enter without write. Run's probe checks as the ordinary user that this really holds.
  fs::permissions(locked, fs::perms(0555));
  const std::string play = (shots / "play.png").string(), after = (shots / "after.png").string();
  // The first picture shows the default film, the second the one computed in the dialog. The
  // script goes on after both failed saves.
  const auto outcome =
      Headless("{shot " + play + "}K" + Enters(6) + "lesson{Enter}{idle 2}{shot " + after +
                   "}L{idle 2}{Esc}",
               {}, RunOptions{.directory = locked, .fileSizeLimit = 0, .unprivileged = true});
  // Write access is given back before the checks, so that the folder can be handled normally from
  // here on.
  fs::permissions(locked, fs::perms(0755));
  // 124 is the code of Run's probe, not of filmview. Without an unwritable directory the checks
  // below would mean nothing, so the test stops here.
  ASSERT_NE(outcome.exitCode, 124) << "the session could write its directory";
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_NE(outcome.err.find("squeeze1.osz konnte nicht gespeichert werden"), std::string::npos)
      << outcome.err;
  EXPECT_NE(outcome.err.find("lesson.osz konnte nicht gespeichert werden"), std::string::npos)
      << outcome.err;
  EXPECT_TRUE(FilesIn(locked).empty());
  for (const auto& shot : {play, after}) {
    SCOPED_TRACE(shot);
    const auto page = ReadPng(shot);
    ASSERT_TRUE(page.has_value());
    EXPECT_GT(CountColour(*page, 4, 35, 25, 451, 231), 400) << "the film, not an empty panel";
  }
}

TEST_F(Filmview, ReadOnlyFilm_NotReplacedAfterJ) {
  // In a directory everyone may write, the rename of a save needs no right on the old file.
  if (geteuid() != 0) GTEST_SKIP() << "only root can hand files to another user";
  fs::permissions(dir_, fs::perms(0777));
  const std::string old = "Hold this film: it is read-only";
  Write("lesson.osz", old);
  // The film belongs to the session's own user but has no write right. J agrees to replace it, and
  // the save must still respect the file's mode.
  fs::permissions(dir_ / "lesson.osz", fs::perms(0444));
  ASSERT_EQ(chown((dir_ / "lesson.osz").c_str(), kUnprivilegedId, kUnprivilegedId), 0);
  const auto outcome = Headless(
      "K" + Enters(6) + "lesson{Enter}J{idle 2}{Esc}", {},
      RunOptions{
          .directory = {}, .fileSizeLimit = 0, .unprivileged = true, .mayWriteDirectory = true});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_NE(outcome.err.find("lesson.osz konnte nicht gespeichert werden"), std::string::npos)
      << outcome.err;
  EXPECT_EQ(ReadBytes(dir_ / "lesson.osz"), old);
  // squeeze1.osz was saved in this same directory, which shows that the refusal came from the
  // read-only film and not from the directory.
  EXPECT_EQ(FilesHere(), (std::vector<std::string>{"lesson.osz", "squeeze1.osz"}));
}

}  // namespace

}  // namespace filmview
