// Playing and keeping a built state: the films of the presets behave as their states do, a
// played state writes nothing, a kept one is a coefficient file that reads back to the same
// vector and a film identical with the one `filmview NAME.ber` makes, a refused save loses
// nothing, and the questions before keeping follow the dialog's rules.
#include "player/builder/BuilderFilm.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ChildProgram.hpp"      // RunChild: the filmview program itself
#include "FailingCalls.hpp"      // a disk that refuses one step of a write
#include "FilesTestSupport.hpp"  // MakeFilm, FilmSnapshot, ScratchDirectory
#include "TestWorkers.hpp"       // the test program's frame workers
#include "film/Moments.hpp"      // FrameMoments: ⟨x⟩ of each frame
#include "film/States.hpp"       // MakeSqueezedState: the film shown before
#include "numerics/OscEigen.hpp"
#include "platform/KeyScript.hpp"
#include "platform/Keyboard.hpp"
#include "platform/Platform.hpp"
#include "platform/TextConsole.hpp"
#include "platform/headless/HeadlessBackend.hpp"

namespace filmview {

namespace fs = std::filesystem;

namespace {

// The tests take a state set up in a StateBuilder through its two ways out: PlayBuiltState, which
// computes a film in memory, and KeepBuiltState, which also writes a .ber and an .osz file. The
// BuilderFilm fixture first computes a squeezed film and opens the builder on it, so each test
// starts with a valid film that a refusal must leave untouched. Snapshots of the film and lists of
// the directory, taken around a call, show what it changed. A second fixture, BuilderQuestions,
// feeds scripted keys to the questions that supply the title, the file name and the cat amplitude.
class BuilderFilm : public ::testing::Test {
 protected:
  void SetUp() override {
    InitOscEigen();
    // The film shown: the default squeezed film, on its own grid.
    film_->fileName = "squeeze1.osz";
    MakeSqueezedState(*film_);
    // The film has to be computed before the builder opens on it, and a failure here keeps the
    // test body from running.
    ASSERT_EQ(Compute(*film_, false, TestWorkers()), ComputeStatus::Done);
    OpenBuilder(builder_, *film_, TestWorkers());
  }

