/*
 * Writes films and coefficient files, runs RunInfo on them in the test process, and checks the
 * exit status, the text and the JSON it gives. MakeFilm computes a film, saves it and hands it
 * back, so that figures read from the output can be compared with those still in memory.
 * InfoTest::Info catches both streams; LineOf then picks one labelled value out of the text, while
 * ReadJsonLines parses the JSON with a deliberately strict reader. File names are relative, so the
 * tests rely on the fixture's scratch directory being the current one. The last two tests need no
 * files and call JsonEscape and JsonNumber directly.
 */
#include "player/Info.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>  // mkfifo

#include <charconv>  // from_chars: numbers of the JSON read back
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "PlayerFilm.hpp"    // MakePlayerFilm
#include "TestFiles.hpp"     // ScratchDirectory, WriteBytes, ReadBytes, WithoutWaitingOnPipe
#include "TestWorkers.hpp"   // the test program's frame workers
#include "Unprivileged.hpp"  // RunUnprivileged: root reads any file
#include "files/CoefficientFile.hpp"  // SaveCoefficientFile
#include "files/FilmFile.hpp"         // SaveFilm
#include "film/FilmCompute.hpp"       // Compute
#include "film/States.hpp"            // MakeCoherentState, MakeSqueezedState

namespace filmview {

namespace fs = std::filesystem;

namespace {

// Long double throughout, since films hold long double figures and several tests compare them
// without a tolerance; a double constant would already differ in the last digits.
constexpr long double kPi = 3.141592653589793238462643383279502884L;

// ---- a small JSON reader, enough to read --info --json back ----------------------------

struct Json;
using JsonMembers = std::map<std::string, Json>;
using JsonElements = std::vector<Json>;
// One parsed value. Objects and arrays sit behind shared_ptr because Json is still incomplete
// where the variant is declared; copying a Json therefore shares its subtree instead of
// duplicating it. The accessors do not convert: asking for the wrong kind throws
// std::bad_variant_access, which GoogleTest reports as a failure of the running test.
struct Json {
  std::variant<std::nullptr_t, bool, long double, std::string, std::shared_ptr<JsonMembers>,
               std::shared_ptr<JsonElements>>
      value;
  // Tells a key that is present with the value null. A missing key never gets this far, because
  // operator[] throws first, so the tests on null also prove that the key is written.
  bool IsNull() const { return std::holds_alternative<std::nullptr_t>(value); }
  long double Number() const { return std::get<long double>(value); }
  const std::string& String() const { return std::get<std::string>(value); }
  bool Boolean() const { return std::get<bool>(value); }
  // Uses at(), so an absent key throws std::out_of_range; on a const map the usual operator[]
  // would not compile, and inserting a null would hide the missing key.
  const Json& operator[](const std::string& key) const {
    return std::get<std::shared_ptr<JsonMembers>>(value)->at(key);
  }
  // The reference stays valid only while some Json still shares this array, so callers keep the
  // parsed object alive in a named variable while they index into it.
  const JsonElements& Elements() const { return *std::get<std::shared_ptr<JsonElements>>(value); }
};

// Recursive-descent reader: Read looks at the next character and hands over to the function for
// that kind of value, which calls Read again for nested ones. The position at_ only moves forward,
// and the first error throws, so there is no partial result. It is stricter than a lenient parser
// on purpose: malformed output must fail a test, not be tolerated.
class JsonReader {
 public:
  // Keeps a view, not a copy: the text must outlive the reader. ReadJsonLines meets this by
  // finishing ReadWhole while its line still exists.
  explicit JsonReader(std::string_view text) : text_(text) {}

  // The one value the whole text holds; throws std::runtime_error on anything malformed.
  Json ReadWhole() {
    Json value = Read();
    Space();
    // Without this check two objects on one line, or stray characters after the closing brace,
    // would pass unnoticed.
    if (at_ != text_.size()) Fail("text after the value");
    return value;
  }

 private:
  // Puts the position and the whole text into the message, so that a failing test shows the output
  // that could not be read. Being noreturn, it lets callers go on without a return value after it.
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error(what + " at " + std::to_string(at_) + " in " + std::string(text_));
  }
  // Skips only blanks and line feeds. A tab or carriage return between values, although JSON
  // allows it, ends up in ReadNumber and is refused there.
  void Space() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n')) ++at_;
  }
  // Consumes c if it is the next character after any blanks. On a mismatch the blanks stay skipped
  // but nothing else is consumed, so callers can try one character after another.
  bool Take(char c) {
    Space();
    if (at_ < text_.size() && text_[at_] == c) return ++at_, true;
    return false;
  }
  // Needs at_ to be within the text, which Read has checked; substr shortens itself near the end,
  // so a cut word such as "tru" simply does not match.
  bool TakeWord(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }
  // Chooses by the first character without consuming it; the function called takes its own opening
  // bracket or quote. Whatever is not recognised goes to ReadNumber, which fails if it finds no
  // number there.
  Json Read() {
    Space();
    if (at_ >= text_.size()) Fail("end of text");
    const char c = text_[at_];
    if (c == '{') return ReadObject();
    if (c == '[') return ReadArray();
    if (c == '"') return Json{ReadString()};
    if (TakeWord("true")) return Json{true};
    if (TakeWord("false")) return Json{false};
    if (TakeWord("null")) return Json{nullptr};
    return ReadNumber();
  }
  Json ReadObject() {
    // Cannot fail here, because Read has just seen the brace; it only moves past it.
    Take('{');
    auto members = std::make_shared<JsonMembers>();
    // The empty object is handled first, so that after each comma another member is required:
    // {"a":1,} fails in ReadString, which finds the brace instead of a quote.
    if (!Take('}')) {
      do {
        // ReadString expects the quote exactly at at_ and skips no blanks itself.
        Space();
        const std::string key = ReadString();
        if (!Take(':')) Fail("':' expected");
        // The map would silently keep the first of two equal keys; the flag returned by emplace
        // turns a key written twice into an error.
        if (!members->emplace(key, Read()).second) Fail("duplicate key " + key);
      } while (Take(','));
      if (!Take('}')) Fail("'}' expected");
    }
    return Json{members};
  }
  // Works like ReadObject, with the order of the elements kept. After a comma Read must find a
  // value, so [1,] is refused: the bracket reaches ReadNumber and is no number.
  Json ReadArray() {
    Take('[');
    auto elements = std::make_shared<JsonElements>();
    if (!Take(']')) {
      do elements->push_back(Read());
      while (Take(','));
      if (!Take(']')) Fail("']' expected");
    }
    return Json{elements};
  }
  // Undoes the escapes and copies other bytes as they are, so UTF-8 passes through unchanged. It
  // does not check that the bytes are valid UTF-8; Strings_EscapedValidUtf8 covers that on the
  // writing side.
  std::string ReadString() {
    if (at_ >= text_.size() || text_[at_] != '"') Fail("string expected");
    ++at_;
    std::string result;
    while (true) {
      if (at_ >= text_.size()) Fail("unclosed string");
      const char c = text_[at_++];
      if (c == '"') return result;
      // The cast matters where char is signed: the bytes of UTF-8 characters are 0x80 and above,
      // would count as negative, and would all be taken for control characters.
      if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a string");
      if (c != '\\') {
        result += c;
        continue;
      }
      // If the text ends right after the backslash, the question mark stands in for the missing
      // character and leads to the "unknown escape" error below.
      const char e = at_ < text_.size() ? text_[at_++] : '?';
      if (e == 'n')
        result += '\n';
      else if (e == 't')
        result += '\t';
      else if (e == 'r')
        result += '\r';
      else if (e == '"' || e == '\\' || e == '/')
        result += e;
      else if (e == 'u') {
        unsigned code = 0;
        const auto [end, error] =
            std::from_chars(text_.data() + at_, text_.data() + at_ + 4, code, 16);
        if (error != std::errc{} || end != text_.data() + at_ + 4 || code >= 0x80)
          Fail("\\u escape");  // the writer escapes only control characters this way
        result += static_cast<char>(code);
        at_ += 4;
      } else {
        Fail("unknown escape");
      }
    }
  }
  // Gathers the longest run of characters that can occur in a number and then lets from_chars
  // judge it. The run must be used up entirely: for "1-2" from_chars stops after the 1, so the end
  // does not match and the text is refused.
  Json ReadNumber() {
    const std::size_t start = at_;
    while (at_ < text_.size() &&
           std::string_view("+-0123456789.eE").find(text_[at_]) != std::string_view::npos)
      ++at_;
    // Parsed as long double, with from_chars rounding to the nearest value, so a number written
    // with enough digits comes back bit for bit; the tests that use EXPECT_EQ on figures depend on
    // this.
    long double value = 0;
    const auto [end, error] = std::from_chars(text_.data() + start, text_.data() + at_, value);
    if (start == at_ || error != std::errc{} || end != text_.data() + at_) Fail("number");
    return Json{value};
  }

