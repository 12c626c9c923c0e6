/*
 * Checks how coefficient text becomes a film and how a generator's record becomes such text. The
 * load tests write a small file into a scratch directory, pass its name to LoadCoefficientFile,
 * and compare the film in memory, the messages and the film file on disk. Two tables, one of
 * accepted and one of refused texts, drive the broadest of them. Other tests call
 * ParseCoefficientText and FilmCountsFor directly, and the saving tests compare bytes and
 * directory listings after success and failure. Expected messages and titles are CP437 bytes, so
 * \x81, \x84 and \xE1 stand for ü, ä and ß.
 */
#include "files/CoefficientFile.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "FailingCalls.hpp"
#include "FilesTestSupport.hpp"
#include "TestWorkers.hpp"  // the test program's frame workers
#include "files/FilmFile.hpp"
#include "files/NumberFormat.hpp"

namespace filmview {

namespace {

// Coefficients whose norm is 1 already come out of the computation as they went in.
constexpr long double kTolerance = 1e-15L;

const std::string kHead = "Titel\r\n 6.00000000000000E+0000 15 127\r\n0 0\r\n";

// A file the reader takes, and what the film then holds.
struct AcceptedCase {
  // Every field has a default, so a row can stop after its coefficients when it expects no message
  // and the title Titel.
  const char* what = "";
  std::string text{};
  const char* counts = "";              // "xmax F P N flags", the flags as T/t and P/p
  // The comparison goes only as far as this list, so the row with 85 lines names just its first
  // two.
  std::vector<Complex> coefficients{};  // the first ones, normalised
  // Compared as a whole list: left empty, it demands that the load says nothing.
  std::vector<std::string> messages{};
  std::string title = "Titel";
};

// Some literals are split after a hex escape because the escape would swallow a following hex
// digit: the d of dinger would join \x94.
std::vector<AcceptedCase> AcceptedCases() {
  std::string manyLines = kHead;
  for (int n = 0; n < 85; ++n) manyLines += n == 0 ? "1 0\r\n" : "0 0\r\n";
  const std::string longTitle = std::string(300, 't') + "\r\n";
  const std::string limited = "f.ber: Werte begrenzt: ";
  // Cutting a count to its low bits is silent, holding it to a limit is reported. 270 leaves 14 in
  // 8 bits, $10080 leaves 0x80 = 128 in 16 bits, and the flags 257 and -255 both leave 1. By
  // contrast 200 fits 8 bits but passes 19, the last frame of a film made for 20, and 999 passes
  // 255, so both appear in the message.
  return {
      {"plain", kHead + "0.6 0\r\n0 0.8\r\n", "6 15 127 1 tp", {{0.6L, 0}, {0, 0.8L}}},
      {"the written form",
       "Titel\r\n 6.00000000000000E+0000 15 127\r\n1 1\r\n"
       " 6.00000000000000E-0001 -8.00000000000000E-0001\r\n",
       "6 15 127 0 TP",
       {{0.6L, -0.8L}}},
      {"a blank last line adds a zero coefficient",
       kHead + "0.6 0.8\r\n\r\n",
       "6 15 127 1 tp",
       {{0.6L, 0.8L}, {0, 0}}},
      {"a line with one number takes its partner from the next",
       kHead + "0.6\r\n0.8 5\r\n0 0\r\n",
       "6 15 127 1 tp",
       {{0.6L, 0.8L}, {0, 0}}},
      {"Ctrl-Z ends the file",
       kHead + "0.6 0.8\r\n\x1A"
               "1,5 rubbish\r\n",
       "6 15 127 0 tp",
       {{0.6L, 0.8L}}},
      {"lone LF and CR line ends, tabs and blanks",
       "Titel\n\t6 15   127\n1 0\r  0.6\t0.8   \n",
       "6 15 127 0 Tp",
       {{0.6L, 0.8L}}},
      {"the rest of a line after its numbers is skipped",
       "Titel\r\n6 15 127 99 junk\r\n0 1 x\r\n0.6 0.8 1,5\r\n",
       "6 15 127 0 tP",
       {{0.6L, 0.8L}}},
      {"flags compare their low 8 bits with 1",
       "Titel\r\n6 15 127\r\n257 -255\r\n1 0\r\n",
       "6 15 127 0 TP",
       {{1, 0}}},
      {"counts are kept in 8 and 16 bits, hex allowed",
       "Titel\r\n6 270 $10080\r\n0 0\r\n1 0\r\n",
       "6 14 128 0 tp",
       {{1, 0}}},
      {"a long title is cut to 255",
       longTitle + "6 15 127\r\n0 0\r\n1 0\r\n",
       "6 15 127 0 tp",
       {{1, 0}},
       {},
       std::string(255, 't')},
      {"a title in UTF-8 is converted",
       "Schr\xC3\xB6"
       "dinger-Katze \xCE\xB1=\xC2\xB1"
       "2.5\r\n6 15 127\r\n0 0\r\n1 0\r\n",
       "6 15 127 0 tp",
       {{1, 0}},
       {},
       "Schr\x94"
       "dinger-Katze \xE0=\xF1"
       "2.5"},
      {"a UTF-8 title's characters without a CP437 code become ? with one message",
       "10 \xE2\x82\xAC f\xC3\xBCr \xE6\x97\xA5\xE6\x9C\xAC\r\n6 15 127\r\n0 0\r\n1 0\r\n",
       "6 15 127 0 tp",
       {{1, 0}},
       {"f.ber: Zeichen des Titels, die Codepage 437 nicht hat, als ? geschrieben"},
       "10 ? f\x81r ??"},
      {"a UTF-8 title is cut to 255 after converting",
       std::string(254, 't') + "\xC3\xB6\xC3\xB6\r\n6 15 127\r\n0 0\r\n1 0\r\n",
       "6 15 127 0 tp",
       {{1, 0}},
       {},
       std::string(254, 't') + "\x94"},
      {"the byte-order mark of an editor's UTF-8 file is no character of the title",
       "\xEF\xBB\xBF"
       "Schr\xC3\xB6"
       "dinger\r\n6 15 127\r\n0 0\r\n1 0\r\n",
       "6 15 127 0 tp",
       {{1, 0}},
       {},
       "Schr\x94"
       "dinger"},
      {"nor of an ASCII one",
       "\xEF\xBB\xBFTitel\r\n6 15 127\r\n0 0\r\n1 0\r\n",
       "6 15 127 0 tp",
       {{1, 0}},
       {},
       "Titel"},
      {"a title that is no UTF-8 stays CP437",
       "Schr\x94"
       "dinger \xE0=\xF1"
       "2.5 \xC3\r\n6 15 127\r\n0 0\r\n1 0\r\n",
       "6 15 127 0 tp",
       {{1, 0}},
       {},
       "Schr\x94"
       "dinger \xE0=\xF1"
       "2.5 \xC3"},
      {"F above the pool, P of 256 or more",
       "Titel\r\n6 200 999\r\n0 0\r\n1 0\r\n",
       "6 19 255 0 tp",
       {{1, 0}},
       {limited + "Anzahl Bilder 19, Anzahl Punkte 255"}},
      {"P = 0",
       "Titel\r\n6 15 0\r\n0 0\r\n1 0\r\n",
       "6 15 1 0 tp",
       {{1, 0}},
       {limited + "Anzahl Punkte 1"}},
      {"more than 81 coefficient lines",
       manyLines,
       "6 15 127 80 tp",
       {{1, 0}, {0, 0}},
       {limited + "Anzahl Koeffizienten 80"}},
  };
}

// A file the reader refuses, with its one message line.
struct RefusedCase {
  const char* what;
  std::string text;
  std::string message;
};

std::vector<RefusedCase> RefusedCases() {
  return {
      {"a decimal comma", kHead + "0.6 0\r\n1,5 0\r\n", "f.ber Zeile 5: Zahl nicht lesbar"},
      {"a letter in the counts", "T\r\n6 abc 127\r\n0 0\r\n1 0\r\n",
       "f.ber Zeile 2: Zahl nicht lesbar"},
      {"a real where a flag belongs", "T\r\n6 15 127\r\n0.5 0\r\n1 0\r\n",
       "f.ber Zeile 3: Zahl nicht lesbar"},
      {"a number too large for a real", kHead + "1e5000 0\r\n", "f.ber Zeile 4: Zahl nicht lesbar"},
      {"no coefficient line", kHead, "f.ber enth\x84lt keine Koeffizienten"},
      {"an empty file", "", "f.ber enth\x84lt keine Koeffizienten"},
      {"a half-width of 0", "T\r\n0 15 127\r\n0 0\r\n1 0\r\n",
       "f.ber Zeile 2: ung\x81ltige Bildbreite"},
      {"a negative half-width on a later line", "T\r\n\r\n-6 15 127\r\n0 0\r\n1 0\r\n",
       "f.ber Zeile 3: ung\x81ltige Bildbreite"},
      {"all coefficients 0", kHead + "0 0\r\n0 0\r\n", "f.ber: alle Koeffizienten sind 0"},
      {"coefficients whose norm overflows", kHead + "1e4000 0\r\n",
       "f.ber: Koeffizienten nicht normierbar"},
  };
}

// The counts and flags of a film as AcceptedCase writes them.
std::string Counts(const Film& film) {
  // One string lets a single comparison cover all five values; the case of each letter carries its
  // flag.
  return FormatFixed(film.xmax, 0, 0) + ' ' + FormatInteger(film.maxFrame) + ' ' +
         FormatInteger(film.maxPoint) + ' ' + FormatInteger(film.maxCoefficient) + ' ' +
         (film.showTimePanel ? 'T' : 't') + (film.showPhasePanel ? 'P' : 'p');
}

class CoefficientFile : public ::testing::Test {
 protected:
  // The tests use bare file names and list the whole directory, so each needs a directory of its
  // own. GoogleTest builds a new fixture object per test, which gives each one a fresh member.
  ScratchDirectory scratch_;
};

// Each text is loaded, then the film file it produced is read back, so both the film in memory and
// the one on disk are held to the same counts.
TEST_F(CoefficientFile, OldFiles_ReadAsBefore) {
  for (const auto& c : AcceptedCases()) {
    SCOPED_TRACE(c.what);
    WriteBytes("f.ber", c.text);
    // Room for 20 frames makes 19 the highest frame number, which the row with F = 200 relies on.
    auto film = MakeFilm(20);
    const CoefficientLoad result = LoadCoefficientFile(*film, "f", TestWorkers());
    EXPECT_TRUE(result.found);
    EXPECT_TRUE(result.computed);
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(result.messages, c.messages);
    EXPECT_EQ(film->fileName, "f.osz");
    EXPECT_EQ(film->kind, Kind::CoefficientFile);
    EXPECT_EQ(film->title, c.title);
    EXPECT_EQ(Counts(*film), c.counts);
    for (std::size_t n = 0; n < c.coefficients.size(); ++n) {
      EXPECT_NEAR(film->coefficients[n].re, c.coefficients[n].re, kTolerance) << n;
      EXPECT_NEAR(film->coefficients[n].im, c.coefficients[n].im, kTolerance) << n;
    }
    // A second, fresh film: its counts can come only from the file, not from the load above.
    auto loaded = MakeFilm(20);
    ASSERT_TRUE(LoadFilm(*loaded, "f.osz").ok()) << "the film file was written";
    EXPECT_EQ(Counts(*loaded), c.counts);
    // Without this, the read-back in the next case could succeed on the film left by this one.
    std::filesystem::remove("f.osz");
  }
}

TEST_F(CoefficientFile, TitleInUtf8_SameFilmAsInCp437) {
  // Shared by both files, so that they differ in nothing but the encoding of the title.
  const std::string rest = "\r\n6 15 127\r\n1 0\r\n0.6 0\r\n0 0.8\r\n";
  WriteBytes("utf8.ber",
             "Schr\xC3\xB6"
             "dinger-Katze \xCE\xB1=\xC2\xB1"
             "2.5" +
                 rest);
  WriteBytes("cp437.ber",
             "Schr\x94"
             "dinger-Katze \xE0=\xF1"
             "2.5" +
                 rest);
  for (const char* name : {"utf8", "cp437"}) {
    auto film = MakeFilm(20);
    const CoefficientLoad result = LoadCoefficientFile(*film, name, TestWorkers());
    ASSERT_TRUE(result.saved) << name;
    EXPECT_TRUE(result.messages.empty()) << name;
  }
  const std::string utf8 = ReadBytes("utf8.osz");
  EXPECT_EQ(utf8, ReadBytes("cp437.osz"));
  // Equal files alone would also result if both titles were garbled alike; this pins the title to
  // its CP437 bytes.
  EXPECT_NE(utf8.find("Schr\x94"
                      "dinger-Katze \xE0=\xF1"
                      "2.5"),
            std::string::npos);
}

// A refused text must leave no trace: the film's snapshot is unchanged, there is exactly one
// message, and no film file appears.
TEST_F(CoefficientFile, Refused_FilmAsItWas) {
  for (const auto& c : RefusedCases()) {
    SCOPED_TRACE(c.what);
    WriteBytes("f.ber", c.text);
    auto film = MakeFilm(20);
    // A successful load sets the name to f.osz, so the film starts out with a different one.
    film->fileName = "previous.osz";
    const std::string before = FilmSnapshot(*film);
    const CoefficientLoad result = LoadCoefficientFile(*film, "f", TestWorkers());
    EXPECT_TRUE(result.found);
    EXPECT_FALSE(result.computed);
    EXPECT_EQ(result.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(FilmSnapshot(*film), before);
    EXPECT_FALSE(std::filesystem::exists("f.osz"));
  }
}

// A name is tried with .ber added, and may also be given in full. The film takes the base name as
// typed, with .osz in place of the extension.
TEST_F(CoefficientFile, Name_ChoosesFileAndFilm) {
  std::filesystem::create_directory("sub");
  const std::string file = kHead + "1 0\r\n";
  WriteBytes("2squ.ber", file);
  WriteBytes("sub/other.ber", file);
  WriteBytes("data.txt", file);
  // Asked for as squeeze1: the file is found whatever its case, yet the film is named in the case
  // that was typed.
  WriteBytes("SQUEEZE1.BER", file);
  WriteBytes("noext", file);
  const struct {
    const char* name;
    const char* fileName;
  } cases[] = {{"2squ", "2squ.osz"},       {"2squ.ber", "2squ.osz"},
               {"sub/other", "other.osz"}, {"SUB\\other.ber", "other.osz"},
               {"data.txt", "data.osz"},   {"squeeze1", "squeeze1.osz"},
               {"noext", "noext.osz"}};
  for (const auto& c : cases) {
    auto film = MakeFilm();
    const CoefficientLoad result = LoadCoefficientFile(*film, c.name, TestWorkers());
    EXPECT_TRUE(result.computed) << c.name;
    EXPECT_EQ(film->fileName, c.fileName);
    EXPECT_TRUE(std::filesystem::exists(c.fileName)) << c.name;
  }
  // The film is written to the current directory, not beside its coefficient file.
  EXPECT_FALSE(std::filesystem::exists("sub/other.osz"));
}

// A name without a file is no error here: found stays false and the message list stays empty,
// which lets a caller tell it from a file that is there but fails.
TEST_F(CoefficientFile, Missing_IgnoredSilently) {
  auto film = MakeFilm();
  const std::string before = FilmSnapshot(*film);
  const CoefficientLoad result = LoadCoefficientFile(*film, "nothing", TestWorkers());
  EXPECT_FALSE(result.found);
  EXPECT_FALSE(result.computed);
  EXPECT_TRUE(result.messages.empty());
  EXPECT_EQ(FilmSnapshot(*film), before);
}

TEST_F(CoefficientFile, Unreadable_Reported) {
  // A directory of that name exists but cannot be read as a file, so the result is found, with a
  // message, unlike a missing name.
  std::filesystem::create_directory("dir.ber");
  auto film = MakeFilm();
  const std::string before = FilmSnapshot(*film);
  const CoefficientLoad result = LoadCoefficientFile(*film, "dir", TestWorkers());
  EXPECT_TRUE(result.found);
  EXPECT_EQ(result.messages, std::vector<std::string>{"dir.ber nicht lesbar"});
  EXPECT_EQ(FilmSnapshot(*film), before);
}

TEST_F(CoefficientFile, OverSizeLimit_TooLarge) {
  // A valid file, then zero bytes up to one more than the reader takes (sparse on disk).
  WriteBytes("big.ber", kHead + "1 0\r\n");
  // 16u << 20 is 16777216 bytes, exactly 16 MiB; one byte more is the smallest size that is
  // refused. The text at the start is valid, so size is the only ground for refusal.
  std::filesystem::resize_file("big.ber", (16u << 20) + 1);
  auto film = MakeFilm();
  const std::string before = FilmSnapshot(*film);
  const CoefficientLoad result = LoadCoefficientFile(*film, "big", TestWorkers());
  EXPECT_FALSE(result.computed);
  EXPECT_EQ(result.messages,
            std::vector<std::string>{
                "big.ber zu gro\xE1 f\x81r eine Koeffizientendatei (mehr als 16 MiB)"});
  EXPECT_EQ(FilmSnapshot(*film), before);
}

// Keeping an existing film affects only the saving: the film in memory is computed all the same.
TEST_F(CoefficientFile, FilmThere_KeptWhenAsked) {
  WriteBytes("f.ber", kHead + "1 0\r\n");
  WriteBytes("f.osz", "someone's film");
  auto film = MakeFilm();
  const CoefficientLoad kept =
      LoadCoefficientFile(*film, "f", TestWorkers(), {}, ExistingFilm::Keep);
  EXPECT_TRUE(kept.computed);
  EXPECT_FALSE(kept.saved);
  // The literal is split because b is a hex digit and would be read as part of \x81.
  EXPECT_EQ(kept.messages, std::vector<std::string>{"f.osz existiert schon und wird nicht \x81"
                                                    "berschrieben"});
  EXPECT_EQ(ReadBytes("f.osz"), "someone's film");
  // The same call without the last argument replaces the file, so overwriting is the default.
  EXPECT_TRUE(LoadCoefficientFile(*film, "f", TestWorkers()).saved)
      << "replaced when not asked to keep it";
  EXPECT_NE(ReadBytes("f.osz"), "someone's film");
}

TEST_F(CoefficientFile, FilmNotSaved_Reported) {
  WriteBytes("f.ber", kHead + "1 0\r\n");
  // A directory in the place of the film file makes the save fail, while the computation before it
  // still counts as done.
  std::filesystem::create_directory("f.osz");
  auto film = MakeFilm();
  const CoefficientLoad result = LoadCoefficientFile(*film, "f", TestWorkers());
  EXPECT_TRUE(result.computed);
  EXPECT_FALSE(result.saved);
  EXPECT_EQ(result.messages, std::vector<std::string>{"f.osz konnte nicht gespeichert werden"});
}

// A record to write: the generator's, with a few chosen values.
GeneratorRecord SmallRecord() {
  // The arguments are half-width, highest coefficient index, last frame and last point, so index 2
  // means three coefficients.
  GeneratorRecord record(6, 2, 127, 127);
  record.title = "koh\x84rent";
  record.coefficients[0] = {0.5L, -0.5L};
  // 1/3 is rounded down and -2/3 up in the last written digit, and 1e-300 needs three digits of
  // exponent. The squares sum to about 1.06, so the expected text also shows that the writer does
  // not normalise.
  record.coefficients[1] = {1.0L / 3, 0};
  record.coefficients[2] = {-2.0L / 3, 1e-300L};
  record.showPhasePanel = true;
  return record;
}

TEST_F(CoefficientFile, Write_OldTextForm) {
  // Each number has 15 significant digits, a four-digit exponent and a sign position that is blank
  // when it is not negative. That is why the columns line up and why an imaginary part of 0
  // follows two blanks.
  const std::string expected =
      "koh\x84rent\r\n"
      " 6.00000000000000E+0000 127 127\r\n"
      "0 1\r\n"
      " 5.00000000000000E-0001 -5.00000000000000E-0001\r\n"
      " 3.33333333333333E-0001  0.00000000000000E+0000\r\n"
      "-6.66666666666667E-0001  1.00000000000000E-0300\r\n";
  EXPECT_EQ(CoefficientFileText(SmallRecord()), expected);
  // .ber is added only where the name has no extension, and a directory in the name is kept.
  const struct {
    const char* name;
    const char* file;
  } cases[] = {{"out", "out.ber"}, {"out.txt", "out.txt"}, {"sub/x", "sub/x.ber"}};
  std::filesystem::create_directory("sub");
  for (const auto& c : cases) {
    const Status result = SaveCoefficientFile(SmallRecord(), c.name);
    EXPECT_TRUE(result.ok()) << result.message();
    EXPECT_EQ(ReadBytes(c.file), expected) << c.name;
  }
}

TEST_F(CoefficientFile, NotWritable_Named) {
  // A directory holds the target name, so the finished file cannot take its place.
  std::filesystem::create_directory("busy.ber");
  WriteBytes("old.ber", "old");
  const Status result = SaveCoefficientFile(SmallRecord(), "busy");
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.message(), "busy.ber konnte nicht geschrieben werden");
  EXPECT_FALSE(SaveCoefficientFile(SmallRecord(), "nodir/x").ok());
  EXPECT_EQ(ReadBytes("old.ber"), "old");
  // The full listing also catches a temporary file left behind by either failed save.
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"busy.ber", "old.ber"}));
}

