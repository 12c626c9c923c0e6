// The computation dialog on its own, from a scripted keyboard on a headless screen: the
// answers it returns, the prompts it shows for each kind, the limits it applies and the file
// name it settles on.
#include "player/dialog/ComputationDialog.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestFiles.hpp"             // ScratchDirectory, WriteBytes
#include "language/Language.hpp"     // LanguageScope: the dialog in English
#include "numerics/ComplexMath.hpp"  // kPi
#include "platform/Platform.hpp"
#include "platform/headless/HeadlessBackend.hpp"

namespace filmview {

namespace fs = std::filesystem;

namespace {

/// The answers offered after start-up computed the default squeezed film.
DialogAnswers DefaultOffer() {
  // The numbers are the width, the highest coefficient, the last frame and the last point, in that
  // order; the prompts ask for them in another one.
  GeneratorRecord state(6, 59, 15, 127);
  state.kind = Kind::Squeezed;
  state.fileName = "squeeze1.osz";
  return OfferedAnswers(state);
}

// Runs the dialog on a screen and a scratch folder that last for the whole test. A test may ask
// several times: each run starts its rows afresh, while files and offered_ carry over, so what one
// run finds on disk depends on what the test has done before.
class Dialog : public ::testing::Test {
 protected:
  /// Runs the dialog for kind with the keys typed; nullopt when Esc left it. Fails the test
  /// when the keys run out.
  std::optional<DialogAnswers> AskOrLeave(StateKind kind, const std::string& keys,
                                          std::uint16_t lastFrame = 254) {
    // ASSERT cannot be used in a function that returns a value, so a script that does not parse is
    // reported and the dialog then gets an empty one.
    const auto parsed = ParseKeyScript(keys);
    EXPECT_TRUE(parsed) << parsed.message();
    platform_.keyboard().SetScript(KeyScript(parsed ? *parsed : std::vector<ScriptStep>{}));
    return ComputationDialog(platform_.screen()).Ask(kind, offered_, lastFrame);
  }
  /// AskOrLeave for keys that answer every prompt.
  DialogAnswers Ask(StateKind kind, const std::string& keys, std::uint16_t lastFrame = 254) {
    const std::optional<DialogAnswers> answers = AskOrLeave(kind, keys, lastFrame);
    EXPECT_TRUE(answers) << "the dialog was left";
    // The default answers let the test go on and report its other checks after this failure.
    return answers.value_or(DialogAnswers{});
  }
  /// The rows of the console from the first prompt on, up to the first empty one.
  std::vector<std::string> Prompts() {
    // Row 0 holds the heading and the first prompt is on row 3. Warnings, refusals and questions
    // count as rows too, since they stand between the prompts without a gap.
    std::vector<std::string> rows;
    for (int row = 3; row < kConsoleRows && !console().RowText(row).empty(); ++row)
      rows.push_back(console().RowText(row));
    return rows;
  }
  const TextConsole& console() { return platform_.console(); }

