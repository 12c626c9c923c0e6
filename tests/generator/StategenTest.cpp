// Runs the built stategen in a fresh directory and checks the five files it writes.
#include <gtest/gtest.h>
#include <sys/wait.h>  // WEXITSTATUS of the program run

#include <cmath>
#include <cstdlib>  // system, mkdtemp
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "ChildProgram.hpp"      // ChildLaunch, RunChild: under a file-size limit
#include "SanitizerReports.hpp"  // MarkSanitizerReports
#include "Unprivileged.hpp"      // kUnprivilegedId
#include "files/NumberFormat.hpp"

namespace filmview {

namespace {

namespace fs = std::filesystem;

// One written file taken apart by Parse: the title, the two lines after it and one pair of real
// and imaginary part for each further line of the right length. With fewer than three lines it
// stays empty.
struct GeneratedFile {
  std::string title;
  std::string lines[2];  // lines 2 and 3
  std::vector<std::pair<long double, long double>> coefficients;
};

// Gives each test a directory of its own. A test starts the program there, with Run or as a child
// process, and then looks at the names and contents it left.
class Stategen : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "stategenXXXXXX").string();
    // mkdtemp replaces the six X in place, so it needs the string's writable buffer.
    dir_ = ::mkdtemp(pattern.data());
  }
  void TearDown() override {
    // With an error code the removal does not throw, so a failed clean-up cannot end the test
    // program.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // Runs stategen in the directory with the arguments (words for the shell) and the
  // environment's language pinned by the settings for env; returns its exit code.
  int Run(const std::string& arguments = "", const std::string& environment = "LC_ALL=C") {
    MarkSanitizerReports();
    // The redirections come after the cd, so stderr.txt lands in the test directory and shows up
    // in Names(). stdout.txt is added only when there are arguments. The environment is not
    // quoted, so that it may hold several words for env, such as an option and a setting.
    const std::string command = "cd '" + dir_.string() + "' && env " + environment + " '" +
                                STATEGEN_PATH "' " + arguments + " 2>stderr.txt" +
                                (arguments.empty() ? "" : " >stdout.txt");
    const int status = std::system(command.c_str());
    // A shell that did not exit normally gives −1, which no exit code can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Binary mode keeps CR LF as it stands. A file that cannot be opened reads as an empty string,
  // so an empty result does not prove that the file exists.
  std::string Read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Splits a file into its CR LF lines, checking the written form of every line on the way.
  GeneratedFile Parse(const std::string& name) const {
    const std::string text = Read(name);
    GeneratedFile file;
    EXPECT_TRUE(text.size() >= 2 && text.substr(text.size() - 2) == "\r\n") << name;
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
      const auto end = text.find("\r\n", start);
      if (end == std::string::npos) break;
      lines.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "every line ends in CR LF";
    if (lines.size() < 3) return file;
    file.title = lines[0];
    file.lines[0] = lines[1];
    file.lines[1] = lines[2];
    for (std::size_t i = 3; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      // Two numbers of 23 characters and a blank between them make 47. A number is a blank or
      // minus, one digit, the point, 14 digits, E, a sign and four digits: 1 + 1 + 1 + 14 + 1 + 1
      // + 4 = 23.
      EXPECT_EQ(line.size(), 47u) << name << " line " << i + 1;
      // The offsets below hold for 47 characters only. A line of another length is left out, so
      // the number of coefficients falls short as well.
      if (line.size() != 47) continue;
      for (const std::string& part : {line.substr(0, 23), line.substr(24, 23)}) {
        EXPECT_TRUE(part[0] == ' ' || part[0] == '-');
        EXPECT_EQ(part[2], '.');
        EXPECT_EQ(part.substr(17, 1), "E");
        EXPECT_TRUE(part[18] == '+' || part[18] == '-');
      }
      EXPECT_EQ(line[23], ' ');
      // The blank in the place of a plus sign is cut off before the number is read.
      const auto re = ParseReal(line.substr(line[0] == ' ' ? 1 : 0, line[0] == ' ' ? 22 : 23));
      const auto im = ParseReal(line.substr(line[24] == ' ' ? 25 : 24));
      EXPECT_TRUE(re && im) << line;
      // A number that cannot be read becomes NaN. The entry keeps its place, so the index is still
      // n, and comparisons with it fail.
      file.coefficients.emplace_back(re.value_or(NAN), im.value_or(NAN));
    }
    return file;
  }

  fs::path dir_;  // the fresh working directory of the run
};

const char* const kFiles[] = {"2squ.ber", "2squ2.ber", "squkoh.ber", "squkoh2.ber", "test.ber"};

TEST_F(Stategen, Run_WritesExactlyFiveFiles) {
  ASSERT_EQ(Run(), 0);
  std::vector<std::string> expected(std::begin(kFiles), std::end(kFiles));
  expected.push_back("stderr.txt");
  // stderr.txt belongs between squkoh2.ber and test.ber, so the list has to be sorted again after
  // it is added.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(), expected);
  EXPECT_EQ(Read("stderr.txt"), "");
}

TEST_F(Stategen, Files_TitlesCountsAndFlags) {
  ASSERT_EQ(Run(), 0);
  // The titles are compared byte by byte. Their characters beyond ASCII are single bytes, so the
  // files are not UTF-8.
  const struct {
    const char* file;
    const char* title;
    const char* flags;
  } cases[] = {
      {"2squ.ber", "2 gequetschte Zust\x84nde d\xE8=180", "0 0"},
      {"squkoh.ber", "gequetschter und koh\x84renter Zustand gemischt", "1 1"},
      {"squkoh2.ber", "gequetschter & koh\x84renter Zustand gegenphasig", "0 0"},
      {"2squ2.ber", "2 gequetschte Zust\x84nde gegenphasig, d\xE8=180", "0 0"},
      {"test.ber", "2 gequetschte Zust\x84nde gegenphasig, d\xE8=90", "0 0"},
  };
  for (const auto& c : cases) {
    const GeneratedFile file = Parse(c.file);
    EXPECT_EQ(file.title, c.title) << c.file;
    EXPECT_EQ(file.lines[0], " 6.00000000000000E+0000 127 127") << c.file;
    EXPECT_EQ(file.lines[1], c.flags) << c.file;
    EXPECT_EQ(file.coefficients.size(), 60u) << c.file;
    long double norm = 0;
    for (const auto& [re, im] : file.coefficients) norm += re * re + im * im;
    // The numbers carry 15 significant digits, so the norm read back can differ from 1 by
    // rounding, but by much less than 1e-13.
    EXPECT_NEAR(norm, 1.0L, 1e-13L) << c.file;
  }
}

TEST_F(Stategen, Files_StatesValues) {
  ASSERT_EQ(Run(), 0);
  const struct {
    const char* file;
    int n;
    long double re, im;
  } cases[] = {
      {"2squ.ber", 0, 0.000410765L, 0},
      {"2squ.ber", 2, 0.00789087L, 0},
      {"squkoh.ber", 0, 0.00599968L, 0},
      {"squkoh.ber", 1, 0.0183483L, 0},
      {"squkoh2.ber", 0, 0.00806063L, 0},
      {"squkoh2.ber", 1, -0.0224803L, 0},
      {"2squ2.ber", 1, -0.0382369L, -0.0366318L},
      {"2squ2.ber", 2, 0.0151422L, 0.113203L},
      {"test.ber", 0, 0.000290454L, 0},
      {"test.ber", 1, -0.00153499L, 0},
      {"test.ber", 2, 0.00557969L, 0},
      {"test.ber", 3, -0.0160701L, 0},
  };
  for (const auto& c : cases) {
    const GeneratedFile file = Parse(c.file);
    ASSERT_GT(file.coefficients.size(), static_cast<std::size_t>(c.n));
    const auto [re, im] = file.coefficients[c.n];
    // The table has six significant digits, which leaves a relative error of at most 5e-6. For c_2
    // = 0.00789087 that allows about 3.9e-8, and for an expected 0 it allows nothing.
    EXPECT_NEAR(re, c.re, std::fabs(c.re) * 5e-6L) << c.file << " c" << c.n;
    EXPECT_NEAR(im, c.im, std::fabs(c.im) * 5e-6L) << c.file << " c" << c.n;
  }
}

TEST_F(Stategen, ZerosAndRealStates_Exact) {
  ASSERT_EQ(Run(), 0);
  const GeneratedFile twoSqueezed = Parse("2squ.ber");
  // Starting at 1 in steps of 2 visits the odd coefficients, which must be written as exact zeros
  // and not as small remainders.
  for (std::size_t n = 1; n < twoSqueezed.coefficients.size(); n += 2) {
    EXPECT_EQ(twoSqueezed.coefficients[n].first, 0) << n;
    EXPECT_EQ(twoSqueezed.coefficients[n].second, 0) << n;
  }
  for (const char* name : {"2squ.ber", "squkoh.ber", "squkoh2.ber", "test.ber"}) {
    for (const auto& [re, im] : Parse(name).coefficients) EXPECT_EQ(im, 0) << name;
  }
  // The counterpart of the loop before: one file must have imaginary parts, so a program that
  // wrote zeros everywhere would not pass.
  bool complex = false;
  for (const auto& [re, im] : Parse("2squ2.ber").coefficients) complex = complex || im != 0;
  EXPECT_TRUE(complex);
}

TEST_F(Stategen, Unwritable_NamedRunGoesOn) {
  // A directory under the file's name makes the write fail whatever the user's rights are, root
  // included.
  fs::create_directory(dir_ / "squkoh.ber");
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Read("stderr.txt"), "squkoh.ber konnte nicht geschrieben werden\n");
  for (const char* name : kFiles) {
    if (std::string(name) != "squkoh.ber") {
      EXPECT_EQ(Parse(name).coefficients.size(), 60u) << name;
    }
  }
  EXPECT_TRUE(fs::is_directory(dir_ / "squkoh.ber"));
}