  // Members are built in this order and destroyed in reverse, so the scratch directory outlives
  // the film and the builder.
  ScratchDirectory scratch_{"builder"};
  std::unique_ptr<Film> film_ = MakeFilm();
  StateBuilder builder_;
};

TEST_F(BuilderFilm, Opened_FromTheFilmShownOnItsGrid) {
  EXPECT_EQ(builder_.HighestLevel(), 59);
  EXPECT_EQ(builder_.grid().maxPoint(), 127);
  EXPECT_EQ(builder_.grid().xmax(), 6.0L);
  for (int n = 0; n <= 59; ++n) {
    // The comparison is exact because the builder should take the coefficients over unchanged; a
    // tolerance would hide a recalculation or normalisation.
    EXPECT_EQ(builder_.coefficients()[n].re, film_->coefficients[n].re) << n;
    EXPECT_EQ(builder_.coefficients()[n].im, film_->coefficients[n].im) << n;
  }
}

TEST_F(BuilderFilm, NumberState_EveryFrameAlike) {
  builder_.SetNumberState(3);
  ASSERT_TRUE(PlayBuiltState(*film_, builder_, TestWorkers()));
  EXPECT_EQ(film_->kind, Kind::CoefficientFile);
  // maxCoefficient is the highest index, not a count: a pure state 3 needs coefficients 0 to 3.
  EXPECT_EQ(film_->maxCoefficient, 3);
  EXPECT_EQ(film_->maxFrame, 15);
  // A single number state changes only its overall phase with time, so its density, and with it
  // the levels, must be the same in all 16 frames.
  for (int i = 1; i <= film_->maxFrame; ++i)
    EXPECT_EQ(film_->frames[i]->levels, film_->frames[0]->levels) << "frame " << i;
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{}) << "playing writes nothing";
}

TEST_F(BuilderFilm, ZeroPlusOne_MeanPositionSwings) {
  builder_.SetZeroPlusOne();
  ASSERT_TRUE(PlayBuiltState(*film_, builder_, TestWorkers()));
  // ⟨x⟩(t) = cos(t)/√2 for (|0⟩ + |1⟩)/√2.
  const long double amplitude = 1 / std::sqrt(2.0L);
  EXPECT_NEAR(static_cast<double>(FrameMoments(*film_, 0).meanX), static_cast<double>(amplitude),
              1e-12);
  // The 16 frames cover one period, so frame 8 is half a period on, where cos(t) is -1 and the
  // mean has moved from 0.7071 to -0.7071.
  EXPECT_NEAR(static_cast<double>(FrameMoments(*film_, 8).meanX), static_cast<double>(-amplitude),
              1e-12);
  EXPECT_NE(film_->frames[0]->levels, film_->frames[8]->levels);
  EXPECT_NE(film_->shapes[0].peak, film_->shapes[8].peak);
}

TEST_F(BuilderFilm, PlayEveryLevelZero_RefusedFilmAsItWas) {
  builder_.Clear();
  // The snapshot is taken after Clear, just before the call, so any difference afterwards comes
  // from the refused play alone.
  const std::string before = FilmSnapshot(*film_);
  const Status played = PlayBuiltState(*film_, builder_, TestWorkers());
  EXPECT_FALSE(played);
  EXPECT_EQ(played.message(), "Alle Stufen sind 0");
  EXPECT_EQ(FilmSnapshot(*film_), before);
}

TEST_F(BuilderFilm, Kept_ReadsBackToTheSameVector) {
  builder_.SetZeroPlusOne();
  builder_.SelectLevel(5);
  // Seven steps of 0.05 make the length, and three of 15 degrees the phase, so c_5 is about 0.2475
  // - 0.2475i. Both parts are nonzero, so a lost sign or swapped parts would show up in the file.
  for (int i = 0; i < 7; ++i) builder_.StepLength(+1);  // c_5 = 0.35
  for (int i = 0; i < 3; ++i) builder_.StepPhase(-1);   // at −45°
  const CoefficientLoad kept = KeepBuiltState(*film_, builder_,
                                              "Meine \x9A"
                                              "berlagerung",
                                              "mine", TestWorkers());
  EXPECT_TRUE(kept.computed && kept.saved) << (kept.messages.empty() ? "" : kept.messages[0]);
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"mine.ber", "mine.osz"}));

  // The file is parsed from its bytes on disk, so the check covers what was written and not what
  // the builder still holds in memory.
  const CoefficientText text = ParseCoefficientText(ReadBytes("mine.ber"));
  EXPECT_EQ(text.title,
            "Meine \x9A"
            "berlagerung");
  // The builder reaches up to level 59, but the file stops after level 5, and levels 0 to 5 make
  // six coefficients.
  EXPECT_EQ(text.count, 6) << "N is the highest level not zero";
  EXPECT_EQ(text.xmax, 6.0L);
  EXPECT_EQ(text.maxFrame, 15);
  EXPECT_EQ(text.maxPoint, 127);
  EXPECT_TRUE(text.showTimePanel && text.showPhasePanel);
  for (int n = 0; n < text.count; ++n) {
    const Complex& c = builder_.coefficients()[n];
    // The values went through decimal text and are compared as double, hence a tolerance in place
    // of equality.
    EXPECT_NEAR(static_cast<double>(text.coefficients[n].re), static_cast<double>(c.re), 1e-15)
        << n;
    EXPECT_NEAR(static_cast<double>(text.coefficients[n].im), static_cast<double>(c.im), 1e-15)
        << n;
  }
  EXPECT_EQ(film_->kind, Kind::CoefficientFile);
  EXPECT_EQ(film_->fileName, "mine.osz");
}