  std::string_view text_;  // the whole text
  std::size_t at_ = 0;     // where reading goes on
};

// Expects one complete JSON value per line, in the order of the files given. A final line break
// adds no entry and empty text gives an empty vector, but a blank line in between throws "end of
// text".
std::vector<Json> ReadJsonLines(const std::string& text) {
  std::vector<Json> objects;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    objects.push_back(JsonReader(line).ReadWhole());
  return objects;
}

// ---- films and files to look at ---------------------------------------------------------

// Each test works in a fresh current directory, where film files are saved.
class InfoTest : public ::testing::Test {
 protected:
  // What one call left behind: the exit status and the two streams kept apart, since in text mode
  // descriptions go to out and refusals to err.
  struct Run {
    int status = 0;
    std::string out;
    std::string err;
  };
  // Static, so that lambdas run in a child process or under a time guard can call it without
  // capturing the fixture.
  static Run Info(const std::vector<std::string>& files, bool json) {
    std::ostringstream out, err;
    const int status = RunInfo(files, json, out, err);
    return {status, out.str(), err.str()};
  }

  // GoogleTest builds a new fixture object for each test, so each one gets a directory of its own
  // and may reuse names such as film.osz.
  ScratchDirectory scratch_{"info-"};
};

// A computed film of each kind, saved under name; kinds 0 and 9 are squeezed films stored
// with that kind byte.
std::unique_ptr<Film> MakeFilm(StateKind kind, const std::string& name) {
  // The max fields are highest indices, not counts: F = 11 means 12 frames and P = 90 means 91
  // samples, as the expected texts "12 (F = 11)" and "91 (P = 90)" show. Tests that loop over 12
  // frames depend on these values.
  auto film = MakePlayerFilm();
  film->maxFrame = 11;
  film->maxPoint = 90;
  film->maxCoefficient = 30;
  film->xmax = 5.5L;
  bool numberStates = false;
  if (kind == Kind::Coherent) {
    film->alpha = Complex{1.5L, -0.5L};
    MakeCoherentState(*film);
  } else if (kind == Kind::NumberStates) {
    film->kind = Kind::NumberStates;
    numberStates = true;
  } else if (kind == Kind::CoefficientFile) {
    // Five different complex coefficients, from 1 + 0i at n = 0 to 0.2 + 1i at n = 4; the lowered
    // maxCoefficient makes the description read "5 (N = 4)".
    for (int n = 0; n <= 4; ++n) film->coefficients[n] = Complex{1.0L / (n + 1), 0.25L * n};
    film->maxCoefficient = 4;
    film->kind = Kind::CoefficientFile;
    film->title = "Zust\x84nde \"gemischt\"";  // CP437 ä
    // The two flags differ so that a mix-up of the panels shows in the tests.
    film->showTimePanel = true;
    film->showPhasePanel = false;
  } else {
    film->alpha = Complex{1, 1};
    film->squeezeDegree = 0.75L;
    // A sixth of π, so that the description must convert radians to exactly "30°" in the text.
    film->squeezeAngle = kPi / 6;
    MakeSqueezedState(*film);
  }
  // EXPECT and not ASSERT, because ASSERT leaves with a bare return and this function returns a
  // film.
  EXPECT_EQ(Compute(*film, numberStates, TestWorkers()), ComputeStatus::Done);
  // The kind is overwritten only after the computation, so that 0 and 9 label an otherwise
  // complete film. This must stay before SaveFilm, or the file would keep the squeezed kind.
  if (kind == Kind::None || kind > Kind::CoefficientFile) film->kind = kind;
  EXPECT_TRUE(SaveFilm(*film, name).ok());
  return film;
}

// Gives the value of the first line that reads two blanks, the label and a colon. With several
// files or several notes in the text, later lines of the same label are not seen, so callers cut
// the text apart or check the full list in the JSON.
std::string LineOf(const std::string& text, const std::string& label) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("  " + label + ":", 0) == 0) {
      // The value is sought behind the two blanks and the colon, hence + 3: for "xmax" from column
      // 7 on. The size counts bytes, which fits labels such as "α" because the line is measured in
      // bytes too.
      const auto value = line.find_first_not_of(' ', label.size() + 3);
      return value == std::string::npos ? "" : line.substr(value);
    }
  // A marker instead of an empty string, so that a missing line can be told from a line without a
  // value; tests compare with it to prove that a label is absent.
  return "<no line " + label + ">";
}

// ---- films --------------------------------------------------------------------------------

