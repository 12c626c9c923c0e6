// The builder screen driven as a user drives it, by key scripts of headless sessions: presses,
// drags and keys against the coefficients the kept file holds, the presets, the kept film the
// same as the one `filmview NAME.ber` makes, and Esc or a question left writing nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "ScratchDirectory.hpp"       // ScratchDirectory, ReadBytes, WriteBytes, DirectoryNames
#include "display/BuilderLayout.hpp"  // where the clocks lie
#include "files/CoefficientFile.hpp"  // ParseCoefficientText
#include "player/Filmview.hpp"        // RunFilmview

namespace filmview {

namespace fs = std::filesystem;

namespace {

// Runs a headless session in the working directory on the default film; its exit code.
int RunKeys(const std::string& keys, std::vector<std::string> more = {}) {
  std::vector<std::string> arguments = {"--headless", "--lang", "de", "--keys", keys};
  arguments.insert(arguments.end(), more.begin(), more.end());
  std::ostringstream out, err;
  return RunFilmview(arguments, out, err);
}

// "{press X Y}" and the like at an offset from the centre of a clock of the page shown.
std::string At(const char* action, int slot, int dx, int dy) {
  const PicturePoint c = ClockCentre(slot);
  return "{" + std::string(action) + " " + std::to_string(c.x + dx) + " " +
         std::to_string(c.y + dy) + "}";
}
std::string Tap(int slot, int dx, int dy) {
  return At("press", slot, dx, dy) + At("release", slot, dx, dy);
}
std::string Times(int count, const std::string& key) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += key;
  return keys;
}

constexpr int R = kClockRadius, RY = kClockRadiusY;

struct Level {
  int n;
  double re, im;
};

// The cat |α⟩ ± |−α⟩ for a real α over levels 0..80, normalised: α^n/√n! on every other level.
std::vector<Level> Cat(double alpha, int parity) {
  std::vector<Level> levels;
  long double norm = 0, term = 1;  // α^n/√n!
  std::vector<long double> terms;
  for (int n = 0; n <= kMaxCoefficientIndex; ++n) {
    if (n > 0) term *= alpha / std::sqrt(static_cast<long double>(n));
    terms.push_back(n % 2 == parity ? term : 0);
    norm += terms.back() * terms.back();
  }
  for (int n = parity; n <= kMaxCoefficientIndex; n += 2) {
    const long double c = terms[n] / std::sqrt(norm);
    if (std::fabs(c) > 1e-300L) levels.push_back({n, static_cast<double>(c), 0});
  }
  return levels;
}

struct Case {
  const char* name;
  std::string keys;           // on the builder screen, every level cleared first
  std::vector<Level> levels;  // every other level 0
};

const double kHalf = 1 / std::sqrt(2.0);

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"a press on the rim, to the right", Tap(2, R, 0), {{2, 1, 0}}},
      {"a press half way up", Tap(4, 0, -RY / 2), {{4, 0, 0.5}}},
      {"a drag beyond the rim, held at length 1",
       At("press", 1, 0, -R) + At("move", 1, -R, -R) + At("move", 1, -2 * R, 0) +
           At("release", 1, -3 * R, 0),
       {{1, -1, 0}}},
      {"a drag into the centre clears the level",
       Tap(0, R, 0) + At("press", 3, R, 0) + At("release", 3, 1, 0),
       {{0, 1, 0}}},
      {"a press on the second row", Tap(11 + 5, -R, 0), {{16, -1, 0}}},
      {"the next page's clocks: PgDn", "{PgDn}" + Tap(0, 0, R), {{22, 0, -1}}},
      {"keys: Right, Up three times, Down, > six times",
       "{Right}{Up}{Up}{Up}{Down}>>>>>>",
       {{1, 0, 0.1}}},
      {"keys: Enter, Up beyond 1, < twelve times, Left and 0",
       "{Enter}{Enter}" + Times(21, "{Up}") + Times(12, "<") + "{Left}{Up}{Left}{Up}0",
       {{1, 0.05, 0}, {2, -1, 0}}},
      {"keys: a level left of 0 is 80", "{Left}{Up}{Up}", {{80, 0.1, 0}}},
      {"preset |n>: N on the level chosen", "{Right}{Right}{Right}N", {{3, 1, 0}}},
      {"preset |0>+|1>: U", Tap(5, R, 0) + "U", {{0, kHalf, 0}, {1, kHalf, 0}}},
      {"preset even cat: + and alpha 1.5", "+1,5{Enter}0{Enter}", Cat(1.5, 0)},
      {"preset odd cat: - and alpha 1", "-1{Enter}0{Enter}", Cat(1, 1)},
      {"Del clears all", Tap(6, R, 0) + "{Del}" + Tap(7, 0, -R), {{7, 0, 1}}},
  };
  return cases;
}