  ScratchDirectory scratch_{"dialog"};
  Platform platform_{std::make_unique<HeadlessBackend>()};
  DialogAnswers offered_ = DefaultOffer();  // what the prompts offer
};

TEST_F(Dialog, EnterEverywhere_OfferedValuesReturned) {
  // This is about 45.06 degrees, so the prompt shows 45 while the exact value differs. That tells
  // an angle read back from the prompt from one passed through untouched.
  offered_.squeezeAngle = kPi / 4 + 0.001L;  // offered as 45 degrees
  const std::vector<std::string> squeezePrompts = {
      "                Realteil von \xE0? [  1.0000]",
      "           Imaginaerteil von \xE0? [  1.0000]",
      "                 Quetschgrad s? [  0.5000]",
      "                      Winkel \xE9? [      45]",
  };
  const std::vector<std::string> filmPrompts = {
      "                    Bildbreite? [  6.0000]",
      "                 Anzahl Bilder? [      15]",
      "                 Anzahl Punkte? [     127]",
      "          Anzahl Koeffizienten? [      59]",
      "                     Dateiname? [squeeze1.osz]",
  };
  // The kind decides how many state prompts come before the five film prompts: two for a coherent
  // state, four for a squeezed one, none for number states. Only the squeezed state asks for the
  // angle, so only there does it come back as whole degrees; the others return the offered value
  // unrounded.
  const struct {
    StateKind kind;
    int statePrompts;          // of squeezePrompts, from the first
    long double squeezeAngle;  // as returned
  } cases[] = {
      {Kind::Coherent, 2, kPi / 4 + 0.001L},
      {Kind::Squeezed, 4, 45 * kPi / 180},  // always a whole number of degrees
      {Kind::NumberStates, 0, kPi / 4 + 0.001L},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.kind));
    std::vector<std::string> prompts(squeezePrompts.begin(),
                                     squeezePrompts.begin() + c.statePrompts);
    prompts.insert(prompts.end(), filmPrompts.begin(), filmPrompts.end());
    std::string keys;
    // One Enter for each expected prompt. If the dialog asked one more, the keys would run out and
    // the test would fail.
    for (std::size_t i = 0; i < prompts.size(); ++i) keys += "{Enter}";
    const DialogAnswers answers = Ask(c.kind, keys);
    EXPECT_EQ(console().RowText(0), "Berechnung einer Simulation des harmonischen Oszillators");
    EXPECT_EQ(Prompts(), prompts);
    EXPECT_EQ(console().Cell(0, 0).foreground, Colour::Yellow);
    EXPECT_EQ(console().Cell(0, 0).background, Colour::Blue);
    // Column 20 lies in the label, which fills the columns before 30, and column 32 is the bracket
    // that opens the offered value.
    EXPECT_EQ(console().Cell(20, 3).foreground, Colour::LightGreen);
    EXPECT_EQ(console().Cell(32, 3).foreground, Colour::LightMagenta);
    EXPECT_EQ(answers.kind, c.kind);
    EXPECT_EQ(answers.alpha.re, 1);
    EXPECT_EQ(answers.alpha.im, 1);
    EXPECT_EQ(answers.squeezeDegree, 0.5L);
    EXPECT_EQ(answers.squeezeAngle, c.squeezeAngle);
    EXPECT_EQ(answers.xmax, 6);
    EXPECT_EQ(answers.maxFrame, 15);
    EXPECT_EQ(answers.maxPoint, 127);
    EXPECT_EQ(answers.maxCoefficient, 59);
    EXPECT_EQ(answers.fileName, "squeeze1.osz");
  }
}

