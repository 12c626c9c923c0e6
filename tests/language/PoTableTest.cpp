// potable, the build-time generator of the table, run on small catalogues: what it takes over,
// what it leaves out as gettext does, and what stops the build.
#include <gtest/gtest.h>
#include <sys/wait.h>  // WEXITSTATUS

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace filmview {

namespace {

namespace fs = std::filesystem;

// The exit code stays -1 if potable did not end by itself, for instance after a signal, so it
// matches neither the 0 nor the 1 that the tests expect.
struct Generated {
  int exitCode = -1;
  std::string table;   // the C++ source written
  std::string errors;  // what potable said
};

// A file that cannot be opened reads as an empty string, which the fault cases use to see that no
// table was written.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs potable on one catalogue of the given name and content.
Generated RunPotable(const std::string& name, const std::string& catalogue) {
  // The process id keeps test processes running at the same time apart. Runs within one process
  // share the directory, so it is emptied first, or an old table could pass for a new one.
  const fs::path dir = fs::temp_directory_path() / ("potable-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // catalogue before potable opens it.
  std::ofstream(dir / name, std::ios::binary) << catalogue;
  const std::string command = "'" POTABLE_PATH "' '" + (dir / "table.cpp").string() + "' '" +
                              (dir / name).string() + "' 2>'" + (dir / "errors").string() + "'";
  const int status = std::system(command.c_str());
  // Both files must be read before the directory is removed below.
  Generated generated{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(dir / "table.cpp"),
                      ReadText(dir / "errors")};
  fs::remove_all(dir);
  return generated;
}

constexpr const char* kHeader =
    "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";

TEST(PoTable, Entries_ConvertedToCp437AndFiltered) {
  const Generated generated = RunPotable(
      "en.po", std::string(kHeader) +
                   "# a comment\n"
                   "msgid \"Gr\xC3\xBC\xC3\x9F\"\r\nmsgstr \"Hello \"\n\"\\\"world\\\"\"\r\n\n"
                   "#, fuzzy\nmsgid \"Ungewiss\"\nmsgstr \"Unsure\"\n\n"
                   "msgid \"Leer\"\nmsgstr \"\"\n\n"
                   "#~ msgid \"Alt\"\n#~ msgstr \"Old\"\n");
  ASSERT_EQ(generated.exitCode, 0) << generated.errors;
  // The four characters take six bytes in UTF-8 but four in code page 437: ü becomes 0x81, octal
  // 201, and ß becomes 0xE1, octal 341.
  EXPECT_NE(generated.table.find("\"Gr\\201\\341\", 4"), std::string::npos) << generated.table;
  // The two quoted pieces are joined, 6 + 7 = 13 bytes, and the inner quotes come out as octal
  // escapes. The CR at the line ends is not taken into the text.
  EXPECT_NE(generated.table.find("\"Hello \\042world\\042\", 13"), std::string::npos);
  for (const char* left : {"Ungewiss", "Unsure", "Leer", "Alt", "Old"})
    EXPECT_EQ(generated.table.find(left), std::string::npos) << left;
  // A count of 1 shows that neither the header entry nor any of the left-out ones takes a place in
  // the table.
  EXPECT_NE(generated.table.find("{\"en\", std::span<const Message>(kMessages0, 1)}"),
            std::string::npos);
}

TEST(PoTable, Faults_StopTheBuildNamingTheLine) {
  struct Case {
    std::string name, catalogue, said;
  };
  const Case cases[] = {
      {"en.po", "msgid \"Euro\"\nmsgstr \"\xE2\x82\xAC\"\n", "en.po:1: a character code page 437"},
      {"en.po", "msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"a\"\nmsgstr \"c\"\n",
       "en.po:4: msgid given twice"},
      {"en.po", "msgid \"a\"\nmsgid_plural \"as\"\n", "en.po:2: not understood"},
      {"en.po", "msgid \"a\"\nmsgstr \"b\n", "en.po:2: not a quoted string"},
      {"en.po", "msgstr \"b\"\n", "en.po:1: msgstr without its msgid"},
      {"en.po", "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n",
       "UTF-8"},
      {"de.po", "msgid \"a\"\nmsgstr \"b\"\n", "German needs no catalogue"},
      {"english.po", "", "no language"},
  };
  for (const Case& c : cases) {
    const Generated generated = RunPotable(c.name, c.catalogue);
    EXPECT_EQ(generated.exitCode, 1) << c.said;
    // Searches for a part of the message, so whatever potable prints around it, such as the
    // directory of the file, does not matter.
    EXPECT_NE(generated.errors.find(c.said), std::string::npos) << generated.errors;
    EXPECT_TRUE(generated.table.empty()) << "no table written";
  }
}

}  // namespace

}  // namespace filmview