// Runs a save once for each step that can fail, first over an existing file and then under a new
// name. The old bytes must survive and the new name must not appear.
TEST_F(CoefficientFile, FailingStep_OldFileKept) {
  for (const Failing step : kEveryFailingStep) {
    SCOPED_TRACE(static_cast<int>(step));
    // A directory per step keeps the listing at the end free of files from earlier rounds.
    ScratchDirectory scratch;
    WriteBytes("SQUKOH.BER", kHead + "1 0\r\n");
    FailingCalls full(step);
    // The existing file is SQUKOH.BER while the message names squkoh.ber, the name as it was asked
    // for.
    const Status replaced = SaveCoefficientFile(SmallRecord(), "squkoh", full);
    EXPECT_FALSE(replaced.ok());
    EXPECT_EQ(replaced.message(), "squkoh.ber konnte nicht geschrieben werden");
    EXPECT_EQ(ReadBytes("SQUKOH.BER"), kHead + "1 0\r\n");
    EXPECT_FALSE(SaveCoefficientFile(SmallRecord(), "neu", full).ok());
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"SQUKOH.BER"}) << "nothing half-written";
  }
}

TEST_F(CoefficientFile, Written_ReadsBack) {
  GeneratorRecord record(4.5L, 9, 20, 64);
  // Split because c is a hex digit and would extend \x81.
  record.title =
      "R\x81"
      "ckweg";
  record.showTimePanel = true;
  long double norm = 0;
  for (int n = 0; n <= 9; ++n) {
    record.coefficients[n] = {std::sin(n + 1.0L) / 3, std::cos(n * 0.7L) / 3};
    // Summed here because the values written are not normalised, whereas the load normalises them.
    norm += record.coefficients[n].AbsSquared();
  }
  ASSERT_TRUE(SaveCoefficientFile(record, "back").ok());
  auto film = MakeFilm();
  const CoefficientLoad result = LoadCoefficientFile(*film, "back", TestWorkers());
  ASSERT_TRUE(result.computed);
  EXPECT_EQ(film->title, record.title);
  // Exact equality is fine: 4.5 has an exact binary form and needs few of the written digits.
  EXPECT_EQ(film->xmax, 4.5L);
  EXPECT_EQ(film->maxFrame, 20);
  EXPECT_EQ(film->maxPoint, 64);
  EXPECT_EQ(film->maxCoefficient, 9);
  EXPECT_TRUE(film->showTimePanel);
  EXPECT_FALSE(film->showPhasePanel);
  const long double scale = 1 / std::sqrt(norm);
  for (int n = 0; n <= 9; ++n) {
    // The text keeps 15 significant digits, so a value between 0.1 and 1 can be off by 5e-16
    // before norm and scaling add their share. The 1e-15 used for the tables would leave too
    // little room.
    EXPECT_NEAR(film->coefficients[n].re, record.coefficients[n].re * scale, 1e-14L) << n;
    EXPECT_NEAR(film->coefficients[n].im, record.coefficients[n].im * scale, 1e-14L) << n;
  }
}