TEST_F(Stategen, FileSizeLimit_EachNamedOldKept) {
  // SIGXFSZ as a shell leaves it: each write beyond the limit must fail, not end the program.
  std::ofstream(dir_ / "test.ber") << "old";
  ChildLaunch launch;
  launch.program = STATEGEN_PATH;
  launch.directory = dir_;
  // A file has 60 coefficient lines of 49 bytes with their CR LF, 2940 bytes in all, so the limit
  // is reached in each of the five.
  launch.fileSizeLimit = 1024;
  const ChildEnd end = RunChild(launch);
  EXPECT_EQ(end.signal, 0);
  EXPECT_EQ(end.exitCode, 1);
  for (const char* name : kFiles) {
    EXPECT_NE(end.err.find(std::string(name) + " konnte nicht geschrieben werden\n"),
              std::string::npos)
        << end.err;
  }
  // The old content is still whole, so a failed write must not have touched the file under its
  // final name.
  EXPECT_EQ(Read("test.ber"), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"test.ber"}) << "no temporary left";
}

TEST_F(Stategen, OutputFails_NamedExitOne) {
  // Three ways for standard output to fail: a device that is full, a descriptor that is not open,
  // and a pipe that nobody reads. They must end alike, with the message and exit code 1; for the
  // pipe this means that SIGPIPE does not end the program.
  enum class Output { Full, Closed, ReaderGone };
  for (const Output output : {Output::Full, Output::Closed, Output::ReaderGone}) {
    for (const char* option : {"--help", "--version"}) {
      SCOPED_TRACE(option);
      ChildLaunch launch;
      launch.program = STATEGEN_PATH;
      launch.arguments = {option};
      launch.directory = dir_;
      // Descriptor 1 is standard output.
      if (output == Output::Closed) launch.closed = {1};
      if (output == Output::Full) launch.outPath = "/dev/full";
      launch.outReaderGone = output == Output::ReaderGone;
      const ChildEnd end = RunChild(launch);
      EXPECT_EQ(end.exitCode, 1);
      EXPECT_EQ(end.err, "stategen: cannot write to standard output\n");
    }
  }
  EXPECT_TRUE(Names().empty()) << "nothing written";
}