TEST_F(BuilderFilm, KeptFilm_IdenticalWithTheCommandLinesFilm) {
  ASSERT_TRUE(builder_.SetCat({1.5L, 0.5L}, CatParity::Odd));
  ASSERT_TRUE(KeepBuiltState(*film_, builder_, DefaultBuiltTitle(), "cat", TestWorkers()).saved);
  // The bytes are read now because the second scratch directory below takes over the relative file
  // names.
  const std::string kept = ReadBytes("cat.osz");
  // The start-up of `filmview cat.ber` elsewhere, on the film the program creates.
  const ScratchDirectory elsewhere("builder-cli");
  // Only the coefficient file is carried over, so the cat.osz found there later must have been
  // made by the child program.
  WriteBytes("cat.ber", ReadBytes(scratch_.Path() / "cat.ber"));
  ChildLaunch launch;
  launch.program = FILMVIEW_PROGRAM;
  // The scripted Esc lets the child program end by itself once it has started up.
  launch.arguments = {"--headless", "--keys", "{Esc}", "cat.ber"};
  launch.directory = elsewhere.Path();
  const ChildEnd run = RunChild(launch);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadBytes("cat.osz"), kept);
  // And the film the builder hands back is the one that start-up shows.
  auto fresh = MakeFilm();
  // Loading the same .ber into a new film in this process allows a comparison of the film in
  // memory as well as of the files.
  ASSERT_TRUE(LoadCoefficientFile(*fresh, "cat", TestWorkers()).computed);
  EXPECT_EQ(FilmSnapshot(*fresh), FilmSnapshot(*film_));
}

TEST_F(BuilderFilm, RefusedSave_LosesNothing) {
  // Both names already exist with known contents, so a save that replaced either file before
  // failing would be noticed.
  WriteBytes("mine.ber", "old coefficients");
  WriteBytes("mine.osz", "old film");
  builder_.SetNumberState(2);
  const std::string before = FilmSnapshot(*film_);
  for (const Failing step : kEveryFailingStep) {
    // A new FailingCalls is made for each pass, so each pass breaks exactly the step it names.
    FailingCalls calls(step);
    const CoefficientLoad kept =
        KeepBuiltState(*film_, builder_, "t", "mine", TestWorkers(), {}, calls);
    EXPECT_FALSE(kept.computed);
    ASSERT_EQ(kept.messages.size(), 1u);
    EXPECT_EQ(kept.messages[0], "mine.ber konnte nicht geschrieben werden");
    EXPECT_EQ(ReadBytes("mine.ber"), "old coefficients");
    EXPECT_EQ(ReadBytes("mine.osz"), "old film");
    // The directory list also catches a temporary file left behind by the failed write.
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"mine.ber", "mine.osz"}));
    EXPECT_EQ(FilmSnapshot(*film_), before);
  }
  builder_.Clear();
  EXPECT_FALSE(KeepBuiltState(*film_, builder_, "t", "mine", TestWorkers()).computed);
  EXPECT_EQ(ReadBytes("mine.ber"), "old coefficients") << "an empty state is not kept";
}

TEST_F(BuilderFilm, StateWithoutNorm_NeitherPlayedNorKept) {
  // A damaged film's wild coefficients reach the builder as its start point.
  WriteBytes("mine.ber", "old coefficients");
  const std::string refusal = "Film nicht berechnet: Koeffizienten nicht normierbar";
  struct Wild {
    const char* what;
    long double value;
  };
  // The last value is finite in an 80-bit long double, but its square, 1e8000, is beyond the
  // range; testing single coefficients for infinity would therefore not be enough.
  for (const Wild wild : {Wild{"NaN", std::nanl("")}, Wild{"infinite", HUGE_VALL},
                          Wild{"its square overflows", 1e4000L}}) {
    auto damaged = MakeFilm();
    damaged->kind = Kind::CoefficientFile;
    damaged->maxCoefficient = 2;
    // Level 0 holds an ordinary 1, so the refusal can come only from the wild imaginary part at
    // level 2.
    damaged->coefficients[0].SetValue(1, 0);
    damaged->coefficients[2].SetValue(0, wild.value);
    builder_.StartFrom(*damaged, 0);
    const std::string before = FilmSnapshot(*film_);
    const Status played = PlayBuiltState(*film_, builder_, TestWorkers());
    EXPECT_EQ(played.message(), refusal) << wild.what;
    const CoefficientLoad kept = KeepBuiltState(*film_, builder_, "t", "mine", TestWorkers());
    EXPECT_FALSE(kept.computed) << wild.what;
    EXPECT_EQ(kept.messages, std::vector<std::string>{refusal}) << wild.what;
    EXPECT_EQ(ReadBytes("mine.ber"), "old coefficients") << wild.what << ": no file unreadable";
    // No .osz may appear either: the refusal has to come before the first write.
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"mine.ber"}) << wild.what;
    EXPECT_EQ(FilmSnapshot(*film_), before) << wild.what;
  }
}