TEST(BuilderKeys, PressesDragsAndKeys_TheCoefficientsKept) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    ScratchDirectory dir("builder-keys");
    ASSERT_EQ(RunKeys("E{Del}" + c.keys + "S{Enter}mine{Enter}{Esc}"), 0);
    ASSERT_TRUE(fs::exists("mine.ber") && fs::exists("mine.osz"));
    const CoefficientText text = ParseCoefficientText(ReadBytes("mine.ber"));
    ASSERT_FALSE(text.unreadable);
    std::vector<Level> expected = c.levels;
    int highest = 0;
    for (const Level& level : expected) highest = std::max(highest, level.n);
    EXPECT_EQ(text.count, highest + 1) << "N is the highest level that is not 0";
    for (int n = 0; n <= kMaxCoefficientIndex; ++n) {
      double re = 0, im = 0;
      for (const Level& level : expected) {
        if (level.n == n) re = level.re, im = level.im;
      }
      EXPECT_NEAR(static_cast<double>(text.coefficients[n].re), re, 1e-13) << "n=" << n;
      EXPECT_NEAR(static_cast<double>(text.coefficients[n].im), im, 1e-13) << "n=" << n;
    }
  }
}

// The film kept is the one the program makes of the kept file on its command line.
TEST(BuilderKeys, KeptFilm_TheCommandLinesFilmOfTheKeptFile) {
  ScratchDirectory dir("builder-keys");
  ASSERT_EQ(RunKeys("E+2{Enter}0{Enter}S{Enter}cat{Enter}{Esc}"), 0);
  const std::string kept = ReadBytes("cat.osz");
  fs::remove("cat.osz");
  ASSERT_EQ(RunKeys("{Esc}", {"cat"}), 0);
  EXPECT_EQ(ReadBytes("cat.osz"), kept);
  EXPECT_EQ(ReadBytes("cat.ber").substr(0, 21),
            "Eigene \x9A"
            "berlagerung\r\n");
}

// Leaving, playing and a question left with Esc write nothing; an existing file stays unless
// the user says J.
TEST(BuilderKeys, LeftPlayedOrAsked_NothingWritten) {
  ScratchDirectory dir("builder-keys");
  ASSERT_EQ(RunKeys("{Esc}"), 0);
  WriteBytes("eigen.ber", "mine");
  const std::string film = ReadBytes("squeeze1.osz");
  const std::vector<std::string> before = DirectoryNames();
  for (const std::string keys : {"EU{Esc}{Esc}", "EUF{idle 2}{Esc}", "EUS{Esc}{Esc}{Esc}",
                                 "EUS{Enter}{Enter}N{Esc}{Esc}{Esc}", "EU+{Esc}{Esc}{Esc}"}) {
    SCOPED_TRACE(keys);
    ASSERT_EQ(RunKeys(keys, {"--film", "squeeze1.osz"}), 0);
    EXPECT_EQ(DirectoryNames(), before);
    EXPECT_EQ(ReadBytes("squeeze1.osz"), film);
    EXPECT_EQ(ReadBytes("eigen.ber"), "mine");
  }
  ASSERT_EQ(RunKeys("EUS{Enter}{Enter}J{Esc}", {"--film", "squeeze1.osz"}), 0);
  EXPECT_NE(ReadBytes("eigen.ber"), "mine") << "J overwrites";
  EXPECT_TRUE(fs::exists("eigen.osz"));
}

}  // namespace

}  // namespace filmview