TEST_F(InfoTest, EveryKind_DescribedAsText) {
  // One case per known kind plus an unknown one. The absent labels matter as much as the present
  // ones: α, s, θ and the title must appear only for kinds to which they belong, even though the
  // films of kinds 0 and 9 were computed from a squeezed state.
  const struct {
    StateKind kind;
    const char* kindLine;
    std::vector<std::pair<std::string, std::string>> lines;  // label, value
    std::vector<std::string> absent;                         // labels not shown
  } cases[] = {
      {Kind::None,
       "0 (none)",
       {{"time panel", "no"}, {"phase-space panel", "no"}},
       {"α", "s", "θ", "title"}},
      {Kind::Coherent,
       "1 (coherent state)",
       {{"α", "1.5 - 0.5i"}, {"time panel", "yes"}, {"phase-space panel", "yes"}},
       {"s", "θ", "title"}},
      {Kind::Squeezed,
       "2 (squeezed state)",
       {{"α", "1 + 1i"}, {"s", "0.75"}, {"θ", "30°"}, {"time panel", "yes"}},
       {"title"}},
      {Kind::NumberStates,
       "3 (number states)",
       {{"coefficients", "none stored (N = 30)"}, {"time panel", "no"}},
       {"α", "s", "θ", "title"}},
      {Kind::CoefficientFile,
       "4 (coefficient file)",
       {{"title", "Zustände \"gemischt\""},
        {"time panel", "yes"},
        {"phase-space panel", "no"},
        {"coefficients", "5 (N = 4)"}},
       {"α", "s", "θ"}},
      {9, "9 (unknown)", {{"time panel", "no"}}, {"α", "s", "θ", "title"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    const auto film = MakeFilm(c.kind, "film.osz");
    const Run run = Info({"film.osz"}, false);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "film.osz: film file");
    EXPECT_EQ(LineOf(run.out, "kind"), c.kindLine);
    EXPECT_EQ(LineOf(run.out, "xmax"), "5.5");
    EXPECT_EQ(LineOf(run.out, "frames"), "12 (F = 11)");
    EXPECT_EQ(LineOf(run.out, "samples"), "91 (P = 90)");
    for (const auto& [label, value] : c.lines) EXPECT_EQ(LineOf(run.out, label), value);
    for (const auto& label : c.absent) EXPECT_EQ(LineOf(run.out, label), "<no line " + label + ">");
    EXPECT_NE(LineOf(run.out, "⟨N⟩"), "<no line ⟨N⟩>");
    // rfind with position 0 finds a match only at the start, so this is a starts-with test. The x
    // value itself is left to the JSON test, which compares it exactly.
    EXPECT_EQ(LineOf(run.out, "extreme peak")
                  .rfind("frame " + std::to_string(film->extremePeakFrame) + ", peak at x = ", 0),
              0u);
    // Removed so that a failed save in the next round cannot go unnoticed by reading the previous
    // film again.
    fs::remove("film.osz");
  }
}

// Figures are compared with EXPECT_EQ against the film in memory: both the film file and the JSON
// must carry a long double without losing a digit.
TEST_F(InfoTest, EveryKind_JsonReadsBackExactly) {
  for (const StateKind kind : {Kind::None, Kind::Coherent, Kind::Squeezed, Kind::NumberStates,
                               Kind::CoefficientFile, StateKind{9}}) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    const auto film = MakeFilm(kind, "film.osz");
    const Run run = Info({"film.osz"}, true);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto objects = ReadJsonLines(run.out);
    ASSERT_EQ(objects.size(), 1u);
    const Json& o = objects[0];
    EXPECT_EQ(o["file"].String(), "film.osz");
    EXPECT_EQ(o["type"].String(), "film");
    EXPECT_EQ(o["kind"].Number(), kind);
    EXPECT_EQ(o["xmax"].Number(), film->xmax);
    EXPECT_EQ(o["maxCoefficient"].Number(), film->maxCoefficient);
    EXPECT_EQ(o["maxFrame"].Number(), film->maxFrame);
    EXPECT_EQ(o["maxPoint"].Number(), film->maxPoint);
    EXPECT_EQ(o["meanN"].Number(), film->meanN);
    EXPECT_EQ(o["varN"].Number(), film->varN);
    EXPECT_EQ(o["extremePeakFrame"].Number(), film->extremePeakFrame);
    EXPECT_EQ(o["extremeWidthFrame"].Number(), film->extremeWidthFrame);
    // The peak is an index from 0 to 255 across the x axis: 0 lies at -xmax, 255 at +xmax, and
    // with xmax = 5.5 an index of 51 gives -5.5 + 11 · 51 / 255 = -3.3. As the comparison is
    // exact, a formula rounded in another order may fail here.
    const int peak = film->shapes[film->extremePeakFrame].peak;
    EXPECT_EQ(o["extremePeakX"].Number(), -film->xmax + 2.0L * film->xmax * peak / 255.0L);
    EXPECT_EQ(o["coefficientsStored"].Boolean(), kind != Kind::NumberStates);
    // Only coherent and squeezed films carry an α, and the same two kinds show both panels by
    // default, so the flag also serves the panel checks below.
    const bool moving = kind == Kind::Coherent || kind == Kind::Squeezed;
    EXPECT_EQ(o["alpha"].IsNull(), !moving);
    if (moving) {
      EXPECT_EQ(o["alpha"]["re"].Number(), film->alpha.re);
      EXPECT_EQ(o["alpha"]["im"].Number(), film->alpha.im);
    }
    EXPECT_EQ(o["squeezeDegree"].IsNull(), kind != Kind::Squeezed);
    if (kind == Kind::Squeezed) {
      EXPECT_EQ(o["squeezeDegree"].Number(), 0.75L);
      // The degrees come from a rounded conversion of π/6, hence the tolerance; the squeeze degree
      // 0.75 is exact in binary and needs none.
      EXPECT_NEAR(static_cast<double>(o["squeezeAngleDegrees"].Number()), 30.0, 1e-12);
    }
    EXPECT_EQ(o["title"].IsNull(), kind != Kind::CoefficientFile);
    if (kind == Kind::CoefficientFile) {
      EXPECT_EQ(o["title"].String(), "Zustände \"gemischt\"");
      EXPECT_TRUE(o["showTimePanel"].Boolean());
      EXPECT_FALSE(o["showPhasePanel"].Boolean());
    } else {
      EXPECT_EQ(o["showTimePanel"].Boolean(), moving);
      EXPECT_EQ(o["showPhasePanel"].Boolean(), moving);
    }
    fs::remove("film.osz");
  }
}