// The questions run on a headless platform, so the tests need no display and can read the
// console's text afterwards.
class BuilderQuestions : public ::testing::Test {
 protected:
  // The script replaces the one before it and must hold the complete answer, because it is set
  // before the question is asked.
  void Type(const std::string& keys) {
    const auto parsed = ParseKeyScript(keys);
    ASSERT_TRUE(parsed) << parsed.message();
    platform_.keyboard().SetScript(KeyScript(*parsed));
  }
  /// Whether some row of the console reads text.
  bool ConsoleShows(const std::string& text) {
    // Rows are searched one at a time, so a text that wraps onto the next row is not found.
    for (int row = 0; row < kConsoleRows; ++row) {
      if (platform_.console().RowText(row).find(text) != std::string::npos) return true;
    }
    return false;
  }

  ScratchDirectory scratch_{"builder-questions"};
  Platform platform_{std::make_unique<HeadlessBackend>()};
};

TEST_F(BuilderQuestions, EnterEverywhere_DefaultsTaken) {
  // The first Enter accepts the title and the second the file name.
  Type("{Enter}{Enter}");
  const auto answers = AskKeepAnswers(platform_.screen(), "eigen");
  ASSERT_TRUE(answers);
  EXPECT_EQ(answers->title,
            "Eigene \x9A"
            "berlagerung");
  EXPECT_EQ(answers->name, "eigen");
}

TEST_F(BuilderQuestions, TypedName_BaseNameInTheCurrentFolder) {
  // Folder and extension are both dropped: sub/slosh.osz becomes slosh, and the program adds its
  // own endings.
  Type("Schwappen{Enter}sub/slosh.osz{Enter}");
  const auto answers = AskKeepAnswers(platform_.screen(), "eigen");
  ASSERT_TRUE(answers);
  EXPECT_EQ(answers->title, "Schwappen");
  EXPECT_EQ(answers->name, "slosh");
}

TEST_F(BuilderQuestions, ExistingFiles_AskedForEach) {
  WriteBytes("mine.ber", "x");
  WriteBytes("mine.osz", "y");
  // The n refuses mine.ber and leads back to the name; the * is refused with a message; mine is
  // then given again, and the two j answers allow overwriting the .ber and the .osz in turn.
  Type("{Enter}mine{Enter}n*{Enter}mine{Enter}jj");
  const auto answers = AskKeepAnswers(platform_.screen(), "eigen");
  ASSERT_TRUE(answers);
  EXPECT_EQ(answers->name, "mine");
  EXPECT_TRUE(
      ConsoleShows("Datei mine.ber existiert. \x9A"
                   "berschreiben (J/N)?"));
  EXPECT_TRUE(
      ConsoleShows("Datei mine.osz existiert. \x9A"
                   "berschreiben (J/N)?"));
  EXPECT_TRUE(ConsoleShows("Dateiname ohne * und ? eingeben"));
}

TEST_F(BuilderQuestions, Esc_LeavesAtEveryQuestion) {
  // Only the .osz exists, so the third key script meets a single overwrite question and leaves
  // there.
  WriteBytes("mine.osz", "y");
  for (const std::string keys : {"{Esc}", "{Enter}{Esc}", "{Enter}mine{Enter}{Esc}"}) {
    Type(keys);
    EXPECT_FALSE(AskKeepAnswers(platform_.screen(), "eigen")) << keys;
  }
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"mine.osz"});
}

TEST_F(BuilderQuestions, CatAmplitude_AskedAsTheDialogAsksReals) {
  // The decimal comma is accepted for the real part, the x is rejected and the same question asked
  // again, and -0.5 then becomes the imaginary part.
  Type("1,5{Enter}x{Enter}-0.5{Enter}");
  const auto alpha = AskCatAmplitude(platform_.screen(), {1, 1});
  ASSERT_TRUE(alpha);
  EXPECT_EQ(alpha->re, 1.5L);
  EXPECT_EQ(alpha->im, -0.5L);
  EXPECT_TRUE(ConsoleShows("Nicht als Zahl verstanden, bitte noch einmal"));
  // Enter keeps the proposed real part, but Esc at the second question gives up the whole
  // amplitude, not just one half of it.
  Type("{Enter}{Esc}");
  EXPECT_FALSE(AskCatAmplitude(platform_.screen(), {1, 1}));
}

}  // namespace

}  // namespace filmview
