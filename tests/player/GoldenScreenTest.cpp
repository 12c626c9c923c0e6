// Golden screens: the whole 640×350 picture at a handful of moments of scripted headless
// sessions, compared pixel for pixel (decoded palette indices) with the references in
// tests/fixtures/golden. A mismatch writes NAME-ACTUAL.png into the build's test output and
// names both files; a missing reference fails. With FILMVIEW_BLESS_GOLDEN=1 set (make golden)
// the pictures taken become the references, to be reviewed by looking at them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "TestFiles.hpp"        // ScratchDirectory, WriteBytes
#include "platform/Png.hpp"     // ReadPng
#include "player/Filmview.hpp"  // RunFilmview

namespace filmview {

namespace fs = std::filesystem;

namespace {

const fs::path kReferences = FILMVIEW_GOLDEN_DIR;
const fs::path kActualOutput = FILMVIEW_GOLDEN_OUTPUT;

bool Blessing() {
  const char* bless = std::getenv("FILMVIEW_BLESS_GOLDEN");
  return bless != nullptr && std::string(bless) == "1";
}

/// Runs filmview headless in the working directory with keys and any further arguments, in
/// German unless another language is asked for.
void RunHeadless(const std::string& keys, std::vector<std::string> more = {},
                 const std::string& language = "de") {
  std::vector<std::string> arguments = {"--headless", "--lang", language, "--keys", keys};
  arguments.insert(arguments.end(), more.begin(), more.end());
  std::ostringstream out, err;
  ASSERT_EQ(RunFilmview(arguments, out, err), 0) << err.str();
}

int DifferingPixels(const Page& a, const Page& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

/// Compares the snapshot shot (in the working directory) with the reference of that name.
void ExpectGoldenShot(const std::string& shot) {
  SCOPED_TRACE(shot);
  const fs::path reference = kReferences / shot;
  const std::optional<Page> taken = ReadPng(shot);
  ASSERT_TRUE(taken) << "the session wrote no snapshot " << shot;
  if (Blessing()) {
    fs::create_directories(kReferences);
    fs::copy_file(shot, reference, fs::copy_options::overwrite_existing);
    fs::permissions(reference, fs::perms::owner_read | fs::perms::owner_write |
                                   fs::perms::group_read | fs::perms::others_read);
    return;
  }
  const std::optional<Page> expected = ReadPng(reference.string());
  const fs::path actual = kActualOutput / (fs::path(shot).stem().string() + "-ACTUAL" +
                                           fs::path(shot).extension().string());
  fs::create_directories(kActualOutput);
  if (!expected || DifferingPixels(*expected, *taken) != 0) {
    fs::copy_file(shot, actual, fs::copy_options::overwrite_existing);
    if (!expected)
      ADD_FAILURE() << "no reference " << reference << "; the picture taken is " << actual
                    << " (make golden writes the references)";
    else
      ADD_FAILURE() << DifferingPixels(*expected, *taken) << " pixels differ between the reference "
                    << reference << " and the picture taken " << actual;
    return;
  }
  fs::remove(actual);
}

void ExpectGolden(const std::vector<std::string>& shots) {
  for (const auto& shot : shots) ExpectGoldenShot(shot);
}

/// Computes a number-state film of 16 eigenstates named nzust.osz and leaves only it here.
void MakeNumberStateFilm() {
  RunHeadless("N{Enter}{Enter}{Enter}{Enter}nzust{Enter}{Esc}");
  fs::remove("squeeze1.osz");
}

// A small superposition with the time and phase panels on: 16 frames, four coefficients.
constexpr const char* kMixedState =
    "Zwei Zust\x84nde gemischt\r\n"
    " 5.00000000000000E+0000 15 127\r\n"
    "1 1\r\n"
    " 6.00000000000000E-0001  0.00000000000000E+0000\r\n"
    " 0.00000000000000E+0000  4.00000000000000E-0001\r\n"
    " 3.00000000000000E-0001  0.00000000000000E+0000\r\n"
    "-2.00000000000000E-0001  1.00000000000000E-0001\r\n";

TEST(GoldenScreen, DefaultFilm_FrameAndOverlays) {
  ScratchDirectory dir("golden");
  RunHeadless(
      "{shot default.png}C{shot coefficients-reim.png}C{idle 2}A{shot overlay-all.png}"
      "Z{shot overlay-some.png}>>((){shot overlay-some-moved.png}{Esc}");
  ExpectGolden({"default.png", "coefficients-reim.png", "overlay-all.png", "overlay-some.png",
                "overlay-some-moved.png"});
}

TEST(GoldenScreen, HelpAndDialog_TextScreens) {
  ScratchDirectory dir("golden");
  RunHeadless(
      "H{shot help.png}{Esc}{idle 2}Q{shot dialog-first.png}2{Enter}{shot dialog-typed.png}"
      "{Esc}{idle 2}H{PgDn}{shot help-more.png}{Esc}");
  ExpectGolden({"help.png", "dialog-first.png", "dialog-typed.png", "help-more.png"});
}

// The same screens in English; "1,5" is no number there and is asked for again, and the
// dialog goes on to the half-width.
TEST(GoldenScreen, English_FilmHelpAndDialog) {
  ScratchDirectory dir("golden");
  RunHeadless(
      "{shot en-default.png}H{shot en-help.png}{Esc}{idle 2}Q2{Enter}1,5{Enter}"
      "{Enter}{Enter}{Enter}{shot en-dialog.png}{Esc}",
      {}, "en");
  ExpectGolden({"en-default.png", "en-help.png", "en-dialog.png"});
}

// The views beside the position density: the key D cycles them on the default film, and the
// title line names each; the Wigner view once more in English, for its legend's texts.
TEST(GoldenScreen, Views_MomentumWignerReImPhase) {
  ScratchDirectory dir("golden");
  RunHeadless(
      "D{shot view-momentum.png}D{shot view-wigner.png}D{shot view-reim.png}"
      "D{shot view-phase.png}{Esc}");
  RunHeadless("DD{shot en-view-wigner.png}{Esc}", {}, "en");
  ExpectGolden({"view-momentum.png", "view-wigner.png", "view-reim.png", "view-phase.png",
                "en-view-wigner.png"});
}

// T: the traces of ⟨x⟩, ⟨p⟩ and Δx·Δp in the time panel's rectangle, its cursor and time
// following the frame; P: the classical twin below the axis and over the phase panel.
TEST(GoldenScreen, TracesAndTwin) {
  ScratchDirectory dir("golden");
  RunHeadless("T{shot traces.png}PDDDD{shot traces-twin-phase.png}{Esc}");
  RunHeadless("T{shot en-traces.png}{Esc}", {}, "en");
  ExpectGolden({"traces.png", "traces-twin-phase.png", "en-traces.png"});
}

TEST(GoldenScreen, NumberStates_SingleStep) {
  ScratchDirectory dir("golden");
  MakeNumberStateFilm();
  RunHeadless("{shot number-step-0.png} {shot number-step-1.png}{Esc}");
  // Eigenstate 3 as ψ itself, a real function, and by its sign; D shows the same frame again.
  RunHeadless("   DDD{shot number-reim-3.png}D{shot number-phase-3.png}{Esc}");
  ExpectGolden(
      {"number-step-0.png", "number-step-1.png", "number-reim-3.png", "number-phase-3.png"});
}

TEST(GoldenScreen, Catalog_SecondPage) {
  ScratchDirectory dir("golden");
  RunHeadless("{Esc}");
  // The catalog lists headers only: each further entry a coherent state of its own amplitude.
  std::string list = "squeeze1.osz\r\n";
  for (int i = 1; i <= 8; ++i) {
    const std::string name = "koh" + std::to_string(i) + ".osz";
    WriteBytes(name, FilmHeaderBytes(Kind::Coherent, Complex{0.5L * i, -0.25L * i}));
    list += name + "\r\n";
  }
  WriteBytes("QUORVEL.INI", list);
  RunHeadless("{Down}{idle 3}{shot catalog-page-2.png}{Esc}");
  ExpectGolden({"catalog-page-2.png"});
}

// The builder screen: opened on the default film, |0>+|1> with level 2's hand dragged up-left,
// a refused play's message over it, the second page of clocks; in English with an even cat.
TEST(GoldenScreen, Builder_ClocksDensityAndMessage) {
  ScratchDirectory dir("golden");
  RunHeadless(
      "E{shot builder-open.png}U{press 168 215}{move 132 204}{shot builder-drag.png}"
      "{release 132 204}{Del}F{shot builder-refused.png}{PgDn}{Right}{Up}{shot builder-page-2.png}"
      "{Esc}{Esc}");
  RunHeadless("E+1{Enter}0{Enter}{shot en-builder-cat.png}{Esc}{Esc}", {}, "en");
  ExpectGolden({"builder-open.png", "builder-drag.png", "builder-refused.png", "builder-page-2.png",
                "en-builder-cat.png"});
}

TEST(GoldenScreen, CoefficientFile_ShapePanels) {
  ScratchDirectory dir("golden");
  WriteBytes("mixed.ber", kMixedState);
  RunHeadless("{shot mixed.png}{Esc}", {"mixed"});
  ExpectGolden({"mixed.png"});
}

// Histograms after a thousand preparations at one seed: the energy of |0⟩ + |1⟩, its two
// bars filling up to ½ each beside the eigenstate found, and the position of a coherent state
// at two times, its histogram following the density; the momentum once in English.
TEST(GoldenScreen, Measurement_HistogramsAfterAThousand) {
  ScratchDirectory dir("golden");
  WriteBytes("zwei.ber", "Zwei Zustaende\r\n5.0 15 127\r\n1 1\r\n1.0 0.0\r\n1.0 0.0\r\n");
  const std::string thousand = "RRRRRRRRRR";
  RunHeadless("M" + thousand + "{shot measure-energy.png}{Esc}", {"--seed", "1", "zwei"});
  RunHeadless("M" + thousand + "{shot en-measure-energy.png}{Esc}", {"--seed", "1", "zwei"}, "en");
  fs::remove("zwei.ber");
  fs::remove("zwei.osz");
  RunHeadless("K2{Enter}0{Enter}{Enter}{Enter}{Enter}{Enter}koh{Enter}{Esc}");
  RunHeadless("B  X" + thousand + "{shot measure-position-1.png}      X" + thousand +
                  "{shot measure-position-2.png}{Esc}",
              {"--seed", "2", "--film", "koh.osz"});
  RunHeadless("B  DX" + thousand + "{shot en-measure-momentum.png}{Esc}",
              {"--seed", "2", "--film", "koh.osz"}, "en");
  ExpectGolden({"measure-energy.png", "en-measure-energy.png", "measure-position-1.png",
                "measure-position-2.png", "en-measure-momentum.png"});
}

}  // namespace

}  // namespace filmview