// The coherent film of α = 1.5 − 0.5i at t = 0: ⟨x⟩ = √2·Re α, ⟨p⟩ = √2·Im α, minimal spreads;
// number states span n + ½ from frame 0 to frame 11.
TEST_F(InfoTest, Uncertainty_AtStartAndOverFrames) {
  MakeFilm(Kind::Coherent, "coherent.osz");
  MakeFilm(Kind::NumberStates, "number.osz");
  const Run run = Info({"coherent.osz", "number.osz"}, true);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto objects = ReadJsonLines(run.out);
  ASSERT_EQ(objects.size(), 2u);
  const Json& coherent = objects[0];
  EXPECT_NEAR(static_cast<double>(coherent["meanX"].Number()), 1.5 * std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(static_cast<double>(coherent["meanP"].Number()), -0.5 * std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(static_cast<double>(coherent["deltaX"].Number()), std::sqrt(0.5), 1e-9);
  EXPECT_NEAR(static_cast<double>(coherent["deltaP"].Number()), std::sqrt(0.5), 1e-9);
  EXPECT_NEAR(static_cast<double>(coherent["smallestProduct"].Number()), 0.5, 1e-9);
  EXPECT_NEAR(static_cast<double>(coherent["largestProduct"].Number()), 0.5, 1e-9);
  const Json& number = objects[1];
  EXPECT_NEAR(static_cast<double>(number["smallestProduct"].Number()), 0.5, 1e-9);
  EXPECT_NEAR(static_cast<double>(number["largestProduct"].Number()), 11.5, 1e-9);
  const Run text = Info({"coherent.osz"}, false);
  // Both ends of the range are printed even when they are equal, as they are for a coherent state,
  // whose product stays at the minimum.
  EXPECT_EQ(LineOf(text.out, "Δx·Δp"), "0.5 to 0.5");
}

// A number-state film's stored ⟨N⟩ and Var(N) are those of its last frame, its moments those of
// frame 0; each frame i shows eigenstate n = i, and the figures of every frame are given.
TEST_F(InfoTest, NumberStates_FiguresNamePerFrame) {
  MakeFilm(Kind::NumberStates, "number.osz");
  MakeFilm(Kind::Coherent, "coherent.osz");
  const Run text = Info({"number.osz", "coherent.osz"}, false);
  // Both descriptions share labels such as "⟨N⟩", and LineOf would return the first only. The text
  // is cut where the second file's name begins, so number.osz has to be listed first.
  const std::string number = text.out.substr(0, text.out.find("coherent.osz"));
  const std::string coherent = text.out.substr(number.size());
  const std::pair<std::string, std::string> numberLines[] = {
      {"⟨N⟩", "11 (frame 11, the last)"},
      {"Var(N)", "0 (frame 11, the last)"},
      {"⟨x⟩, ⟨p⟩ of frame 0", "0, 0"},
      {"Δx, Δp of frame 0", "0.70710678, 0.70710678"},
      {"each frame i", "eigenstate n = i: ⟨N⟩ = i, Var(N) = 0, ⟨x⟩ = ⟨p⟩ = 0, Δx = Δp = √(i + ½)"},
  };
  for (const auto& [label, value] : numberLines) EXPECT_EQ(LineOf(number, label), value);
  // For a film of one moving state the label says "at t = 0" instead of naming a frame. The values
  // are 1.5 · √2 and -0.5 · √2.
  EXPECT_EQ(LineOf(coherent, "⟨x⟩, ⟨p⟩ at t = 0"), "2.1213203, -0.70710678");
  EXPECT_EQ(LineOf(coherent, "each frame i"), "<no line each frame i>");

  const auto objects = ReadJsonLines(Info({"number.osz", "coherent.osz"}, true).out);
  ASSERT_EQ(objects.size(), 2u);
  const Json& o = objects[0];
  EXPECT_EQ(o["meanN"].Number(), 11) << "the stored value, as before";
  EXPECT_EQ(o["varN"].Number(), 0);
  // Frame 0 shows n = 0, whose spread is √(0 + ½).
  EXPECT_EQ(o["deltaX"].Number(), std::sqrt(0.5L));
  EXPECT_EQ(o["statisticsFrame"].Number(), 11);
  EXPECT_EQ(o["momentsFrame"].Number(), 0);
  const JsonElements& frames = o["frameFigures"].Elements();
  ASSERT_EQ(frames.size(), 12u);
  // Frame 4, for example, must give ⟨N⟩ = 4 and both spreads √4.5 ≈ 2.1213.
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(frames[i]["frame"].Number(), i);
    EXPECT_EQ(frames[i]["meanN"].Number(), i);
    EXPECT_EQ(frames[i]["varN"].Number(), 0);
    EXPECT_EQ(frames[i]["meanX"].Number(), 0);
    EXPECT_EQ(frames[i]["meanP"].Number(), 0);
    EXPECT_NEAR(static_cast<double>(frames[i]["deltaX"].Number()), std::sqrt(i + 0.5), 1e-12);
    EXPECT_NEAR(static_cast<double>(frames[i]["deltaP"].Number()), std::sqrt(i + 0.5), 1e-12);
  }
  // Null, not left out: a reader of the JSON finds the same keys for this kind of film too.
  EXPECT_TRUE(objects[1]["frameFigures"].IsNull());
  EXPECT_TRUE(objects[1]["statisticsFrame"].IsNull());
  EXPECT_EQ(objects[1]["momentsFrame"].Number(), 0);
}

// Every frame's ⟨x⟩, ⟨p⟩ and Δx·Δp: the coherent film's mean turns as √2·α e^{−it} at minimal
// spread; the text gives the extremes of the means.
TEST_F(InfoTest, Traces_EveryFrameInJsonExtremesInText) {
  MakeFilm(Kind::Coherent, "coherent.osz");
  MakeFilm(Kind::Squeezed, "squeezed.osz");
  const Run run = Info({"coherent.osz", "squeezed.osz"}, true);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto objects = ReadJsonLines(run.out);
  ASSERT_EQ(objects.size(), 2u);
  const Json& coherent = objects[0];
  const JsonElements& x = coherent["traceMeanX"].Elements();
  const JsonElements& p = coherent["traceMeanP"].Elements();
  const JsonElements& product = coherent["traceUncertainty"].Elements();
  ASSERT_EQ(x.size(), 12u);
  ASSERT_EQ(p.size(), 12u);
  ASSERT_EQ(product.size(), 12u);
  // Starting values far outside the x range, so that the first frame replaces both.
  long double lowest = 1e9L, highest = -1e9L;
  for (int i = 0; i < 12; ++i) {
    // The 12 frames divide one full period, and a frame 12 would repeat frame 0, hence the
    // division by 12 and not by F = 11. At frame 3, t = π/2 turns 1.5 - 0.5i into -0.5 - 1.5i, so
    // ⟨x⟩ ≈ -0.7071 and ⟨p⟩ ≈ -2.1213.
    const long double t = 2 * kPi * i / 12;
    const long double re = 1.5L * std::cos(t) - 0.5L * std::sin(t);  // Re(α e^{−it})
    const long double im = -0.5L * std::cos(t) - 1.5L * std::sin(t);
    EXPECT_NEAR(static_cast<double>(x[i].Number()), std::sqrt(2.0L) * re, 1e-9) << i;
    EXPECT_NEAR(static_cast<double>(p[i].Number()), std::sqrt(2.0L) * im, 1e-9) << i;
    EXPECT_NEAR(static_cast<double>(product[i].Number()), 0.5, 1e-9) << i;
    lowest = std::min(lowest, x[i].Number());
    highest = std::max(highest, x[i].Number());
  }
  // Exact on purpose: the single figure for the start and the first entry of the trace must agree
  // to the last digit.
  EXPECT_EQ(coherent["traceMeanX"].Elements()[0].Number(), coherent["meanX"].Number());
  // The squeezed film's product breathes between the extremes the older keys give.
  const Json& squeezed = objects[1];
  long double smallest = 1e9L, largest = 0;
  for (const Json& v : squeezed["traceUncertainty"].Elements()) {
    smallest = std::min(smallest, v.Number());
    largest = std::max(largest, v.Number());
  }
  // The extremes must be found among the very frames that the trace lists; a finer search between
  // the frames would give other values.
  EXPECT_EQ(smallest, squeezed["smallestProduct"].Number());
  EXPECT_EQ(largest, squeezed["largestProduct"].Number());
  // Makes sure the product really varies. For a constant trace the two comparisons above would
  // prove little.
  EXPECT_GT(largest, smallest + 0.01L);

  const Run text = Info({"coherent.osz"}, false);
  const std::string line = LineOf(text.out, "⟨x⟩ over frames");
  const auto to = line.find(" to ");
  // Has to be an ASSERT: with npos, to + 4 would wrap round to 3 and the numbers would be read
  // from the wrong place.
  ASSERT_NE(to, std::string::npos) << line;
  // The text is rounded to about eight significant digits, so the comparison is looser than for
  // the JSON.
  EXPECT_NEAR(std::stod(line.substr(0, to)), static_cast<double>(lowest), 1e-6);
  EXPECT_NEAR(std::stod(line.substr(to + 4)), static_cast<double>(highest), 1e-6);
  EXPECT_NE(LineOf(text.out, "⟨p⟩ over frames"), "<no line ⟨p⟩ over frames>");
}

// A number-state film's frames beyond its coefficients have no state: null in every trace.
TEST_F(InfoTest, Traces_FramesWithoutStateNull) {
  auto film = MakePlayerFilm();
  // Coefficients 0 to 3 but frames 0 to 5: frames 0 to 3 show eigenstates with products 0.5 to
  // 3.5, while frames 4 and 5 have no eigenstate left to show.
  film->maxCoefficient = 3;
  film->maxFrame = 5;
  ASSERT_EQ(Compute(*film, true, TestWorkers()), ComputeStatus::Done);
  ASSERT_TRUE(SaveFilm(*film, "number.osz").ok());
  const Run run = Info({"number.osz"}, true);
  ASSERT_EQ(run.status, 0) << run.err;
  // Copied out because the vector is a temporary that dies with this statement; a reference into
  // it would dangle. The copy keeps the shared subtrees alive.
  const Json o = ReadJsonLines(run.out).at(0);
  const JsonElements& product = o["traceUncertainty"].Elements();
  ASSERT_EQ(product.size(), 6u);
  for (int i = 0; i <= 3; ++i) EXPECT_NEAR(static_cast<double>(product[i].Number()), i + 0.5, 1e-9);
  for (int i = 4; i <= 5; ++i) {
    EXPECT_TRUE(product[i].IsNull()) << i;
    EXPECT_TRUE(o["traceMeanX"].Elements()[i].IsNull()) << i;
    EXPECT_TRUE(o["traceMeanP"].Elements()[i].IsNull()) << i;
  }
}

TEST_F(InfoTest, TooFewCoefficients_NoteAsDialogWarns) {
  // For α = 3 the weights follow a Poisson distribution of mean 9. Up to n = 10 they add up to
  // 0.70599, shown cut to 70.5 % and not rounded up; up to n = 16 they reach 0.989 and up to n =
  // 17 0.995, so 18 coefficients are the first to hold 99 %. The third case has exactly these 18
  // and gets no note. The last has a large α, which must not matter for number states.
  const struct {
    StateKind kind;
    Complex alpha;
    int maxCoefficient;
    std::vector<std::string> notes;
  } cases[] = {
      {Kind::Coherent,
       {3, 0},
       10,
       {"the 11 coefficients hold only 70.5 % of the state's norm; 99 % takes 18 (N = 17)"}},
      {Kind::Squeezed,
       {13, 0},
       80,
       {"the 81 coefficients hold less than 0.1 % of the state's norm; not even 81 hold 99 %"}},
      {Kind::Coherent, {3, 0}, 17, {}},
      {Kind::NumberStates, {13, 0}, 5, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maxCoefficient);
    auto film = MakePlayerFilm();
    film->maxFrame = 3;
    film->maxCoefficient = static_cast<std::uint8_t>(c.maxCoefficient);
    film->alpha = c.alpha;
    film->squeezeDegree = 0.1L;
    if (c.kind == Kind::Coherent) MakeCoherentState(*film);
    if (c.kind == Kind::Squeezed) MakeSqueezedState(*film);
    // Set after the Make functions, which the number-state case skips; that case thus keeps its α
    // = 13 while being stored as number states.
    film->kind = c.kind;
    ASSERT_EQ(Compute(*film, c.kind == Kind::NumberStates, TestWorkers()), ComputeStatus::Done);
    ASSERT_TRUE(SaveFilm(*film, "film.osz").ok());
    const Run text = Info({"film.osz"}, false);
    EXPECT_EQ(LineOf(text.out, "note"), c.notes.empty() ? "<no line note>" : c.notes[0]);
    const Run json = Info({"film.osz"}, true);
    const auto objects = ReadJsonLines(json.out);
    ASSERT_EQ(objects.size(), 1u);
    // The text check sees the first note only; the whole list from the JSON also shows that no
    // further note was added.
    std::vector<std::string> notes;
    for (const Json& note : objects[0]["notes"].Elements()) notes.push_back(note.String());
    EXPECT_EQ(notes, c.notes);
  }
}

TEST_F(InfoTest, FilmInDirectory_ReadFromThere) {
  fs::create_directory("films");
  MakeFilm(Kind::Squeezed, "film.osz");
  // Moved after saving, so that a film of the same name but another kind can be put in the current
  // directory. The kind line then tells which of the two was read.
  fs::rename("film.osz", "films/film.osz");
  MakeFilm(Kind::Coherent, "film.osz");  // a different film of the same name here
  const Run run = Info({"films/film.osz"}, false);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(LineOf(run.out, "kind"), "2 (squeezed state)");
}

// ---- coefficient files --------------------------------------------------------------------

TEST_F(InfoTest, CoefficientFile_HeaderAndNorm) {
  // The layout used here: a title line, a line with xmax, F and P, a line with the flags of the
  // time and phase-space panels, then one pair of numbers per coefficient. The norms are √(3² +
  // 4²) = 5 and √(0.6² + 0.8²) = 1; the final pair 0 0 adds nothing to the norm but counts as a
  // coefficient.
  const struct {
    const char* title;
    std::string text;
    std::string norm;
    std::string coefficients;
  } cases[] = {
      {"three-four", "Drei und vier\r\n 6.0 15 127\r\n1 0\r\n3 0\r\n0 4\r\n", "5", "2 (N = 1)"},
      // A title that starts like the film signature is still a coefficient file.
      {"H title", "Harmonisch\r\n4.5 20 100\r\n0 1\r\n0.6 0\r\n0 0.8\r\n0 0\r\n", "1", "3 (N = 2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    WriteBytes("state.ber", c.text);
    const Run text = Info({"state.ber"}, false);
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out.substr(0, text.out.find('\n')), "state.ber: coefficient file");
    EXPECT_EQ(LineOf(text.out, "norm"), c.norm);
    EXPECT_EQ(LineOf(text.out, "coefficients"), c.coefficients);

    const Run json = Info({"state.ber"}, true);
    ASSERT_EQ(json.status, 0) << json.err;
    const auto objects = ReadJsonLines(json.out);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]["type"].String(), "coefficients");
    EXPECT_NEAR(static_cast<double>(objects[0]["norm"].Number()), std::stod(c.norm), 1e-15);
  }
  // Reads what the last round of the loop left in state.ber, the "Harmonisch" case. Adding or
  // reordering cases changes what the checks below must expect.
  const Run run = Info({"state.ber"}, true);
  const Json o = ReadJsonLines(run.out).at(0);
  EXPECT_EQ(o["title"].String(), "Harmonisch");
  EXPECT_EQ(o["xmax"].Number(), 4.5L);
  EXPECT_EQ(o["maxFrame"].Number(), 20);
  EXPECT_EQ(o["maxPoint"].Number(), 100);
  EXPECT_FALSE(o["showTimePanel"].Boolean());
  EXPECT_TRUE(o["showPhasePanel"].Boolean());
  EXPECT_EQ(o["coefficientCount"].Number(), 3);
}