TEST_F(CoefficientFile, Parse_CountsEveryLine) {
  std::string ninety = kHead;
  for (int n = 0; n < 90; ++n) ninety += n == 80 ? "0 2\r\n" : "1 0\r\n";
  const CoefficientText many = ParseCoefficientText(ninety);
  EXPECT_FALSE(many.unreadable.has_value());
  EXPECT_EQ(many.count, 90);
  EXPECT_EQ(many.normSquared, 93);
  EXPECT_EQ(many.coefficients[80].im, 2);
}

TEST_F(CoefficientFile, Parse_HeaderFields) {
  // The parser hands on the counts uncut, 300 and 0x10080; reducing them is left to FilmCountsFor.
  // The flags are already decided, 257 counting as set through its low 8 bits. The norm is 3² + 4²
  // + 0 = 25.
  const CoefficientText text =
      ParseCoefficientText("Titel\r\n6 300 $10080\r\n257 0\r\n3 0\r\n0 4\r\n\r\n");
  EXPECT_FALSE(text.unreadable.has_value());
  EXPECT_EQ(text.title, "Titel");
  EXPECT_EQ(text.xmax, 6);
  EXPECT_EQ(text.maxFrame, 300);
  EXPECT_EQ(text.maxPoint, 0x10080);
  EXPECT_TRUE(text.showTimePanel);
  EXPECT_FALSE(text.showPhasePanel);
  EXPECT_EQ(text.count, 3);  // the blank last line is a zero coefficient
  EXPECT_EQ(text.normSquared, 25);
}