// Answers that are numbers but make no film are quietly brought into range or replaced by a usable
// value, without a second prompt. Each case checks just the fields it is about.
TEST_F(Dialog, TypedAnswers_HeldToWhatAFilmTakes) {
  const struct {
    const char* what;
    StateKind kind;
    std::string keys;  // up to and with the file name
    std::uint16_t lastFrame;
    std::function<void(const DialogAnswers&)> check;
  } cases[] = {
      {"frames beyond the pool", Kind::Coherent, "{Enter}{Enter}{Enter}254{Enter}{Enter}{Enter}x",
       99, [](const DialogAnswers& a) { EXPECT_EQ(a.maxFrame, 99); }},
      {"0 points, 200 coefficients", Kind::Coherent,
       "{Enter}{Enter}{Enter}{Enter}0{Enter}200{Enter}x", 254,
       [](const DialogAnswers& a) {
         // Both ends are held: 0 points become 1, and 200 coefficients become 80, the highest
         // level there is.
         EXPECT_EQ(a.maxPoint, 1);
         EXPECT_EQ(a.maxCoefficient, 80);
       }},
      {"number-state frames beyond the coefficients", Kind::NumberStates,
       "{Enter}40{Enter}{Enter}20{Enter}x", 254,
       [](const DialogAnswers& a) {
         // In a film of number states the frames may not go beyond the coefficients. 40 frames are
         // typed before the 20 coefficients, so the limit can be applied only once both are known.
         EXPECT_EQ(a.maxFrame, 20);
         EXPECT_EQ(a.maxCoefficient, 20);
       }},
      {"an amplitude whose vector underflows", Kind::Coherent,
       "1e6{Enter}-2{Enter}{Enter}{Enter}{Enter}{Enter}x", 254,
       [](const DialogAnswers& a) {
         // The size of the vector goes with e^(-|α|²/2), which is 0 in any floating-point type for
         // α = 1e6. The real part falls back to the offered 1 while the imaginary part keeps the
         // typed -2.
         EXPECT_EQ(a.alpha.re, 1);
         EXPECT_EQ(a.alpha.im, -2);
       }},
      {"too few coefficients for the amplitude", Kind::Coherent,
       "108{Enter}0{Enter}{Enter}{Enter}{Enter}0{Enter}x", 254,
       [](const DialogAnswers& a) {
         // Here |c_0|² is e^(-108²) = e^(-11664), below the smallest 80-bit long double, so level
         // 0 alone would have no norm. The amplitude is kept and the number of coefficients goes
         // back to the offered 59.
         EXPECT_EQ(a.alpha.re, 108);
         EXPECT_EQ(a.maxCoefficient, 59) << "|c_0|² underflows; the higher ones carry the norm";
       }},
      {"a typed width without a film", Kind::Squeezed,
       "{Enter}{Enter}{Enter}{Enter}-1{Enter}{Enter}{Enter}{Enter}x", 254,
       [](const DialogAnswers& a) { EXPECT_EQ(a.xmax, 6); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The last Enter ends the file name, and the dialog adds the extension to the bare x.
    const DialogAnswers answers = Ask(c.kind, c.keys + "{Enter}", c.lastFrame);
    c.check(answers);
    EXPECT_EQ(answers.fileName, "x.osz");
  }
}

TEST_F(Dialog, OfferedWidthWithoutAFilm_StartUpWidth) {
  // The offer itself can be unusable, and then plain Enter must not take it: 0 and a negative
  // width both give the start-up width of 6.
  for (const long double width : {0.0L, -2.0L}) {
    SCOPED_TRACE(static_cast<double>(width));
    offered_.xmax = width;
    EXPECT_EQ(Ask(Kind::NumberStates, "{Enter}{Enter}{Enter}{Enter}{Enter}").xmax, 6);
  }
}

TEST_F(Dialog, NameTooLong_AskedAgain) {
  const std::string tooLong(252, 'n');  // with ".osz" one byte more than a name takes
  const DialogAnswers answers =
      Ask(Kind::NumberStates, "{Enter}{Enter}{Enter}{Enter}" + tooLong + "{Enter}kurz{Enter}");
  EXPECT_EQ(answers.fileName, "kurz.osz");
  int refusals = 0;
  // Looks through all the rows because the long name takes up space of its own above the message.
  // Each match adds 1, so the sum also shows that the refusal was said just once.
  for (int row = 0; row < kConsoleRows; ++row)
    refusals += console().RowText(row) == "Dateiname zu lang";
  EXPECT_EQ(refusals, 1);
}

// The typed extension is replaced before the check, so old.dat asks about old.osz. A key that is
// neither yes nor no, the x here, is passed over, and N leads back to the name prompt. The
// question takes a single key, without Enter.
TEST_F(Dialog, ExistingFile_TakenOnlyAfterJ) {
  WriteBytes("old.osz", "old");
  const std::string dimensions = "{Enter}{Enter}{Enter}{Enter}";
  EXPECT_EQ(Ask(Kind::NumberStates, dimensions + "old.dat{Enter}xn{idle 2}neu{Enter}").fileName,
            "neu.osz");
  // Number states ask five prompts, on rows 3 to 7, so the question comes on row 8 and the
  // repeated name prompt on row 9.
  EXPECT_EQ(console().RowText(8),
            "Datei old.osz existiert. \x9A"
            "berschreiben (J/N)?");
  EXPECT_EQ(console().Cell(0, 8).foreground, Colour::LightGreen);
  EXPECT_EQ(console().RowText(9), "                     Dateiname? [squeeze1.osz] neu");
  EXPECT_EQ(Ask(Kind::NumberStates, dimensions + "old{Enter}j").fileName, "old.osz");
  EXPECT_EQ(ReadBytes("old.osz"), "old") << "the dialog writes nothing";
}

// English asks with Y/N, and J or Y answers yes whichever language asks.
TEST_F(Dialog, OverwriteQuestion_JOrYInEitherLanguage) {
  WriteBytes("old.osz", "old");
  const std::string dimensions = "{Enter}{Enter}{Enter}{Enter}";
  EXPECT_EQ(Ask(Kind::NumberStates, dimensions + "old{Enter}y").fileName, "old.osz");
  // Holds until the end of the test, so the run in German has to come before it.
  const LanguageScope english("en");
  EXPECT_EQ(Ask(Kind::NumberStates, dimensions + "old{Enter}xn{idle 2}neu{Enter}").fileName,
            "neu.osz");
  EXPECT_EQ(console().RowText(8), "File old.osz exists. Overwrite (Y/N)?");
  EXPECT_EQ(console().RowText(9), "                     File name? [squeeze1.osz] neu");
  EXPECT_EQ(Ask(Kind::NumberStates, dimensions + "old{Enter}J").fileName, "old.osz");
  EXPECT_EQ(Ask(Kind::NumberStates, dimensions + "old{Enter}Y").fileName, "old.osz");
}

// Every prompt label stays within the 30 columns it is aligned in, in every language.
TEST_F(Dialog, EveryLanguage_LabelsWithin30Columns) {
  for (const std::string_view language : AvailableLanguages()) {
    SCOPED_TRACE(language);
    const LanguageScope scope(language);
    // The squeezed state has the most prompts, four for the state and five for the film, so one
    // run shows every one of these labels.
    Ask(Kind::Squeezed, "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}");
    const std::vector<std::string> rows = Prompts();
    ASSERT_EQ(rows.size(), 9u);
    // Finding the mark at exactly column 30 catches a label that is too long as well as one that
    // is not padded.
    for (const std::string& row : rows) EXPECT_EQ(row.find("? ["), 30u) << row;
  }
}

// Leaving returns no answers at all, however many were already given, so a caller cannot go on
// with a half-filled set.
TEST_F(Dialog, EscAtAnyPrompt_DialogLeft) {
  WriteBytes("old.osz", "old");
  // Esc after i answers, for every prompt of "Q" and the overwrite question, also half-typed.
  const std::vector<std::string> answered = {"",        "{Enter}", "{Enter}", "{Enter}", "{Enter}",
                                             "{Enter}", "{Enter}", "{Enter}", "{Enter}"};
  std::string before;
  // The first entry is empty and each later one adds an Enter, so round i leaves at prompt i,
  // counted from 0. Round 8 leaves at the file name.
  for (std::size_t i = 0; i < answered.size(); ++i) {
    before += answered[i];
    SCOPED_TRACE(i);
    EXPECT_FALSE(AskOrLeave(Kind::Squeezed, before + "{Esc}"));
    EXPECT_FALSE(AskOrLeave(Kind::Squeezed, before + "12{Esc}"));
  }
  // After the loop, before holds eight Enters and stops at the file name. The name of an existing
  // file then brings up the overwrite question, and Esc is given there.
  EXPECT_FALSE(AskOrLeave(Kind::Squeezed, before + "old{Enter}{Esc}"));
  EXPECT_FALSE(AskOrLeave(Kind::NumberStates, "{Enter}{Esc}"));
  EXPECT_EQ(ReadBytes("old.osz"), "old");
}

// A refused answer stays on its row, the message follows, and the same prompt comes again with the
// same offer. The two refusals add four rows in all, which is why the number of points is asked on
// row 11 and again on row 13. A comma is taken as a decimal point.
TEST_F(Dialog, NoNumber_SaidAndAskedAgain) {
  const DialogAnswers answers =
      Ask(Kind::Squeezed,
          "abc{Enter}2,5{Enter}{Enter}1.5{Enter}-30{Enter}{Enter}{Enter}$z{Enter}"
          "{Enter}{Enter}x{Enter}");
  EXPECT_EQ(answers.alpha.re, 2.5L) << "the answer after the refusal";
  EXPECT_EQ(answers.alpha.im, 1);
  EXPECT_EQ(answers.squeezeDegree, 1.5L);
  // The angle is brought into one full turn: -30 degrees become 330.
  EXPECT_EQ(answers.squeezeAngle, 330 * kPi / 180);
  EXPECT_EQ(answers.maxPoint, 127);
  EXPECT_EQ(console().RowText(3), "                Realteil von \xE0? [  1.0000]abc");
  EXPECT_EQ(console().RowText(4), "Nicht als Zahl verstanden, bitte noch einmal");
  EXPECT_EQ(console().Cell(0, 4).foreground, Colour::LightGreen);
  EXPECT_EQ(console().RowText(5), "                Realteil von \xE0? [  1.0000]2,5");
  EXPECT_EQ(console().RowText(11), "                 Anzahl Punkte? [     127]$z");
  EXPECT_EQ(console().RowText(12), "Nicht als ganze Zahl verstanden, bitte noch einmal");
  EXPECT_EQ(console().RowText(13), "                 Anzahl Punkte? [     127]");
}

// When the chosen coefficients hold less than 99 % of a coherent state's norm, the dialog warns
// and, where a larger number would do, asks for it once more. This second answer is final: the old
// number typed again is kept without another warning.
TEST_F(Dialog, TooFewCoefficients_WarnedBeforeName) {
  // The prompt takes the highest index, so the 10 typed here means the eleven coefficients 0 to
  // 10.
  const std::string elevenOfThree = "3{Enter}0{Enter}{Enter}{Enter}{Enter}10{Enter}";
  // For α = 3 the levels follow a Poisson distribution of mean 9. Levels 0 to 10 hold 70.599 % of
  // it, shown as 70.5, so the share is cut and not rounded up. Levels 0 to 16 hold about 98.9 %
  // and 0 to 17 about 99.5 %, hence 18 coefficients and the offer of 17.
  const std::vector<std::string> elevenWarned = {
      "Achtung: die 11 Koeffizienten enthalten nur 70.5 % der Norm;",
      "99 % enthalten erst 18 (Anzahl Koeffizienten 17).",
      "Enter nimmt 17, 10 beh\x84lt die Zahl (Esc bricht ab)."};
  const std::string askedAgain = "          Anzahl Koeffizienten? [      17]";
  const struct {
    const char* what;
    std::string keys;               // Re α, Im α, the dimensions and the answer asked again
    std::vector<std::string> rows;  // from the warning to the row before the file name
    int maxCoefficient;
  } cases[] = {
      {"Enter takes the number that holds 99 %",
       elevenOfThree + "{Enter}",
       {elevenWarned[0], elevenWarned[1], elevenWarned[2], askedAgain},
       17},
      {"the old number typed again is kept",
       elevenOfThree + "10{Enter}",
       {elevenWarned[0], elevenWarned[1], elevenWarned[2], askedAgain + "10"},
       10},
      {"another number is taken",
       elevenOfThree + "30{Enter}",
       {elevenWarned[0], elevenWarned[1], elevenWarned[2], askedAgain + "30"},
       30},
      {"α = 13 in 81 coefficients: nothing to offer",
       "13{Enter}0{Enter}{Enter}{Enter}{Enter}80{Enter}",
       {"Achtung: die 81 Koeffizienten enthalten weniger als 0.1 % der Norm;",
        "selbst 81 Koeffizienten enthalten keine 99 %.",
        "Der Film wird trotzdem so berechnet (Esc bricht ab)."},
       80},
      {"α = 3 in 18 coefficients", "3{Enter}0{Enter}{Enter}{Enter}{Enter}17{Enter}", {}, 17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DialogAnswers answers = Ask(Kind::Coherent, c.keys + "x{Enter}");
    EXPECT_EQ(answers.fileName, "x.osz") << "the film is still asked for";
    EXPECT_EQ(answers.maxCoefficient, c.maxCoefficient);
    std::vector<std::string> rows = Prompts();
    // A coherent state has seven prompts of its own. The warning adds three rows and the prompt
    // asked again a fourth; with α = 13 even all 81 coefficients are too few, so nothing is asked
    // again and only three are added.
    ASSERT_EQ(rows.size(), 7 + c.rows.size());
    // Cuts off the six prompts before the warning and the file name after it.
    EXPECT_EQ(std::vector<std::string>(rows.begin() + 6, rows.end() - 1), c.rows);
    EXPECT_EQ(rows.back().substr(0, 32), "                     Dateiname? ");
    if (!c.rows.empty()) {
      // Row 9 is the first after the six prompts on rows 3 to 8, where the warning starts.
      EXPECT_EQ(console().Cell(0, 9).foreground, Colour::White);
    }
  }
  // The prompt asked again can be left with Esc like any other.
  EXPECT_FALSE(AskOrLeave(Kind::Coherent, elevenOfThree + "{Esc}")) << "Esc leaves there";
  const LanguageScope english("en");
  EXPECT_EQ(Ask(Kind::Coherent, elevenOfThree + "{Enter}x{Enter}").maxCoefficient, 17);
  const std::vector<std::string> rows = Prompts();
  // Seven prompts, three warning rows and the repeated prompt. The warning takes rows 6 to 8 of
  // these, so its last line is rows[8] and the prompt asked again is rows[9].
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(rows[8], "Enter takes 17, typing 10 keeps the number (Esc leaves).");
  EXPECT_EQ(rows[9], "        Number of coefficients? [      17]");
}

TEST_F(Dialog, OfferedExisting_TakenUnasked) {
  WriteBytes("old.osz", "old");
  offered_.fileName = "old.osz";
  // The dialog goes by this flag and does not look into the file: the bytes on disk here are no
  // film, and still nothing is asked.
  offered_.fileHoldsFilm = true;  // the film shown was loaded from it or saved to it
  EXPECT_EQ(Ask(Kind::NumberStates, "{Enter}{Enter}{Enter}{Enter}{Enter}").fileName, "old.osz");
  EXPECT_EQ(Prompts().size(), 5u) << "the offered name is taken without a question";
  EXPECT_EQ(ReadBytes("old.osz"), "old") << "the dialog writes nothing";
}

TEST_F(Dialog, OfferedOtherFilmsFile_Asked) {
  // The film shown is not what the file of its name holds (start-up could not read it, say).
  WriteBytes("old.osz", "old");
  offered_.fileName = "old.osz";
  const std::string dimensions = "{Enter}{Enter}{Enter}{Enter}";
  // Enter takes the offered name, N turns the overwriting down, and Enter offers the same name a
  // second time. Saying no once does not count as consent later, so the question comes back and J
  // settles it.
  EXPECT_EQ(Ask(Kind::NumberStates, dimensions + "{Enter}n{idle 2}{Enter}j").fileName, "old.osz");
  const std::string question =
      "Datei old.osz existiert. \x9A"
      "berschreiben (J/N)?";
  EXPECT_EQ(console().RowText(8), question);
  EXPECT_EQ(console().RowText(10), question) << "asked again after N";
  // With the file gone the same offer passes unasked, so the question depends on the file being
  // there as well as on the flag.
  fs::remove("old.osz");
  EXPECT_EQ(Ask(Kind::NumberStates, dimensions + "{Enter}").fileName, "old.osz");
  EXPECT_EQ(Prompts().size(), 5u) << "no file of that name: nothing to ask";
}

// The question must be about the file that would really be overwritten. For sub/keep that is
// keep.osz in the current folder, so it is asked. For sub/up it is up.osz, which does not exist
// here although sub/up.osz does, so nothing is asked. KEEP.dat meets keep.osz, since upper and
// lower case count as the same name.
TEST_F(Dialog, TypedName_QuestionAboutFileWritten) {
  // The film is written in the current folder under the name part, whatever folder was typed.
  fs::create_directory("sub");
  WriteBytes("keep.osz", "keep");
  WriteBytes("sub/up.osz", "up");
  struct Case {
    std::string typed;
    std::string asked;  // the file the question names, or the line refusing the name
    std::string name;   // what the dialog settles on
  };
  const std::string question =
      " existiert. \x9A"
      "berschreiben (J/N)?";
  const std::vector<Case> cases = {
      {"sub/keep", "Datei keep.osz" + question, "keep.osz"},
      {"sub/up", "", "up.osz"},
      {"KEEP.dat", "Datei KEEP.osz" + question, "KEEP.osz"},
      {"kee?", "Dateiname ohne * und ? eingeben", "frei.osz"},
      {"*", "Dateiname ohne * und ? eingeben", "frei.osz"},
      {"ke*.osz", "Dateiname ohne * und ? eingeben", "frei.osz"},
      {"sub/", "Dateiname fehlt", "frei.osz"},
      {".", "Dateiname fehlt", "frei.osz"},
      {"..", "Dateiname fehlt", "frei.osz"},
      {".osz", "Dateiname fehlt", "frei.osz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // The name frei.osz marks the cases whose typed name is refused, because it is what the script
    // types next.
    const bool refused = c.name == "frei.osz";
    // The script has to fit what the dialog does: nothing more when no question comes, a new name
    // after a refusal, or j for the overwrite question.
    const std::string answer = c.asked.empty() ? "" : refused ? "frei{Enter}" : "j";
    const auto answers =
        Ask(Kind::NumberStates, "{Enter}{Enter}{Enter}{Enter}" + c.typed + "{Enter}" + answer);
    EXPECT_EQ(answers.fileName, c.name);
    // Row 8 follows the five prompts; when nothing was asked it is blank and equals the empty
    // string of the case.
    EXPECT_EQ(console().RowText(8), c.asked);
  }
  // No run made a file, not even for the names it settled on.
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"keep.osz", "sub"}));
}

}  // namespace

}  // namespace filmview