// The permission bits do not stop root from writing, so the program has to refuse by itself. One
// file is read-only and the other belongs to another user; both must keep their content while the
// run goes on.
TEST_F(Stategen, AsRoot_ReadOnlyAndOthersKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "the refusal of root itself";
  std::ofstream(dir_ / "test.ber") << "old";
  fs::permissions(dir_ / "test.ber", fs::perms(0444));
  std::ofstream(dir_ / "2squ.ber") << "old";
  // Giving a file to another user takes root's rights, one more reason for the skip above.
  ASSERT_EQ(::chown((dir_ / "2squ.ber").c_str(), kUnprivilegedId, kUnprivilegedId), 0);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Read("stderr.txt"),
            "2squ.ber konnte nicht geschrieben werden\ntest.ber konnte nicht geschrieben werden\n");
  EXPECT_EQ(Read("test.ber"), "old");
  EXPECT_EQ(Read("2squ.ber"), "old");
  EXPECT_EQ(Parse("squkoh.ber").coefficients.size(), 60u) << "the others are written";
}

// The language changes the messages on standard error, while the files must stay the same byte for
// byte. The first run, without a language setting, supplies the files to compare with.
TEST_F(Stategen, EnglishMessages_GermanFiles) {
  ASSERT_EQ(Run(), 0);
  std::map<std::string, std::string> german;
  for (const char* name : kFiles) german[name] = Read(name);
  // English is asked for in two ways: by --lang en under LC_ALL=C, and by LANG alone. LC_ALL
  // outranks LANG, so the second way has to unset it.
  for (const std::string environment : {"LC_ALL=C", "-u LC_ALL LANG=en_GB.UTF-8"}) {
    SCOPED_TRACE(environment);
    // The files of the run before are removed, so that what is compared afterwards was written by
    // this run.
    for (const char* name : kFiles) fs::remove(dir_ / name);
    fs::create_directory(dir_ / "squkoh.ber");
    EXPECT_EQ(Run(environment == "LC_ALL=C" ? "--lang en" : "", environment), 1);
    EXPECT_EQ(Read("stderr.txt"), "squkoh.ber could not be written\n");
    fs::remove(dir_ / "squkoh.ber");
    for (const char* name : kFiles) {
      if (std::string(name) != "squkoh.ber") {
        EXPECT_EQ(Read(name), german[name]) << name;
      }
    }
  }
}