TEST_F(CoefficientFile, Tiny_ValueKeptInFilmLines) {
  // Rounding a number of the subnormal range exactly takes a long division; a file of such
  // numbers beyond the 81st line took a minute, where only their squares (0) counted.
  const std::string tiny = "4333333330000000000000000000000014760069857652594000E-5001";
  std::string text = kHead;
  for (int n = 0; n < 200; ++n) text += "1 " + tiny + "\r\n";
  text += "2 1e5000\r\n";  // unreadable beyond the film's lines: it does not matter
  const CoefficientText file = ParseCoefficientText(text);
  // The unreadable line is included in the count but adds nothing to the norm, not even its
  // readable 2: the 200 lines before it give 1 each.
  EXPECT_EQ(file.count, 201);
  EXPECT_EQ(file.normSquared, 200);
  ASSERT_TRUE(file.unreadable.has_value());
  EXPECT_EQ(file.unreadable->coefficientLine, 200);
  const long double exact = ParseReal(tiny).value();
  // Guards the comparisons below, which would prove little if the number had simply become 0.
  EXPECT_GT(exact, 0);
  EXPECT_EQ(file.coefficients[0].im, exact);
  // The first and the last line that a film keeps must both hold the exactly rounded value, since
  // the shortcut for later lines may not reach them.
  EXPECT_EQ(file.coefficients[kMaxCoefficientIndex].im, exact);
}