TEST_F(InfoTest, CoefficientTitle_InUtf8WhicheverWayWritten) {
  const std::string rest = "\r\n6 15 127\r\n0 0\r\n1 0\r\n";
  // The same title once in UTF-8 and once in code page 437, where ö is 0x94, α is 0xE0 and ± is
  // 0xF1; both must be shown alike. The literals are split because a hex escape swallows every hex
  // digit that follows, and both the d of "dinger" and the 2 of "2.5" are such digits. The euro
  // sign has no place in code page 437, so it becomes a question mark and a note says so.
  const struct {
    const char* what;
    std::string title;  // as it stands in the file
    const char* shown;  // UTF-8
    std::vector<std::string> notes;
  } cases[] = {
      {"UTF-8",
       "Schr\xC3\xB6"
       "dinger-Katze \xCE\xB1=\xC2\xB1"
       "2.5",
       "Schrödinger-Katze α=±2.5",
       {}},
      {"CP437",
       "Schr\x94"
       "dinger-Katze \xE0=\xF1"
       "2.5",
       "Schrödinger-Katze α=±2.5",
       {}},
      {"UTF-8 beyond CP437",
       "10 \xE2\x82\xAC",
       "10 ?",
       {"the title's characters that code page 437 lacks become \"?\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes("state.ber", c.title + rest);
    const Run text = Info({"state.ber"}, false);
    EXPECT_EQ(LineOf(text.out, "title"), c.shown);
    const Run json = Info({"state.ber"}, true);
    const Json o = ReadJsonLines(json.out).at(0);
    EXPECT_EQ(o["title"].String(), c.shown);
    std::vector<std::string> notes;
    for (const Json& note : o["notes"].Elements()) notes.push_back(note.String());
    EXPECT_EQ(notes, c.notes);
  }
}

TEST_F(InfoTest, LimitedOrRefused_NotesSaySo) {
  // 90 coefficients, more than the 81 that a film can hold.
  std::string many = "Viele\r\n6 15 127\r\n0 0\r\n";
  for (int n = 0; n < 90; ++n) many += "1 0\r\n";
  // The notes foretell the film the player would make. F = 300 becomes 44, which is 300 - 256,
  // whereas P = 1000 is held to 255, and P = 0 is raised to 1. The last case has two faults and
  // must give both notes, in this order. Even then the status stays 0, because the file itself
  // could be read.
  const struct {
    const char* title;
    std::string text;
    std::vector<std::string> notes;
  } cases[] = {
      {"usable", "T\r\n6 15 127\r\n0 0\r\n1 0\r\n", {}},
      {"blank last line adds a zero", "T\r\n6 15 127\r\n0 0\r\n1 0\r\n\r\n", {}},
      {"counts held to the limits",
       "T\r\n6 300 1000\r\n0 0\r\n1 0\r\n",
       {"the player makes a film of F = 44, P = 255 from the first 1 coefficients"}},
      {"no points",
       "T\r\n6 15 0\r\n0 0\r\n1 0\r\n",
       {"the player makes a film of F = 15, P = 1 from the first 1 coefficients"}},
      {"too many coefficients",
       many,
       {"the player makes a film of F = 15, P = 127 from the first 81 coefficients"}},
      {"zero width and vector",
       "T\r\n0 15 127\r\n0 0\r\n0 0\r\n",
       {"the player refuses a half-width that is not a positive number",
        "the player refuses coefficients that are all zero or not finite"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    WriteBytes("state.ber", c.text);
    const Run run = Info({"state.ber"}, true);
    ASSERT_EQ(run.status, 0) << run.err;
    const Json o = ReadJsonLines(run.out).at(0);
    std::vector<std::string> notes;
    for (const Json& note : o["notes"].Elements()) notes.push_back(note.String());
    EXPECT_EQ(notes, c.notes);
    const Run text = Info({"state.ber"}, false);
    EXPECT_EQ(LineOf(text.out, "note"), c.notes.empty() ? "<no line note>" : c.notes[0]);
  }
}

TEST_F(InfoTest, BlankLastLine_CountsAsZero) {
  // One written pair and a blank line give a count of 2. The case "blank last line adds a zero"
  // above shows that this extra zero brings no note.
  WriteBytes("state.ber", "T\r\n6 15 127\r\n0 0\r\n1 0\r\n\r\n");
  EXPECT_EQ(ReadJsonLines(Info({"state.ber"}, true).out).at(0)["coefficientCount"].Number(), 2);
}

TEST_F(InfoTest, GeneratorFile_Normalised) {
  // Highest index 59 for the coefficients and 127 for the frames, hence the count of 60 expected
  // below.
  GeneratorRecord record(6.0L, 59, 127, 127);
  record.alpha = Complex{3, 0};
  record.squeezeDegree = 1;
  MakeSqueezedState(record);
  record.title = "gequetschter Zustand";
  // Saved under "squ" and read as "squ.ber": the extension is added on saving.
  ASSERT_TRUE(SaveCoefficientFile(record, "squ").ok());
  const Run run = Info({"squ.ber"}, true);
  ASSERT_EQ(run.status, 0) << run.err;
  const Json o = ReadJsonLines(run.out).at(0);
  // The norm is worked out anew from the decimal numbers in the file, so it meets 1 only within
  // rounding.
  EXPECT_NEAR(static_cast<double>(o["norm"].Number()), 1.0, 1e-13);
  EXPECT_EQ(o["coefficientCount"].Number(), 60);
  EXPECT_EQ(o["maxFrame"].Number(), 127);
}

// ---- what is neither ----------------------------------------------------------------------

TEST_F(InfoTest, Broken_NamedWithReason) {
  MakeFilm(Kind::Squeezed, "good.osz");
  const std::string film = ReadBytes("good.osz");
  fs::create_directory("folder.osz");
  // From files that resemble neither format to near misses: a film that lacks only its last byte,
  // and a coefficient file with a decimal comma in its half-width. The last two names are not
  // written at all: one does not exist, the other is a directory.
  const struct {
    const char* name;
    std::string bytes;  // written unless empty and the name is special
  } cases[] = {
      {"empty.osz", ""},
      {"text.txt", "just some words\r\nand more\r\n"},
      {"short.osz", film.substr(0, 100)},
      {"cut.osz", film.substr(0, film.size() - 1)},
      {"hello.osz", "Hallo Welt"},
      {"comma.ber", "Titel\r\n6,0 15 127\r\n1 1\r\n1 0\r\n"},
      {"missing.osz", ""},
      {"folder.osz", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name;
    if (name != "missing.osz" && name != "folder.osz") WriteBytes(name, c.bytes);
    const Run text = Info({name}, false);
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.out, "");
    EXPECT_EQ(text.err.rfind(name + ": ", 0), 0u) << text.err;
    // The ": " and the line break take three characters, so this asks for a reason of at least
    // two.
    EXPECT_GT(text.err.size(), name.size() + 4);
    // The first line break is also the last character, so the message is a single line.
    EXPECT_EQ(text.err.find('\n'), text.err.size() - 1) << "one line: " << text.err;

    // With JSON the refusal becomes an object on the normal output, so a reader gets one entry per
    // file even for those that failed.
    const Run json = Info({name}, true);
    EXPECT_EQ(json.status, 1);
    const auto objects = ReadJsonLines(json.out);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]["file"].String(), name);
    EXPECT_EQ(objects[0]["type"].String(), "error");
    EXPECT_FALSE(objects[0]["error"].String().empty());
  }
  // Looking at files must leave a film on disk untouched.
  EXPECT_EQ(ReadBytes("good.osz"), film);
}

TEST_F(InfoTest, NoFile_ToldFromLockedAndNoExtension) {
  fs::permissions(scratch_.Path(), fs::perms(0755));  // the unprivileged child looks in here
  MakeFilm(Kind::Squeezed, "locked.osz");
  // Root can read a file even without permission bits, so the calls below run in an unprivileged
  // child.
  fs::permissions("locked.osz", fs::perms::none);
  WriteBytes("squkoh.ber", "Titel\r\n6.0 15 127\r\n1 1\r\n1 0\r\n");
  // Each reason must be told apart from the others: a name that lacks only its extension gets a
  // hint, and a path that leads through a regular file, which the system reports with another
  // error than a missing name, still counts as "no such file".
  const struct {
    std::string name, reason;
  } cases[] = {
      {"missing.osz", "missing.osz: no such file\n"},
      {"squkoh", "squkoh: no such file; squkoh.ber is there (name it with its extension)\n"},
      {"locked.osz", "locked.osz: may not be read (permission denied)\n"},
      {"locked.osz/x", "locked.osz/x: no such file\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto err = RunUnprivileged([&] { return Info({c.name}, false).err; });
    // Separates a child that could not run from a wrong message, and keeps the dereference below
    // valid.
    ASSERT_TRUE(err.has_value()) << "the child could not run unprivileged";
    EXPECT_EQ(*err, c.reason);
  }
}

TEST_F(InfoTest, DiskNames_CannotSteerTerminal) {
  // Two terminal sequences: the first sets the window title, the second clears the screen. Printed
  // as they are, they would act on the terminal of whoever looks at the file.
  const std::string escape = "\x1B]0;pwn\x07\x1B[2J";
  // Control bytes must come out as the symbols that code page 437 draws for them: 0x1B as ←, 0x07
  // as • and the line feed as ◙. They may stand in a title within the file or in the file's own
  // name.
  const struct {
    const char* what;
    std::string name;
    std::string bytes;
    int status;
    std::string shown;  // in the first line of the output or of the error
  } cases[] = {
      {"title", "state.ber", escape + "Titel\r\n6 15 127\r\n1 1\r\n1 0\r\n", 0,
       "←]0;pwn•←[2JTitel"},
      {"name", "bad\nname" + escape + ".osz", "Hallo", 1, "bad◙name←]0;pwn•←[2J.osz: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(c.name, c.bytes);
    const Run text = Info({c.name}, false);
    EXPECT_EQ(text.status, c.status) << text.err;
    // Joined because the title is shown on the normal output and the refused name on the error
    // output.
    const std::string all = text.out + text.err;
    EXPECT_NE(all.find(c.shown), std::string::npos) << all;
    // Line feeds are not in this list, since they end the ordinary lines; the check below covers
    // one inside the name.
    EXPECT_EQ(all.find_first_of("\x1B\x07\r"), std::string::npos) << all;
    if (c.status != 0) {
      EXPECT_EQ(text.err.find('\n'), text.err.size() - 1) << "one line";
    }
    fs::remove(c.name);
  }
}

TEST_F(InfoTest, NamedPipe_NamedNotWaitedFor) {
  // Opening a pipe for reading normally blocks until a writer comes, and none does here. RunInfo
  // must therefore notice the file type without such an open, or the call would hang.
  ASSERT_EQ(::mkfifo("pipe.osz", 0600), 0);
  const Run text = WithoutWaitingOnPipe("pipe.osz", [] { return Info({"pipe.osz"}, false); });
  EXPECT_EQ(text.status, 1);
  EXPECT_EQ(text.err, "pipe.osz: is not a regular file\n");
}

TEST_F(InfoTest, DamagedFilm_RefusedWithReason) {
  MakeFilm(Kind::Squeezed, "good.osz");
  const std::string film = ReadBytes("good.osz");
  // Copies the intact film and changes a single byte, so that each case has one fault only.
  const auto patched = [&](std::size_t at, char byte) {
    std::string bytes = film;
    bytes[at] = byte;
    return bytes;
  };
  // Byte 33 is the high byte of P, whose low byte stays 90: 256 + 90 = 346. The frame 12 lies just
  // past F = 11. The half-width is a ten-byte number from byte 75 on, so byte 84 is its last and
  // holds the sign in its top bit; setting that bit makes 5.5 negative. A change to the film
  // file's layout or to MakeFilm's counts moves these positions.
  const struct {
    const char* title;
    std::string bytes;
    std::string reason;  // how the message starts after the name
  } cases[] = {
      {"N above 80", patched(30, 81), "film too large: N = 81"},
      {"P above 255", patched(33, 1), "film too large: N = 30, F = 11, P = 346"},
      {"kind 4 needs a longer file", patched(34, 4), "film file shorter than its counts"},
      {"extreme frame beyond the film", patched(film.size() - 22, 12),
       "damaged film file: its extreme frames 12"},
      {"negative half-width", patched(35 + 40 + 9, static_cast<char>(film[84] | 0x80)),
       "damaged film file: its half-width xmax is not a positive number"},
      {"one byte short", film.substr(0, film.size() - 1),
       "film file shorter than its counts announce (" + std::to_string(film.size() - 1) + " of " +
           std::to_string(film.size()) + " bytes)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    WriteBytes("bad.osz", c.bytes);
    const Run run = Info({"bad.osz"}, false);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("bad.osz: " + c.reason, 0), 0u) << run.err;
  }
  // A film one byte longer than its counts announce still loads in the player.
  WriteBytes("long.osz", film + "x");
  EXPECT_EQ(Info({"long.osz"}, false).status, 0);
}

TEST_F(InfoTest, AnyCut_Refused) {
  // A coefficient-file film, so that cuts inside its title and stored coefficients are covered
  // too.
  MakeFilm(Kind::CoefficientFile, "good.osz");
  const std::string film = ReadBytes("good.osz");
  // Tries each proper prefix, the empty one included. ASSERT stops at the first length that is
  // accepted, so a fault does not report itself once per byte.
  for (std::size_t length = 0; length < film.size(); ++length) {
    WriteBytes("cut.osz", film.substr(0, length));
    std::ostringstream out, err;
    ASSERT_EQ(RunInfo({"cut.osz"}, true, out, err), 1) << length << " bytes";
    ASSERT_EQ(ReadJsonLines(out.str()).at(0)["type"].String(), "error") << length << " bytes";
  }
}

TEST_F(InfoTest, AfterFailure_RestDescribed) {
  MakeFilm(Kind::Coherent, "one.osz");
  WriteBytes("bad.osz", "nothing");
  MakeFilm(Kind::NumberStates, "two.osz");
  // The broken file stands in the middle to show that it neither stops the run nor spoils the
  // description of the next one, though it does set the status to 1.
  const Run text = Info({"one.osz", "bad.osz", "two.osz"}, false);
  EXPECT_EQ(text.status, 1);
  EXPECT_NE(text.out.find("one.osz: film file"), std::string::npos);
  EXPECT_NE(text.out.find("two.osz: film file"), std::string::npos);
  EXPECT_EQ(text.err.rfind("bad.osz: ", 0), 0u);

  const Run json = Info({"one.osz", "bad.osz", "two.osz"}, true);
  EXPECT_EQ(json.status, 1);
  const auto objects = ReadJsonLines(json.out);
  // The error keeps its place between the two films, so objects can be matched to the files by
  // position.
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(objects[0]["kind"].Number(), 1);
  EXPECT_EQ(objects[1]["type"].String(), "error");
  EXPECT_EQ(objects[2]["kind"].Number(), 3);

  // The status belongs to one call; an earlier failure does not carry over.
  EXPECT_EQ(Info({"one.osz", "two.osz"}, true).status, 0);
}

// ---- JSON pieces --------------------------------------------------------------------------

TEST(InfoJson, Strings_EscapedValidUtf8) {
  // Bytes that are not valid UTF-8 become U+FFFD, written EF BF BD, one for each bad byte: a
  // character cut after two bytes gives two, an encoded surrogate three. The length 5 is passed
  // for the nul case because the string would otherwise end at the zero byte. DEL is escaped as
  // well, although JSON does not demand it.
  const struct {
    std::string text;
    std::string escaped;
  } cases[] = {
      {"plain", "plain"},
      {"say \"hi\"", "say \\\"hi\\\""},
      {"C:\\FILME\\a.osz", "C:\\\\FILME\\\\a.osz"},
      {"tab\tline\nend\r", "tab\\tline\\nend\\r"},
      {std::string("nul\0x", 5), "nul\\u0000x"},
      {"\x1b\x7f", "\\u001b\\u007f"},
      {"Zustände ⟨N⟩ 😀", "Zustände ⟨N⟩ 😀"},
      {"cp437 \x84 byte", "cp437 \xEF\xBF\xBD byte"},
      {"cut \xE2\x9F", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
      {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
      {"surrogate \xED\xA0\x80", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonEscape(c.text), c.escaped) << c.text;
}

TEST(InfoJson, Numbers_ExactOrNull) {
  // Chosen to break shortcuts: 1e-4000 and 1.19e+4932 lie far outside the range of double,
  // 123456789012345678 needs more than its 53 bits, and 0.1 and 1/3 have no finite binary form.
  const long double finite[] = {0.0L,
                                -0.0L,
                                6.0L,
                                0.5L,
                                0.1L,
                                -1e-4000L,
                                1.189731495357231765e+4932L,
                                kPi,
                                1.0L / 3.0L,
                                123456789012345678.0L};
  for (const long double value : finite) {
    const std::string text = JsonNumber(value);
    long double back = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), back);
    EXPECT_EQ(error, std::errc{}) << text;
    EXPECT_EQ(end, text.data() + text.size()) << text;
    EXPECT_EQ(back, value) << text;
    // Needed for -0.0, which compares equal to 0.0 and would pass the check above even if its sign
    // were lost.
    EXPECT_EQ(std::signbit(back), std::signbit(value)) << text;
    // from_chars alone would accept spellings such as "inf"; the reader makes sure that the text
    // also counts as a number in JSON.
    EXPECT_NO_THROW(JsonReader(text).ReadWhole()) << text;
  }
  // JSON has no notation for infinities or NaN, so null stands in for them and the line remains
  // readable.
  const long double special[] = {std::numeric_limits<long double>::infinity(),
                                 -std::numeric_limits<long double>::infinity(),
                                 std::numeric_limits<long double>::quiet_NaN()};
  for (const long double value : special) EXPECT_EQ(JsonNumber(value), "null");
}

}  // namespace

}  // namespace filmview