TEST_F(Stategen, OldFiles_Replaced) {
  std::ofstream(dir_ / "test.ber") << "old";
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Parse("test.ber").coefficients.size(), 60u);
  // Five files and stderr.txt make six names, so replacing the old file leaves neither a copy nor
  // a temporary behind.
  EXPECT_EQ(Names().size(), 6u);
}

TEST_F(Stategen, Arguments_AnsweredOrRefused) {
  struct Case {
    std::string arguments;
    int exitCode;
    std::string file, begins;  // what the file written first begins with
  };
  // The quoted empty argument reaches the program as an empty word, so nothing follows "unknown
  // argument " in its message. An argument after --help is refused instead of being passed over.
  const std::vector<Case> cases = {
      {"--help", 0, "stdout.txt", "Usage: stategen"},
      {"--version", 0, "stdout.txt", "stategen "},
      {"squkoh", 2, "stderr.txt", "stategen: unknown argument squkoh\nUsage: stategen"},
      {"--help --version", 2, "stderr.txt", "stategen: unknown argument --version\nUsage:"},
      {"''", 2, "stderr.txt", "stategen: unknown argument \nUsage:"},
      {"--lang en --version", 0, "stdout.txt", "stategen "},
      {"--help", 0, "stdout.txt", "Usage: stategen [--lang de|en"},
      {"--lang", 2, "stderr.txt", "stategen: --lang needs a language\nUsage:"},
      {"--lang fr", 2, "stderr.txt", "stategen: --lang is de|en"},
      {"--lang en --lang de", 2, "stderr.txt", "stategen: --lang given twice\nUsage:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    EXPECT_EQ(Run(c.arguments), c.exitCode);
    // rfind from position 0 can match at the very start only, so this asks whether the text begins
    // with c.begins.
    EXPECT_EQ(Read(c.file).rfind(c.begins, 0), 0u) << Read(c.file);
    // The shell creates both files anew for each case, so no output of the case before is left in
    // them. No .ber file may appear, not even when the arguments are in order.
    EXPECT_EQ(Names(), (std::vector<std::string>{"stderr.txt", "stdout.txt"})) << "nothing else";
  }
}

}  // namespace

}  // namespace filmview