TEST_F(CoefficientFile, Unreadable_ParseStopsThere) {
  const struct {
    const char* what;
    std::string text;
    CoefficientField field;
    int line;
    std::string token;
    int coefficientLine;
  } cases[] = {
      {"half-width", "T\r\n6,0 15 127\r\n0 0\r\n1 0\r\n", CoefficientField::HalfWidth, 2, "6,0",
       -1},
      {"point count on the next line", "T\r\n6 15\r\nzwei\r\n0 0\r\n", CoefficientField::PointCount,
       3, "zwei", -1},
      {"second flag", "T\r\n6 15 127\r\n1 ja\r\n1 0\r\n", CoefficientField::PhaseFlag, 3, "ja", -1},
      {"imaginary part", kHead + "1 0\r\n0 1,5\r\n2 x\r\n", CoefficientField::ImaginaryPart, 5,
       "1,5", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CoefficientText text = ParseCoefficientText(c.text);
    ASSERT_TRUE(text.unreadable.has_value());
    EXPECT_EQ(text.unreadable->field, c.field);
    EXPECT_EQ(text.unreadable->line, c.line);
    EXPECT_EQ(text.unreadable->token, c.token);
    EXPECT_EQ(text.unreadable->coefficientLine, c.coefficientLine);
  }
}

TEST_F(CoefficientFile, Counts_HeldToFilmLimits) {
  const struct {
    // Wide enough for the numbers as written in the file, before they are cut to 8 and 16 bits.
    long long frames, points;
    int count;
    std::uint16_t lastFrame;
    const char* expected;  // "F P count", then F, P or + when held or cut
  } cases[] = {
      {15, 127, 3, 254, "15 127 3"},
      {300, 65664, 3, 254, "44 128 3"},  // low 8 and 16 bits
      {200, 999, 81, 19, "19 255 81 F P"},
      {15, 0, 82, 254, "15 1 81 P +"},
  };
  // The low bits are taken first and the limits applied afterwards: 300 becomes 44, which is below
  // 254 and so carries no F. 81 lines fit exactly; the 82nd sets the plus and leaves the count at
  // 81.
  for (const auto& c : cases) {
    CoefficientText text;
    text.maxFrame = c.frames;
    text.maxPoint = c.points;
    text.count = c.count;
    const FilmCounts counts = FilmCountsFor(text, c.lastFrame);
    std::string got = std::to_string(counts.maxFrame) + ' ' + std::to_string(counts.maxPoint) +
                      ' ' + std::to_string(counts.count);
    if (counts.framesHeld) got += " F";
    if (counts.pointsHeld) got += " P";
    if (counts.moreLines) got += " +";
    EXPECT_EQ(got, c.expected);
  }
}

TEST_F(CoefficientFile, LinesBeyondFilm_NotRead) {
  const struct {
    int badLine;  // coefficient line, from 0, whose real part cannot be read
    std::vector<std::string> messages;
  } cases[] = {
      {80, {"f.ber Zeile 84: Zahl nicht lesbar"}},
      {81, {"f.ber: Werte begrenzt: Anzahl Koeffizienten 80"}},
      {84, {"f.ber: Werte begrenzt: Anzahl Koeffizienten 80"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.badLine);
    std::string text = kHead;
    for (int n = 0; n < 85; ++n) text += n == c.badLine ? "1,5 0\r\n" : "1 0\r\n";
    WriteBytes("f.ber", text);
    auto film = MakeFilm(20);
    const CoefficientLoad result = LoadCoefficientFile(*film, "f", TestWorkers());
    EXPECT_EQ(result.computed, c.badLine > kMaxCoefficientIndex);
    EXPECT_EQ(result.messages, c.messages);
    // Each round starts without a film file, as in the table test above.
    std::filesystem::remove("f.osz");
  }
}

}  // namespace

}  // namespace filmview
