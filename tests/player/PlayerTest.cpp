// The player driven in-process on a headless screen, each test in a fresh directory: start-up
// branches, the key commands and their play modes, overlays, the help screen, the computation
// dialog and the messages.
#include "player/Player.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "PlayerTestAccess.hpp"      // single commands and passes, settings set directly
#include "TestFiles.hpp"             // WriteBytes, ReadBytes
#include "TestWorkers.hpp"           // the test program's frame workers
#include "display/DensityPanel.hpp"  // Draw, for the reference pictures of overlays
#include "display/MessageStrip.hpp"  // the strip of messages over the picture
#include "display/MomentumView.hpp"  // the momentum film the view draws from
#include "display/PanelLayout.hpp"   // the areas of the film and the catalog
#include "display/PhaseDrawing.hpp"  // DrawPhaseFrame, for the phase view's reference
#include "display/ReImDrawing.hpp"   // DrawReImFrame, for the Re/Im view's reference
#include "display/TitleLine.hpp"     // DrawTitleLine, for the reference title lines
#include "display/TracePanel.hpp"    // the traces' colour, the message of a film without time
#include "display/TwinMarks.hpp"     // the twin's colour
#include "files/Extended80.hpp"      // EncodeExtended, to damage a saved film
#include "files/FilmFile.hpp"
#include "film/FilmCompute.hpp"
#include "film/MomentumFilm.hpp"  // TurnedCoefficient
#include "film/States.hpp"
#include "film/WaveFunction.hpp"     // ψ of the views' reference pictures
#include "numerics/ComplexMath.hpp"  // kPi
#include "numerics/OscEigen.hpp"
#include "platform/Platform.hpp"
#include "platform/Png.hpp"  // ReadPng, for snapshots
#include "platform/headless/HeadlessBackend.hpp"
#include "player/dialog/DialogInput.hpp"  // OfferedReal
#include "text/CodePage.hpp"              // Cp437ToShownUtf8, as the messages are written

namespace filmview {

namespace fs = std::filesystem;

namespace {

/// The momentum film of film that the player's momentum view, shown now, draws from.
const Film* MomentumOf(Player& player, const Film& film) {
  // The cast to a reference throws std::bad_cast when another view is shown, so a caller has to
  // switch to the momentum view with D before asking for its film.
  auto& view = dynamic_cast<MomentumView&>(player.views().view());
  return view.MomentumFilm(film, TestWorkers());
}

/// Computes a film of the kind with maxFrame + 1 frames and saves it under name.
void WriteFilm(const std::string& name, StateKind kind, std::uint8_t maxFrame,
               Complex alpha = {1, 1}) {
  // The film is built with room for just maxFrame + 1 frames, while width, coefficients and points
  // are those of the player's first film. Saved films of equal kind and frame count therefore have
  // equal file sizes.
  Film film(kFilmPanels, kFirstWidth, kFirstMaxCoefficient, maxFrame, kFirstMaxPoint);
  film.alpha = alpha;
  // Coherent and squeezed films get their state prepared from alpha before Compute. Number states
  // skip both calls and are marked by Compute's second argument instead, so alpha has no part in
  // preparing them.
  if (kind == Kind::Coherent) MakeCoherentState(film);
  if (kind == Kind::Squeezed) MakeSqueezedState(film);
  film.kind = kind;
  // A failed ASSERT leaves only this helper, not the test that called it; the test then goes on
  // without the file.
  ASSERT_EQ(Compute(film, kind == Kind::NumberStates, TestWorkers()), ComputeStatus::Done);
  ASSERT_TRUE(SaveFilm(film, name).ok());
}

/// Replaces the real stored at offset in the film file name.
void PatchReal(const std::string& name, std::size_t offset, long double value) {
  // The bytes are overwritten in place, so the file keeps its length and everything around the
  // patched real stays as saved. That gives a film with one bad value, which is a different case
  // from one cut short.
  std::string bytes = ReadBytes(name);
  const Extended80Bytes raw = EncodeExtended(value);
  bytes.replace(offset, raw.size(), reinterpret_cast<const char*>(raw.data()), raw.size());
  WriteBytes(name, bytes);
}
// Each stored real takes ten bytes: α's two parts and the angle fill the 30 bytes after offset 35,
// so the squeeze degree begins at 65 and the half width, one real later, at 75.
constexpr std::size_t kSqueezeDegreeOffset = 35 + 30;  // after the counts, α and the angle
constexpr std::size_t kSqueezedHalfWidthOffset = 35 + 40;

/// A coefficient file of two coefficients, CR LF lines.
void WriteCoefficientFile(const std::string& name) {
  // The second line gives half width 6, last frame 15 and last point 127, so the film has 16
  // frames of 128 points. The two coefficients, 1 and i, are equal in size and differ in phase.
  WriteBytes(name, "Zwei Zustaende\r\n6.0 15 127\r\n1 1\r\n1.0 0.0\r\n0.0 1.0\r\n");
}

// The player of one session, started by each test in a fresh working directory.
class Session : public ::testing::Test {
 protected:
  // Many tests compute films with WriteFilm before they start the player, so the eigenfunctions
  // have to be ready here and cannot wait for StartUp.
  void SetUp() override { InitOscEigen(); }
  // The player was given a reference to the film, so it is destroyed first, while film, screen and
  // catalog still exist.
  void TearDown() override {
    player_.reset();
    film_.reset();
  }

  /// Makes a new empty working directory in place of the test's.
  void FreshDirectory() {
    // Tests that loop over cases call this so that films saved by one case cannot turn up in the
    // catalog of the next. The message stream is not touched: a test that reads messages per case
    // has to empty it itself.
    scratch_.reset();
    scratch_.emplace("playertest-");
  }
  /// Creates catalog, screen and film as start-up does; the first film is left to the test.
  void Prepare() {
    // The catalog is set up before there is a player, so what it has to say is held here and
    // reported once the player exists. It thus reaches the stream and the title the same way as
    // later messages.
    const auto catalogMessages = catalog_.Init(kCatalogPage);
    screen().InitScreen();
    screen().ClearBothPages();
    film_ = std::make_unique<Film>(kFilmPanels, kFirstWidth, kFirstMaxCoefficient, kFirstMaxFrame,
                                   kFirstMaxPoint);
    player_ = std::make_unique<Player>(screen(), *film_, TestWorkers(), catalog_, messages_);
    player_->Report(catalogMessages);
  }
  // May be called again within a test: it makes a new film and a new player but keeps platform,
  // catalog object, message stream and working directory. Files written by the earlier start are
  // therefore found by the next one.
  void StartUp(const std::optional<std::string>& coefficientFile = {}) {
    Prepare();
    player_->StartUp(coefficientFile);
  }
  // Replaces the script the keyboard reads from. Keys put in with PushKey are separate and are
  // read before it, which tests use to have keys waiting already.
  void Type(const std::string& script) {
    const auto parsed = ParseKeyScript(script);
    ASSERT_TRUE(parsed) << parsed.message();
    platform_.keyboard().SetScript(KeyScript(*parsed));
  }
  /// Runs the loop until Esc (true) or the end of the script (false).
  bool Run(const std::string& script) {
    // A script that runs out makes the keyboard throw QuitRequested, which is caught here, so the
    // player stays usable and a later Run goes on from the state reached. A result of false
    // therefore also shows that the player was still waiting for input, for instance at a
    // question.
    Type(script);
    try {
      player_->RunLoop();
      return true;
    } catch (const QuitRequested&) {
      return false;
    }
  }

  Screen& screen() { return platform_.screen(); }
  Graphics& graphics() { return platform_.graphics(); }
  Film& film() { return *film_; }
  const PlayerState& state() const { return player_->state(); }
  PlayerTestAccess access() { return PlayerTestAccess(*player_); }
  // The platform below is built with a HeadlessBackend, which is what makes the unchecked cast
  // valid.
  const HeadlessBackend& backend() { return static_cast<HeadlessBackend&>(platform_.backend()); }
  const Page& shownPage() { return graphics().PagePixels(screen().ShownPage()); }

  /// The density panel (with the extra column and row its clearing covers) of a page.
  static std::vector<std::uint8_t> DensityArea(const Page& page, const Film& film) {
    // The rows are stored one after another, each x2 - x1 + 2 pixels wide because of the extra
    // column. Tests that look up a single pixel in the result must use this width as the stride.
    std::vector<std::uint8_t> area;
    const PanelRect r = film.densityRect;
    for (int y = r.y1; y <= r.y2 + 1; ++y)
      for (int x = r.x1; x <= r.x2 + 1; ++x) area.push_back(page[y * kScreenWidth + x]);
    return area;
  }
  /// The density panel as it looks with exactly these frames piled up on a cleared panel.
  std::vector<std::uint8_t> PiledUp(const std::vector<int>& frames) {
    // The first frame is drawn with clearing, the others over it, so the list must not be empty.
    // The order counts where curves cross, since a later frame paints over an earlier one. The
    // frames are the film's own, so the picture is that of the position view.
    auto reference = std::make_unique<Graphics>();
    const PanelRect r = film().densityRect;
    Draw(*reference, *film().frames[frames.front()], r, true);
    for (std::size_t i = 1; i < frames.size(); ++i)
      Draw(*reference, *film().frames[frames[i]], r, false);
    return DensityArea(reference->PagePixels(reference->ActivePage()), film());
  }

  // Declared first, so it is made before the platform and the player and destroyed after them: the
  // test's working directory is in place for as long as anything could read or write a file.
  std::optional<ScratchDirectory> scratch_{std::in_place, "playertest-"};
  Platform platform_{std::make_unique<HeadlessBackend>()};
  FilmCatalog catalog_;
  std::unique_ptr<Film> film_;
  std::unique_ptr<Player> player_;
  std::ostringstream messages_;
};

// --- start-up ---

TEST_F(Session, NoFiles_DefaultFilmSavedAndPlayed) {
  // With an empty directory start-up falls through to its last resort, computing the default
  // squeezed film.
  StartUp();
  EXPECT_EQ(film().kind, Kind::Squeezed);
  EXPECT_EQ(film().fileName, "squeeze1.osz");
  // The size fixes the counts of the saved film: 60 coefficients of 20 bytes and 16 frames of 128
  // levels make 1200 + 2048 of the 3403 bytes. A coherent film of the same counts is 20 bytes
  // shorter, which later tests use to tell which film replaced a file.
  EXPECT_EQ(fs::file_size("squeeze1.osz"), 3403u);
  EXPECT_EQ(state().playMode, PlayMode::Play);
  EXPECT_EQ(state().lastKey, '?');
  EXPECT_EQ(catalog_.count(), 0) << "the catalog is not rebuilt in this branch";
  EXPECT_EQ(backend().Title(), "filmview \xE2\x80\x94 squeeze1.osz");
}

TEST_F(Session, DefaultFilm_AnnouncedOnBothPages) {
  Prepare();
  // Called by itself, without the rest of start-up, so that the announcement is still on both
  // pages when they are compared with the reference.
  access().ComputeDefaultFilm();
  auto reference = std::make_unique<Graphics>();
  reference->SetFillStyle(Colour::White);
  reference->Bar(0, 0, 639, 349);
  reference->SetTextStyle(kTitleTextSize);
  reference->SetColor(Colour::Black);
  reference->OutTextXY(0, 0, "Bitte warten, ich rechne");
  const int active = reference->ActivePage();
  // Counted so that two blank strips cannot pass as equal: the text has to have left ink in the
  // rows compared.
  int black = 0;
  for (int page = 0; page < 2; ++page)
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 640; ++x) {
        ASSERT_EQ(graphics().Pixel(page, x, y), reference->Pixel(active, x, y))
            << page << " " << x << "," << y;
        black += reference->Pixel(active, x, y) == Colour::Black;
      }
  EXPECT_GT(black, 50);
}

TEST_F(Session, CoefficientArgument_Computed) {
  for (const std::string argument : {"zwei", "zwei.ber"}) {
    SCOPED_TRACE(argument);
    // The round before left its result here. Without removing it, the second round could find a
    // finished zwei.osz and would not prove that the name with extension is computed too.
    fs::remove("zwei.osz");
    WriteCoefficientFile("zwei.ber");
    // A film that sorts before zwei.osz: had the argument been ignored, start-up would show this
    // one.
    WriteFilm("other.osz", Kind::Coherent, 15);
    StartUp(argument);
    EXPECT_EQ(film().kind, Kind::CoefficientFile);
    EXPECT_EQ(film().fileName, "zwei.osz");
    // The sum follows the file's layout and comes to 2461 bytes: 20 for each of the two
    // coefficients, 128 for each of the 16 frames, three more per frame, and the fixed parts
    // around them.
    EXPECT_EQ(fs::file_size("zwei.osz"), 35u + 258 + 10 + 20 * 2 + 16 * 128 + 3 * 16 + 22);
    EXPECT_FALSE(fs::exists("squeeze1.osz"));
    ASSERT_EQ(catalog_.count(), 2) << "rebuilt from the directory";
    EXPECT_EQ(catalog_.entry(0).fileName, "other.osz");
    EXPECT_EQ(catalog_.entry(1).fileName, "zwei.osz");
    EXPECT_EQ(state().playMode, PlayMode::Play);
  }
}

// At start-up an argument without a file is dropped silently and the catalog's first film is
// shown. StartUpWithCoefficientFile is stricter: there the same mistake is reported and no film is
// shown.
TEST_F(Session, ArgumentOfNoFile_Ignored) {
  WriteFilm("a.osz", Kind::Coherent, 15);
  StartUp(std::string("nosuchfile"));
  EXPECT_EQ(film().fileName, "a.osz");
  EXPECT_EQ(film().kind, Kind::Coherent);
  EXPECT_TRUE(messages_.str().empty()) << messages_.str();
}

TEST_F(Session, FirstCatalogFilm_ShownInItsMode) {
  struct Case {
    StateKind kind;
    std::uint8_t maxFrame;
    PlayMode mode;
  };
  const Case cases[] = {
      {Kind::NumberStates, 15, PlayMode::SingleStep},
      {Kind::Coherent, 15, PlayMode::Play},
      {Kind::Coherent, 5, PlayMode::Play},  // short films overlay only when chosen by digit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.kind) * 1000 + c.maxFrame);
    FreshDirectory();
    WriteFilm("first.osz", c.kind, c.maxFrame);
    // A second film of another kind makes a wrong choice visible in both name and kind.
    WriteFilm("second.osz", Kind::Squeezed, 15);
    StartUp();
    EXPECT_EQ(film().fileName, "first.osz");
    EXPECT_EQ(film().kind, c.kind);
    EXPECT_EQ(film().maxFrame, c.maxFrame);
    EXPECT_EQ(state().playMode, c.mode);
    EXPECT_FALSE(fs::exists("squeeze1.osz"));
  }
}

TEST_F(Session, StartList_OrdersCatalog) {
  WriteFilm("a.osz", Kind::Coherent, 15);
  WriteFilm("b.osz", Kind::NumberStates, 15);
  // The list gives one name without an extension and one with another extension, and both are
  // matched to the .osz films. By name alone a.osz would come first, so b.osz being shown proves
  // that the list sets the order.
  WriteBytes("QUORVEL.INI", "b\r\na.ber\r\n");
  StartUp();
  ASSERT_EQ(catalog_.count(), 2);
  EXPECT_EQ(film().fileName, "b.osz");
  EXPECT_EQ(state().playMode, PlayMode::SingleStep);
}

TEST_F(Session, UnloadableFirst_NextShown) {
  WriteFilm("b.osz", Kind::Coherent, 15);
  WriteFilm("c.osz", Kind::Squeezed, 15);
  // a.osz: a film file cut short after its header, so the catalog lists it but it cannot load.
  WriteBytes("a.osz", ReadBytes("c.osz").substr(0, 200));
  StartUp();
  // All three are listed because a listing needs just the header. Whether the rest of a file can
  // be read comes out when it is about to be shown, and start-up then moves on to the next entry.
  ASSERT_EQ(catalog_.count(), 3);
  EXPECT_EQ(film().fileName, "b.osz");
  EXPECT_EQ(film().kind, Kind::Coherent);
  EXPECT_NE(messages_.str().find("a.osz"), std::string::npos) << messages_.str();
}

TEST_F(Session, NoFilmLoads_DefaultComputed) {
  // α is 3 here and 1 + i in the default film, so the check of α below would reveal values left
  // behind by a load that broke off half way.
  WriteFilm("c.osz", Kind::Coherent, 15, {3, 0});
  const std::string whole = ReadBytes("c.osz");
  WriteBytes("a.osz", whole.substr(0, 100));
  // A single missing byte at the end is enough for a film to be refused, as much as a file cut in
  // its first hundred bytes.
  WriteBytes("b.osz", whole.substr(0, whole.size() - 1));
  fs::remove("c.osz");
  StartUp();
  EXPECT_EQ(film().kind, Kind::Squeezed);
  EXPECT_EQ(film().fileName, "squeeze1.osz");
  EXPECT_EQ(film().alpha.re, 1);
  EXPECT_EQ(film().alpha.im, 1);
  EXPECT_EQ(fs::file_size("squeeze1.osz"), 3403u);
}

TEST_F(Session, BadCoefficientFile_StartUpRules) {
  struct Case {
    std::string name, text;
    bool reported;
  };
  // The three files fail in different ways: no coefficients at all, a decimal comma, and
  // coefficients that are all zero and so cannot be normalised. All of them end in the default
  // film. A false flag means that no message is demanded; it does not check that there is none.
  const Case cases[] = {
      {"leer", "Leer\r\n6.0 15 127\r\n1 1\r\n", false},
      {"komma", "Komma\r\n6.0 15 127\r\n1 1\r\n1,5 0.0\r\n", true},
      {"null", "Null\r\n6.0 15 127\r\n1 1\r\n0 0\r\n0 0\r\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDirectory();
    // The stream outlives the loop's rounds, so without this a message of one case could satisfy
    // the next.
    messages_.str("");
    WriteBytes(c.name + ".ber", c.text);
    StartUp(c.name);
    EXPECT_EQ(film().kind, Kind::Squeezed);
    EXPECT_EQ(film().fileName, "squeeze1.osz");
    EXPECT_EQ(fs::file_size("squeeze1.osz"), 3403u);
    EXPECT_FALSE(fs::exists(c.name + ".osz"));
    if (c.reported) {
      EXPECT_NE(messages_.str().find(c.name), std::string::npos) << messages_.str();
    }
  }
}

TEST_F(Session, FilmArgument_ReadFromItsPath) {
  WriteFilm("same.osz", Kind::NumberStates, 15);
  fs::create_directory("sub");
  fs::rename("same.osz", "sub/same.osz");
  // Both files have the same name but different kinds, so the kind of the film shown tells which
  // of them was read.
  WriteFilm("same.osz", Kind::Coherent, 15);  // the same name in the current directory
  Prepare();
  ASSERT_TRUE(player_->StartUpWithFilm("sub/same.osz")) << messages_.str();
  EXPECT_EQ(film().kind, Kind::NumberStates);
  // The film keeps the bare name without its directory, so a later save under the offered name
  // goes to the current directory and not back to sub.
  EXPECT_EQ(film().fileName, "same.osz");
  EXPECT_EQ(state().playMode, PlayMode::SingleStep);
  // A failed start with a film returns false and names the path as it was given. The film loaded
  // before stays whole, which the kind checked at the end confirms.
  EXPECT_FALSE(player_->StartUpWithFilm("sub/none.osz"));
  EXPECT_NE(messages_.str().find("sub/none.osz nicht gefunden"), std::string::npos)
      << messages_.str();
  EXPECT_EQ(film().kind, Kind::NumberStates) << "unchanged";
}

TEST_F(Session, ExportCoefficients_FilmOrNone) {
  struct Case {
    std::string name;
    std::optional<std::string> text;  // none: no such file
    std::string message;              // part of the one line reported
  };
  // An empty message marks the case that succeeds. The others are a comma in the second line, a
  // file that ends before its coefficients, and a file that does not exist.
  const std::vector<Case> cases = {
      {"zwei", "Zwei\r\n6.0 15 127\r\n1 1\r\n1.0 0.0\r\n0.0 1.0\r\n", ""},
      {"komma", "Komma\r\n1,5 15 127\r\n1 1\r\n1.0 0.0\r\n", "komma.ber Zeile 2"},
      {"leer", "Leer\r\n6.0 15 127\r\n1 1\r\n", "leer.ber"},
      {"fehlt", std::nullopt, "fehlt nicht gefunden"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDirectory();
    messages_.str("");
    if (c.text) WriteBytes(c.name + ".ber", *c.text);
    Prepare();
    const bool shown = player_->StartUpWithCoefficientFile(c.name);
    EXPECT_EQ(shown, c.message.empty());
    if (shown) {
      EXPECT_EQ(film().kind, Kind::CoefficientFile);
      EXPECT_EQ(film().fileName, c.name + ".osz");
      EXPECT_TRUE(messages_.str().empty()) << messages_.str();
    } else {
      const std::string reported = messages_.str();
      // One newline means exactly one report: the failure must not be announced a second time by a
      // caller further up.
      EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 1) << reported;
      EXPECT_NE(reported.find(c.message), std::string::npos) << reported;
    }
    // Unlike plain start-up, this way in does not fall back on the default film, so even a failing
    // case leaves no squeeze1.osz behind.
    EXPECT_FALSE(fs::exists("squeeze1.osz")) << "no other film to fall back on";
  }
}

TEST_F(Session, BadHalfWidthFilm_NotShown) {
  WriteFilm("a.osz", Kind::Squeezed, 15);
  // A half width of 0 leaves the header intact, so the film is still listed. Loading finds the
  // value, reports the file as damaged, and start-up shows b.osz instead.
  PatchReal("a.osz", kSqueezedHalfWidthOffset, 0);
  WriteFilm("b.osz", Kind::Coherent, 15);
  StartUp();
  EXPECT_EQ(catalog_.count(), 2) << "listed by its header";
  EXPECT_EQ(film().fileName, "b.osz");
  EXPECT_NE(messages_.str().find("a.osz besch\xC3\xA4"
                                 "digte Harmonischer Oszillator Film Datei"),
            std::string::npos)
      << messages_.str();
}

// --- key commands and play modes ---

struct KeyCase {
  StateKind kind;
  PlayMode from;
  std::uint8_t key;
  PlayMode to;
};

// A film of number states keeps its mode whatever mode key is pressed, even from Play, while the
// same keys change the mode of other films. Speed, direction, list and coefficient keys leave the
// mode alone for both.
TEST_F(Session, Keys_ChangeModeUnlessNumberStates) {
  WriteFilm("a.osz", Kind::Squeezed, 15);
  WriteFilm("n.osz", Kind::NumberStates, 15);
  StartUp();
  const KeyCase cases[] = {
      {Kind::Squeezed, PlayMode::Play, 'F', PlayMode::Play},
      {Kind::Squeezed, PlayMode::Play, 'B', PlayMode::SingleStep},
      {Kind::Squeezed, PlayMode::SingleStep, 'F', PlayMode::Play},
      {Kind::Squeezed, PlayMode::Play, 'A', PlayMode::AllOverlaid},
      {Kind::Squeezed, PlayMode::SomeOverlaid, 'A', PlayMode::AllOverlaid},
      {Kind::Squeezed, PlayMode::Play, 'Z', PlayMode::SomeOverlaid},
      {Kind::Squeezed, PlayMode::AllOverlaid, '<', PlayMode::SomeOverlaid},
      {Kind::Squeezed, PlayMode::SingleStep, '>', PlayMode::SomeOverlaid},
      {Kind::Squeezed, PlayMode::Play, '(', PlayMode::SomeOverlaid},
      {Kind::Squeezed, PlayMode::Play, ')', PlayMode::SomeOverlaid},
      {Kind::Squeezed, PlayMode::AllOverlaid, 'B', PlayMode::SingleStep},
      {Kind::Squeezed, PlayMode::AllOverlaid, '-', PlayMode::AllOverlaid},
      {Kind::Squeezed, PlayMode::SomeOverlaid, '*', PlayMode::SomeOverlaid},
      {Kind::Squeezed, PlayMode::SingleStep, '/', PlayMode::SingleStep},
      {Kind::Squeezed, PlayMode::Play, kBackspaceKey, PlayMode::Play},
      {Kind::Squeezed, PlayMode::SingleStep, 'C', PlayMode::SingleStep},
      {Kind::Squeezed, PlayMode::AllOverlaid, 'L', PlayMode::AllOverlaid},
      {Kind::Squeezed, PlayMode::Play, 'G', PlayMode::Play},
      {Kind::NumberStates, PlayMode::SingleStep, 'F', PlayMode::SingleStep},
      {Kind::NumberStates, PlayMode::SingleStep, 'A', PlayMode::SingleStep},
      {Kind::NumberStates, PlayMode::SingleStep, 'Z', PlayMode::SingleStep},
      {Kind::NumberStates, PlayMode::Play, 'B', PlayMode::Play},
      {Kind::NumberStates, PlayMode::SingleStep, '<', PlayMode::SingleStep},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c.key)) + " kind " + std::to_string(c.kind) +
                 " from " + std::to_string(int(c.from)));
    // Loaded straight into the film, past the player, because the player would choose a mode of
    // its own for the new film. The mode of the case is then set by hand.
    ASSERT_TRUE(LoadFilm(film(), c.kind == Kind::NumberStates ? "n.osz" : "a.osz").ok());
    access().SetPlayMode(c.from);
    // HandleKey returns true as long as the session goes on; Esc is the key that gives false.
    EXPECT_TRUE(access().HandleKey(c.key));
    EXPECT_EQ(state().playMode, c.to);
  }
}

TEST_F(Session, OverlayKeys_HeldToLimitsRedrawn) {
  StartUp();
  struct Case {
    std::uint8_t key;
    std::uint8_t countBefore, startBefore, countAfter, startAfter;
  };
  // The count is held between 1 and 255 and the start between 0 and 255. Both are single bytes, so
  // without the limit 255 would wrap to 0 on the next step up. A key that meets its limit still
  // switches the mode and draws the overlay.
  const Case cases[] = {
      {'<', 1, 0, 1, 0}, {'<', 8, 0, 7, 0}, {'>', 255, 0, 255, 0}, {'>', 8, 0, 9, 0},
      {'(', 8, 0, 8, 0}, {'(', 8, 5, 8, 4}, {')', 8, 255, 8, 255}, {')', 8, 254, 8, 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c.key)) + std::to_string(c.countBefore) + "/" +
                 std::to_string(c.startBefore));
    // Clears the overlay of the case before. At a limit the settings do not change, so the same
    // overlay would be drawn again and the comparison with the picture before the key would find
    // no difference.
    access().RedrawPanels();
    access().SetPlayMode(PlayMode::Play);
    access().SetOverlayCount(c.countBefore);
    access().SetOverlayStart(c.startBefore);
    const auto before = DensityArea(shownPage(), film());
    access().HandleKey(c.key);
    EXPECT_EQ(state().overlayCount, c.countAfter);
    EXPECT_EQ(state().overlayStart, c.startAfter);
    EXPECT_EQ(state().playMode, PlayMode::SomeOverlaid);
    EXPECT_EQ(graphics().ActivePage(), screen().ShownPage()) << "drawn on the shown page";
    EXPECT_NE(DensityArea(shownPage(), film()), before) << "the overlay is drawn";
  }
}

TEST_F(Session, NumberStateOverlayKeys_DrawNothing) {
  WriteFilm("n.osz", Kind::NumberStates, 15);
  StartUp();
  ASSERT_EQ(state().playMode, PlayMode::SingleStep);
  const auto before = DensityArea(shownPage(), film());
  const std::uint8_t shown = screen().ShownPage();
  // The settings still follow the keys although nothing is drawn: the count goes from 8 to 10 and
  // back to 9, the start from 0 to 2 and back to 1. They are then in force when a film that can be
  // overlaid is loaded.
  for (const std::uint8_t key : {'>', '>', '<', ')', ')', '(', 'A', 'Z'}) access().HandleKey(key);
  EXPECT_EQ(state().overlayCount, 9);
  EXPECT_EQ(state().overlayStart, 1);
  EXPECT_EQ(state().playMode, PlayMode::SingleStep);
  EXPECT_EQ(DensityArea(shownPage(), film()), before);
  EXPECT_EQ(screen().ShownPage(), shown);
  EXPECT_NE(graphics().ActivePage(), screen().ShownPage()) << "still drawing on the hidden page";
}

TEST_F(Session, PlayedNumberStates_TitleOfEachFrame) {
  // After "N" in play mode the eigenstates play like any film; each frame shown names its n.
  WriteFilm("n.osz", Kind::NumberStates, 15);
  StartUp();
  // Set directly, because for a number-state film the F key leaves the mode as it is.
  access().SetPlayMode(PlayMode::Play);
  access().SetFrameDelay(1);
  film().currentFrame = 14;
  Type("{idle 5}");  // one look at the keyboard a pass
  const PanelRect title = film().titleRect;
  // From 14 the film runs over its end to 15, 0 and 1. The last 0 is no normal step: the frame
  // number is pushed out of range before that pass, and playing has to begin again at 0 and not
  // read a frame that does not exist.
  for (const int shown : {14, 15, 0, 1, 0}) {
    SCOPED_TRACE("frame " + std::to_string(shown));
    if (film().currentFrame == 2) film().currentFrame = 40;  // as a longer film leaves it
    access().Pass();
    // In a number-state film the frame's number is its n, with no variance, so both figures have
    // to be set anew for each frame shown.
    EXPECT_EQ(film().meanN, shown);
    EXPECT_EQ(film().varN, 0);
    auto reference = std::make_unique<Graphics>();
    // The title is drawn for the film's current frame, but after a pass that is already the next
    // one. The reference borrows the number of the frame shown and puts the next one back, so that
    // the following pass goes on where it should.
    const std::uint8_t next = film().currentFrame;
    film().currentFrame = static_cast<std::uint8_t>(shown);
    DrawTitleLine(*reference, film());
    film().currentFrame = next;
    int differing = 0;
    for (int y = title.y1; y <= title.y2; ++y)
      for (int x = title.x1; x <= title.x2; ++x)
        differing += shownPage()[y * kScreenWidth + x] !=
                     reference->PagePixels(reference->ActivePage())[y * kScreenWidth + x];
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(Session, NewFilmPanels_NoStaleStatistics) {
  // While a new film is computed its title names the new state; the statistics, still those of
  // the film before, are left out until the film is done.
  StartUp();
  // Kind and α are changed without computing, which leaves the film as it is in the middle of a
  // computation: named as the new state, with the figures of the old one.
  film().kind = Kind::Coherent;
  film().alpha = {3, 0};
  auto drawn = std::make_unique<Graphics>();
  access().DrawNewFilmPanels(*drawn);
  auto full = std::make_unique<Graphics>();
  DrawTitleLine(*full, film());
  const Page& withoutStats = drawn->PagePixels(drawn->ActivePage());
  const Page& withStats = full->PagePixels(full->ActivePage());
  // Column 460 parts the title line: the state's name to the left must match the full title, and
  // the statistics to the right must be missing, with nothing but white there.
  int stateDiffers = 0, statisticsInk = 0;
  for (int y = 0; y <= 20; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const int i = y * kScreenWidth + x;
      if (x < 460) stateDiffers += withoutStats[i] != withStats[i];
      if (x >= 460) statisticsInk += withoutStats[i] != PaletteIndex(Colour::White);
    }
  }
  EXPECT_EQ(stateDiffers, 0) << "the new state is named";
  EXPECT_EQ(statisticsInk, 0) << "no statistics yet";
}

TEST_F(Session, Overlays_LeaveFramesOfSteps) {
  StartUp();
  struct Case {
    std::uint8_t key;
    std::uint8_t count, start;
    std::uint8_t currentFrame;
    std::vector<int> drawn;  // in drawing order; the first is wiped by the second
  };
  // With 15 as the last frame number, the lists fit a step of 15 / count, at least 1: 15 / 5 = 3
  // and 15 / 8 = 1, while 255 gives 0 and still goes frame by frame. The start is taken modulo 15,
  // so 20 begins at 5 and 15 at 0. The frames themselves wrap at 16: after 14 comes 17 - 16 = 1.
  const Case cases[] = {
      {'Z', 5, 0, 0, {0, 3, 6, 9, 12, 15}},
      {'Z', 8, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {'Z', 5, 20, 0, {5, 8, 11, 14, 1, 4}},  // the start is taken modulo F
      {'Z', 5, 15, 0, {0, 3, 6, 9, 12, 15}},
      {'Z', 255, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {'A', 5, 0, 7, {7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c.key)) + std::to_string(c.count) + "/" +
                 std::to_string(c.start));
    access().RedrawPanels();
    access().SetOverlayCount(c.count);
    access().SetOverlayStart(c.start);
    film().currentFrame = c.currentFrame;
    access().HandleKey(c.key);
    // The first frame is left out of the reference because the second one clears the panel. For
    // the step of 3 from 0 the panel therefore shows 3, 6, 9, 12 and 15.
    const std::vector<int> remaining(c.drawn.begin() + 1, c.drawn.end());
    EXPECT_EQ(DensityArea(shownPage(), film()), PiledUp(remaining));
  }
}

TEST_F(Session, OneFramePartialOverlay_ShowsIt) {
  // The smallest film, with a last frame number of 0. That number is what the overlay's start and
  // step are otherwise reckoned from, so this case pins down that nothing is divided by it and
  // that the single frame is not wiped.
  WriteFilm("one.osz", Kind::Coherent, 0);
  StartUp();
  ASSERT_EQ(film().maxFrame, 0);
  access().HandleKey('Z');
  EXPECT_EQ(film().currentFrame, 0);
  EXPECT_EQ(DensityArea(shownPage(), film()), PiledUp({0}));
}

TEST_F(Session, SpeedKeys_HalveDoubleReset) {
  StartUp();
  // The delay starts at 16, halves down to 1 and stays there, since a delay of 0 could not be
  // doubled again. Backspace goes to 1 from any delay.
  const std::pair<std::uint8_t, std::uint16_t> steps[] = {
      {'/', 8}, {'/', 4}, {'/', 2},           {'/', 1}, {'/', 1},
      {'*', 2}, {'*', 4}, {kBackspaceKey, 1}, {'*', 2},
  };
  for (const auto& [key, delay] : steps) {
    access().HandleKey(key);
    EXPECT_EQ(state().frameDelay, delay) << key;
  }
  // From 16384 the first doubling gives 32768. A second would give 65536, which is 0 in 16 bits,
  // so the key has to leave the delay as it is.
  access().SetFrameDelay(16384);
  access().HandleKey('*');
  access().HandleKey('*');
  EXPECT_EQ(state().frameDelay, 32768);
}

TEST_F(Session, MinusInSingleStep_StepsBack) {
  StartUp();
  access().HandleKey('B');
  film().currentFrame = 0;
  // A pass in single step draws its frame and then waits, so it needs a key in the script or it
  // would end with QuitRequested.
  Type("g");
  access().Pass();  // draws frame 0, then waits for a key
  EXPECT_EQ(film().currentFrame, 1);
  // After a pass the current frame is the next one to draw, so stepping back from the frame on
  // screen means two less: 1 - 2 wraps to 15. Likewise, after frame 15 is shown the next is 0, and
  // minus leads to 14.
  access().HandleKey('-');
  EXPECT_EQ(film().currentFrame, 15);
  film().currentFrame = 15;
  Type("g");
  access().Pass();  // draws frame 15
  access().HandleKey('-');
  EXPECT_EQ(film().currentFrame, 14);
}

TEST_F(Session, Digits_LoadFilmsInTheirMode) {
  WriteFilm("a9.osz", Kind::Coherent, 9);
  WriteFilm("b10.osz", Kind::Coherent, 10);
  WriteFilm("c.osz", Kind::NumberStates, 30);
  StartUp();
  struct Case {
    std::uint8_t key;
    std::string fileName;
    PlayMode mode;
  };
  // The limit lies between the first two films: with 9 as the last frame number a film chosen by
  // digit is shown overlaid, with 10 it plays. Number states go to single step whatever their
  // length.
  const Case cases[] = {
      {'0', "a9.osz", PlayMode::AllOverlaid}, {'1', "b10.osz", PlayMode::Play},
      {'2', "c.osz", PlayMode::SingleStep},   {'0', "a9.osz", PlayMode::AllOverlaid},
      {'7', "a9.osz", PlayMode::AllOverlaid},  // no entry there: the film stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c.key)));
    // A frame other than 0 lets two rules show: number states are set back to their first frame,
    // while an overlaid film begins its round at the frame the player had reached.
    film().currentFrame = 5;
    access().HandleKey(c.key);
    EXPECT_EQ(film().fileName, c.fileName);
    EXPECT_EQ(state().playMode, c.mode);
    if (c.mode == PlayMode::SingleStep) {
      EXPECT_EQ(film().currentFrame, 0);
    }
    if (c.mode == PlayMode::AllOverlaid) {
      EXPECT_EQ(graphics().ActivePage(), screen().ShownPage());
      // All ten frames from frame 5 on, none cleared, over the panel RedrawPanels cleared.
      std::vector<int> frames = {5, 6, 7, 8, 9, 0, 1, 2, 3, 4};
      EXPECT_EQ(DensityArea(shownPage(), film()), PiledUp(frames));
    }
  }
}

TEST_F(Session, TwoQuickKeys_TwoCommands) {
  WriteFilm("a.osz", Kind::Coherent, 15);
  WriteFilm("b.osz", Kind::Squeezed, 15);
  StartUp();
  ASSERT_EQ(film().fileName, "a.osz");
  // Both keys are waiting before the first pass. That pass may take just the digit; if it emptied
  // the keyboard after its command, the asterisk would be lost and the delay would stay at 16.
  platform_.keyboard().PushKey('1');
  platform_.keyboard().PushKey('*');
  Type("{idle 1}");
  EXPECT_TRUE(access().Pass());
  EXPECT_EQ(film().fileName, "b.osz");
  EXPECT_TRUE(access().Pass());
  EXPECT_EQ(state().frameDelay, 32);
}

TEST_F(Session, ExtendedKey_SecondCodeNoCommand) {
  StartUp();
  // 0 then 27 (Alt+]) or 0 then 0x52 ("R" code, Ins) or 0 then "H"'s code on an empty catalog.
  for (const std::uint8_t scanCode : {std::uint8_t{27}, std::uint8_t{0x52}, std::uint8_t{72}}) {
    // An extended key arrives as 0 and a second code, and the pass has to take both. Read alone,
    // 27 would be Esc and end the loop, 0x52 would be R, and 72 would be H and open the help
    // screen.
    platform_.keyboard().PushKey(0);
    platform_.keyboard().PushKey(scanCode);
    Type("{idle 1}");
    EXPECT_TRUE(access().Pass()) << int(scanCode);
    EXPECT_EQ(state().playMode, PlayMode::Play);
    EXPECT_TRUE(screen().InGraphics()) << "no help screen";
  }
}

// 255 bytes, the most a name takes.
const std::string kLongestName = std::string(251, 'n') + ".osz";

// Films named with the longest name, with CP437 bytes from an old disk (not UTF-8) and with a
// byte that is no text in any code; α's real part tells them apart.
void WriteOddlyNamedFilms() {
  // The long name is saved directly. The other two are saved under plain names and then renamed,
  // so that the disk holds exactly these bytes, whatever saving would do with them.
  WriteFilm(kLongestName, Kind::Coherent, 15, {3, 0});
  WriteFilm("a.osz", Kind::Coherent, 15, {1, 0});
  fs::rename("a.osz", "\x84rger.osz");
  WriteFilm("b.osz", Kind::Coherent, 15, {2, 0});
  fs::rename("b.osz", "\xFF.osz");
}

TEST_F(Session, OddlyNamedFilms_Chosen) {
  WriteOddlyNamedFilms();
  StartUp();
  ASSERT_EQ(catalog_.count(), 3);
  // The catalog sorts by byte value, so the name with 0x84 comes after the plain one and 0xFF
  // last. Starting with key 2 makes each choice a change of film, as entry 0 is the one shown at
  // start.
  const struct {
    const char* key;
    std::string fileName;  // CP437
    long double alpha;
    std::string title;  // UTF-8
  } cases[] = {
      {"2", "\xFF.osz", 2, "\xC2\xA0.osz"},  // CP437 0xFF is a no-break space
      {"0", kLongestName, 3, kLongestName},
      {"1", "\x84rger.osz", 1, "\xC3\xA4rger.osz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Run(c.key);
    EXPECT_EQ(film().fileName, c.fileName);
    EXPECT_EQ(film().alpha.re, c.alpha);
    // The film keeps the name as its raw bytes, which is what finds the file again, while the
    // title gets the same name turned into UTF-8.
    EXPECT_EQ(backend().Title(), "filmview \xE2\x80\x94 " + c.title);
  }
  EXPECT_TRUE(messages_.str().empty()) << messages_.str();
}

TEST_F(Session, OddlyNamedFilm_SavedInPlace) {
  WriteOddlyNamedFilms();
  StartUp();
  Run("1");
  ASSERT_EQ(film().fileName, "\x84rger.osz");
  // Saved under the offered name, the film replaces the file it came from: no twin in UTF-8.
  const std::string before = ReadBytes("\x84rger.osz");
  // The dialog for K has seven questions. The 5 makes α differ, so the new file must differ too,
  // and the six further Enters keep everything else, including the offered name, which is replaced
  // without a question.
  Run("K5{Enter}" + std::string("{Enter}{Enter}{Enter}{Enter}{Enter}") + "{Enter}");
  EXPECT_EQ(film().fileName, "\x84rger.osz");
  EXPECT_NE(ReadBytes("\x84rger.osz"), before);
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{kLongestName, "\x84rger.osz", "\xFF.osz"}));
  EXPECT_TRUE(messages_.str().empty()) << messages_.str();
}

// Twenty coherent films, f100.osz to f119.osz: more than three pages of the catalog.
void WriteTwentyFilms() {
  // Numbers of three digits sort the same as text and as numbers, so entry i of the catalog is the
  // film f(100 + i) and tests can read the entry off the file name.
  for (int i = 0; i < 20; ++i)
    WriteFilm("f" + std::to_string(100 + i) + ".osz", Kind::Coherent, 15);
}

TEST_F(Session, CursorKeys_PageTheCatalog) {
  WriteTwentyFilms();
  StartUp();
  ASSERT_EQ(catalog_.count(), 20);
  struct Case {
    std::string script;
    int firstShown;
  };
  // Six rows fit a page, and the last full page of twenty entries begins at 20 - 6 = 14. Down
  // therefore goes 6, 12, 14 and stays; Up from there goes 8, 2, 0. The steps back do not meet the
  // pages of the way down. Left and right turn nothing.
  const Case cases[] = {
      {"{Down}", 6},   {"{Down}", 12}, {"{Down}", 14}, {"{Down}", 14}, {"{Left}", 14},
      {"{Right}", 14}, {"{Up}", 8},    {"{Up}", 2},    {"{Up}", 0},    {"{Up}", 0},
  };
  for (const auto& c : cases) {
    Run(c.script);
    EXPECT_EQ(catalog_.firstShown(), c.firstShown) << c.script;
    EXPECT_EQ(state().playMode, PlayMode::Play);
  }
}

TEST_F(Session, DigitOnSecondPage_ItsRow) {
  WriteTwentyFilms();
  StartUp();
  // The digit is added to the first entry shown, 6 + 8 = 14, although rows past the sixth are not
  // visible on the page.
  Run("{Down}8");
  EXPECT_EQ(film().fileName, "f114.osz") << "digit 8 on the page from 6 addresses entry 14";
}

// The catalog panel is at x 470..639, y 280..349: the header, then a row every 10 pixels.
TEST_F(Session, ClickOnCatalogRow_AsItsDigit) {
  WriteFilm("a9.osz", Kind::Coherent, 9);
  WriteFilm("b10.osz", Kind::Coherent, 10);
  WriteFilm("c.osz", Kind::NumberStates, 30);
  // The digit is (y - 290) / 10, rounded down: 305 gives 1, 311 and 319 give 2. The clicks at
  // columns 470 and 639 sit on the outermost columns of the panel, which still count.
  const struct {
    const char* click;
    const char* digit;
  } cases[] = {
      {"{click 520 305}", "1"},
      {"{click 470 290}", "0"},
      {"{click 639 319}", "2"},
      {"{click 600 311}", "2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.click);
    // Both ways start from a new player, so that the film already shown and the frame reached are
    // the same. The picture by digit has to be copied, since shownPage refers to a page the second
    // run draws over.
    StartUp();
    Run(c.digit);
    const std::string byDigit = film().fileName;
    const PlayMode modeByDigit = state().playMode;
    const auto pictureByDigit = std::make_unique<Page>(shownPage());
    StartUp();
    Run(c.click);
    EXPECT_EQ(film().fileName, byDigit);
    EXPECT_EQ(state().playMode, modeByDigit);
    EXPECT_EQ(state().lastKey, c.digit[0]);
    EXPECT_TRUE(shownPage() == *pictureByDigit);
  }
}

TEST_F(Session, ClickElsewhere_Nothing) {
  WriteFilm("a9.osz", Kind::Coherent, 9);
  WriteFilm("b10.osz", Kind::Coherent, 10);
  // Height 300 belongs to row 1, where b10.osz stands, so any click wrongly taken for the catalog
  // would load another film. The second click of a pair makes sure that the first did not close
  // the screen in front.
  const std::string clicks[] = {
      "{click 520 285}",                  // the header
      "{click 520 325}",                  // a row without a film
      "{click 469 300}",                  // left of the panel
      "{click 100 100}",                  // the density panel
      "W{click 520 300}{click 520 300}",  // the white screen hides the catalog
      "H{click 520 300}{click 520 300}",  // so does the help screen
      "Q{click 520 300}{click 520 300}",  // and the dialog
  };
  for (const std::string& click : clicks) {
    SCOPED_TRACE(click);
    StartUp();
    ASSERT_EQ(film().fileName, "a9.osz");
    const std::uint8_t lastKey = state().lastKey;
    Run(click);
    EXPECT_EQ(film().fileName, "a9.osz");
    // The scripts for the hidden catalog begin with a command of their own, which may set the last
    // key, so this check is for the scripts made of a click alone.
    if (click[0] == '{') {
      EXPECT_EQ(state().playMode, PlayMode::Play);
      EXPECT_EQ(state().lastKey, lastKey) << "no key at all";
    }
  }
  StartUp();
  Run("{Down}{click 520 290}");
  EXPECT_EQ(film().fileName, "a9.osz") << "one page: the first row is still a9";
}

TEST_F(Session, ClickUnderMessageStrip_Nothing) {
  WriteFilm("a9.osz", Kind::Coherent, 9);
  WriteFilm("b10.osz", Kind::Coherent, 10);
  WriteFilm("c.osz", Kind::NumberStates, 30);
  for (const char* name : {"kaputt1.osz", "kaputt2.osz", "kaputt3.osz"})
    WriteBytes(name, std::string(400, 'X'));
  StartUp();
  ASSERT_EQ(MessageStripTop(3), 308) << "three lines of start-up messages cover rows 2 to 5";
  // The idle looks give the player time to draw the strip. A click that hits no visible row makes
  // no key, so it does not take the strip away either; the click on row 1 does, being turned into
  // a key.
  Run("{idle 2}{click 520 315}");
  EXPECT_EQ(film().fileName, "a9.osz") << "row 2 lies under the strip";
  Run("{click 520 302}");
  EXPECT_EQ(film().fileName, "b10.osz") << "row 1 shows above it";
  Run("{click 520 315}");
  EXPECT_EQ(film().fileName, "c.osz") << "the key of the click took the strip away";
}

TEST_F(Session, ClickOnSecondPage_ItsRow) {
  WriteTwentyFilms();
  StartUp();
  Run("{Down}{click 520 300}");
  EXPECT_EQ(film().fileName, "f107.osz") << "row 1 of the page from 6 shows entry 7";
}

// A page's list chooses an entry of the whole catalog: the panel turns page by page to it, as
// the arrow keys turn it, and the row's digit loads it; the same panel as by the keys.
TEST_F(Session, CatalogEntryChosen_TurnsToItsPageAndLoadsItAsItsDigit) {
  WriteTwentyFilms();
  const auto catalogPanel = [this] {
    std::vector<std::uint8_t> pixels;
    for (int y = kCatalogRect.y1; y <= kCatalogRect.y2; ++y) {
      const auto row = shownPage().begin() + y * kScreenWidth;
      pixels.insert(pixels.end(), row + kCatalogRect.x1, row + kCatalogRect.x2 + 1);
    }
    return pixels;
  };
  // Entry 19 takes three pages down to 14 and then digit 5. Entry 9 from there takes one page up
  // to 8 and digit 1, not the page from 6 that Down would reach: the panel turns from where it
  // stands, and stops as soon as the entry is on the page.
  const struct {
    const char* before;
    int entry;
    const char* byKeys;
    const char* film;
    int firstShown;
  } cases[] = {
      {"", 3, "3", "f103.osz", 0},
      {"", 7, "{Down}1", "f107.osz", 6},
      {"", 19, "{Down}{Down}{Down}5", "f119.osz", 14},
      {"{Down}{Down}{Down}", 0, "{Down}{Down}{Down}{Up}{Up}{Up}0", "f100.osz", 0},
      {"{Down}{Down}{Down}", 9, "{Down}{Down}{Down}{Up}1", "f109.osz", 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    StartUp();
    Run(c.byKeys);
    const std::vector<std::uint8_t> panelByKeys = catalogPanel();
    const PlayMode modeByKeys = state().playMode;
    const std::uint8_t digit = state().lastKey;
    StartUp();
    Run(c.before);
    // The choice is waiting before the loop starts, so the empty script lets the player act on it
    // and then ends the run.
    platform_.keyboard().PushChoice(c.entry);
    Run("");
    EXPECT_EQ(film().fileName, c.film);
    EXPECT_EQ(catalog_.firstShown(), c.firstShown);
    EXPECT_EQ(state().playMode, modeByKeys);
    EXPECT_EQ(state().lastKey, digit);
    EXPECT_TRUE(catalogPanel() == panelByKeys);
  }
  StartUp();
  const std::uint8_t lastKey = state().lastKey;
  // Twenty entries are numbered 0 to 19, so this is the first number past the end. It is dropped
  // whole: neither film nor last key changes.
  platform_.keyboard().PushChoice(20);
  Run("");
  EXPECT_EQ(film().fileName, "f100.osz") << "the catalog has no entry 20";
  EXPECT_EQ(state().lastKey, lastKey);
  platform_.keyboard().PushKey('H');
  platform_.keyboard().PushChoice(4);
  Run("{Esc}");
  EXPECT_EQ(film().fileName, "f100.osz") << "the help screen passes over a choice";
}

// The page is told the catalog's files, descriptions and page when they change, not at each key.
TEST_F(Session, CatalogTold_WhenItChanges) {
  WriteTwentyFilms();
  StartUp();
  Run("{Down}");
  const ShownCatalog& told = backend().Catalog();
  ASSERT_EQ(told.entries.size(), 20u);
  EXPECT_EQ(told.entries[7].fileName, "f107.osz");
  EXPECT_EQ(told.entries[7].description, " coherent  1.0+i1.0");
  EXPECT_EQ(told.firstShown, 6);
  EXPECT_EQ(told.rowsPerPage, 6);
  // The count of tellings is what shows whether anything was sent. The keys that follow change
  // mode, frame and view; L then changes files and page together, and that must come as one
  // telling.
  const int times = backend().CatalogsTold();
  Run("BB+-D");
  EXPECT_EQ(backend().CatalogsTold(), times) << "nothing in the catalog changed";
  WriteFilm("a.osz", Kind::Coherent, 15);
  Run("L");
  EXPECT_EQ(backend().CatalogsTold(), times + 1);
  ASSERT_EQ(backend().Catalog().entries.size(), 21u);
  EXPECT_EQ(backend().Catalog().entries[0].fileName, "a.osz");
  EXPECT_EQ(backend().Catalog().firstShown, 0);
}

TEST_F(Session, WhiteScreen_EndingKeyDiscarded) {
  StartUp();
  // The picture is taken by the script while the screen is white. The A then ends it; were it also
  // carried out, the mode would be AllOverlaid.
  Type("W{shot white.png}A");
  try {
    player_->RunLoop();
  } catch (const QuitRequested&) {
  }
  EXPECT_EQ(state().playMode, PlayMode::Play) << "the A that ended the white screen is no command";
  const auto white = ReadPng("white.png");
  ASSERT_TRUE(white);
  EXPECT_TRUE(std::all_of(white->begin(), white->end(), [](std::uint8_t p) { return p == 15; }));
}

TEST_F(Session, WhiteScreen_ShortFilmTwiceRound) {
  WriteFilm("a9.osz", Kind::Coherent, 9);
  StartUp();
  film().currentFrame = 0;
  // With 9 as the last frame number the film goes round for 2 * 9 + 1 = 19 frames, and one was
  // drawn before the key was read. 1 + 19 = 20 is twice ten frames, which brings the current frame
  // back to 0.
  Run("wx");  // lower case acts like upper case
  EXPECT_EQ(state().playMode, PlayMode::AllOverlaid);
  // 2F + 1 = 19 frames drawn, none cleared: every frame is there.
  EXPECT_EQ(DensityArea(shownPage(), film()), PiledUp({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(film().currentFrame, 0) << "one frame played before W, then 19 frames";
}

TEST_F(Session, KeyL_RebuildsCatalog) {
  StartUp();
  ASSERT_EQ(catalog_.count(), 0);
  WriteFilm("new.osz", Kind::Coherent, 15);
  access().HandleKey('L');
  // The default film was saved at start-up without being listed. Reading the folder again finds it
  // together with the new one.
  EXPECT_EQ(catalog_.count(), 2);
}

TEST_F(Session, KeyC_TogglesReIm) {
  StartUp();
  const auto panel = [this](int page) {
    std::vector<Colour> area;
    for (int y = 255; y <= 349; ++y)
      for (int x = 0; x <= 450; ++x) area.push_back(graphics().Pixel(page, x, y));
    return area;
  };
  const auto before = panel(0);
  const std::uint8_t shown = screen().ShownPage();
  access().HandleKey('C');
  EXPECT_TRUE(film().showReIm);
  EXPECT_EQ(screen().ShownPage(), shown) << "no flip";
  // The player flips between two pages, so the coefficients have to be redrawn on both. If just
  // one were changed, the panel would flicker between the two forms while the film plays.
  EXPECT_EQ(panel(0), panel(1));
  EXPECT_NE(panel(0), before);
  access().HandleKey('C');
  EXPECT_FALSE(film().showReIm);
  EXPECT_EQ(panel(0), before);
}

TEST_F(Session, Esc_EndsTheLoop) {
  StartUp();
  EXPECT_TRUE(Run("BF{Esc}"));
  EXPECT_EQ(state().lastKey, kEscKey);
  EXPECT_FALSE(access().HandleKey(kEscKey));
}

// --- help screen ---

TEST_F(Session, Help_ShowsCommandsAndFilm) {
  StartUp();
  Run("H{idle 3}x");
  // The text stays in the console after the player is back in graphics, so the rows can be read
  // once the run is over. They hold CP437 bytes, hence the escapes for umlauts and arrows.
  const TextConsole& console = platform_.console();
  EXPECT_EQ(console.RowText(0), "Simulation des harmonischen Oszillators");
  EXPECT_EQ(console.RowText(2), "B Bild f\x81r Bild anzeigen (Richtung: +,- )");
  EXPECT_EQ(console.RowText(9), "\x18 Liste hoch");
  EXPECT_EQ(console.RowText(10), "\x19 Liste runter");
  EXPECT_EQ(console.RowText(13), "\x1B so schnell wie m\x94glich");
  EXPECT_EQ(console.RowText(16), "Bild\x19 weitere Tasten");
  EXPECT_EQ(console.RowText(11), "/ schneller * langsamer");
  // The literal is split because a hexadecimal escape runs on as far as it finds hexadecimal
  // digits: the c of the next piece would become part of it.
  EXPECT_EQ(console.RowText(17),
            "jede andere Taste zur\x81"
            "ck");
  EXPECT_EQ(console.RowText(21),
            "Parameter angegebenen Datei Koeffizienten geladen und Berechnung durchgefuehrt.");
  EXPECT_EQ(console.RowText(23), "aktueller Film: squeeze1.osz");
  EXPECT_EQ(console.RowText(24), "xmax: 6.00   Bilder: 15   Punkte: 127   Koeffizienten: 59")
      << "the last row written, nothing scrolled";
  EXPECT_EQ(console.Cell(0, 0).foreground, Colour::Yellow);
  EXPECT_EQ(console.Cell(0, 0).background, Colour::Blue);
  EXPECT_EQ(console.Cell(79, 24).background, Colour::Blue);
  EXPECT_TRUE(screen().InGraphics());
  EXPECT_EQ(state().playMode, PlayMode::Play) << "the x that ended the help is no command";
}

// The second page lists the keys beyond the first page's, from the key table; the key that
// leads there is only read, and any key returns from either page.
TEST_F(Session, HelpSecondPage_MoreKeysThenBack) {
  StartUp();
  Run("H{PgDn}{idle 3}x");
  const TextConsole& console = platform_.console();
  // All rows are gathered first, so a line of the second page is looked for anywhere on it, and
  // this test does not depend on the order of the key table.
  std::string rows;
  for (int row = 0; row < 25; ++row) rows += console.RowText(row) + "\n";
  EXPECT_EQ(console.RowText(0), "Weitere Tasten");
  for (const char* line :
       {"D Darstellung wechseln: Ortsdichte, Impulsdichte, Wigner-Funktion, Re/Im, Phase",
        "T Zeitfeld: Verlauf von <x>, <p> und \xEBx\xFA\xEBp \x81"
        "ber eine Periode ein/aus",
        "P klassisches Teilchen neben dem Zustand ein/aus", "F11, Alt+Enter Vollbild ein/aus",
        "0-9 Film dieser Listenzeile laden",
        "Mausklick auf Listenzeile l\x84"
        "dt ihren Film",
        "Esc Ende",
        "Jede Taste kehrt zur\x81"
        "ck"})
    EXPECT_NE(rows.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << rows;
  EXPECT_TRUE(screen().InGraphics());
  EXPECT_EQ(state().playMode, PlayMode::Play) << "neither PgDn nor x was a command";
  // Keys read on the help screen do not become the last key, neither the one that turns the page
  // nor the one that leaves it.
  EXPECT_EQ(state().lastKey, 'H');
  // Any other key leaves the first page, an extended one with both its codes.
  for (const char* script : {"H{PgUp}{idle 3}", "H{Down}{idle 3}", "HD{idle 3}"}) {
    SCOPED_TRACE(script);
    StartUp();
    Run(script);
    EXPECT_EQ(console.RowText(0), "Simulation des harmonischen Oszillators");
    EXPECT_TRUE(screen().InGraphics());
    EXPECT_EQ(player_->views().view().OptionName(), "position")
        << "the D that left the help is no command";
  }
}

// The back end is told which keys mean something: a page offers their controls.
TEST_F(Session, Screens_TellTheirKeyMode) {
  StartUp();
  // The walk goes through both help pages, the help again, the white screen and a dialog left at
  // once by Esc. The back end notes changes of mode, and the player's mode has to be told again
  // after each of them, or the page would keep offering the controls of a screen that is gone.
  Run("H{PgDn}{idle 1}xH{idle 1}xW{idle 1}xK{Esc}{idle 1}");
  const std::vector<std::string> expected = {"help",  "morehelp", "player", "help",  "player",
                                             "white", "player",   "dialog", "player"};
  EXPECT_EQ(backend().KeyModes(), expected);
}

// The builder screen: its mode while shown, the dialog's for its questions; Esc leaves the film
// as it was, F plays the state built, saved nowhere.
TEST_F(Session, Builder_ModesAndTheFilmItLeaves) {
  StartUp();
  // Leaving with Esc has to keep the film, even after a key was used in the builder. The second
  // script goes into a question and back out, so Esc there returns to the builder and not to the
  // player.
  Run("EU{Esc}{idle 1}");
  EXPECT_EQ(film().fileName, "squeeze1.osz");
  EXPECT_EQ(film().kind, Kind::Squeezed);
  Run("ES{Esc}{idle 1}U{press 30 215}{move 60 215}{release 60 215}F{idle 1}");
  const std::vector<std::string> expected = {"builder", "player",  "builder",
                                             "dialog",  "builder", "player"};
  EXPECT_EQ(backend().KeyModes(), expected);
  EXPECT_EQ(film().kind, Kind::CoefficientFile);
  EXPECT_EQ(film().fileName, "eigen.osz");
  // Two coefficients, numbered 0 and 1, are what the drag in the builder leaves. The film gets a
  // file name although it is not saved, so the check below looks for both files on disk.
  EXPECT_EQ(film().maxCoefficient, 1);
  EXPECT_EQ(state().playMode, PlayMode::Play);
  EXPECT_TRUE(screen().InGraphics());
  EXPECT_FALSE(std::filesystem::exists("eigen.osz") || std::filesystem::exists("eigen.ber"));
}

TEST_F(Session, LeavingHelp_SameOverlayAgain) {
  StartUp();
  access().SetOverlayCount(5);
  access().HandleKey('Z');
  const auto overlay = DensityArea(shownPage(), film());
  const auto settings = state();
  // The cursor key is used because it sends two codes. Its second one, read as a key of its own,
  // would be a P and switch the classical particle on.
  Run("H{Down}");  // both codes of the cursor key are discarded
  EXPECT_EQ(DensityArea(shownPage(), film()), overlay);
  EXPECT_EQ(state().playMode, settings.playMode);
  EXPECT_EQ(state().overlayCount, settings.overlayCount);
  EXPECT_EQ(state().frameDelay, settings.frameDelay);
}

TEST_F(Session, LeavingHelpInPlay_GoesOn) {
  StartUp();
  Run("{idle 4}");
  const std::uint8_t reached = film().currentFrame;
  Type("H{idle 1}x");
  // The loop has no end of its own: the script running out throws QuitRequested from within a
  // pass.
  try {
    while (true) access().Pass();
  } catch (const QuitRequested&) {
  }
  // One pass drew a frame before H was read, one after: two frames on.
  EXPECT_EQ(film().currentFrame, (reached + 2) % 16);
}

// --- computation dialog ---

TEST_F(Session, EnterEverywhereInQ_SameFilm) {
  StartUp();
  // Kept and then deleted, so that the file compared later must have been written by the dialog.
  // The equality byte for byte means that an offered value taken with Enter keeps its full
  // precision and is not read back from the rounded text.
  const std::string original = ReadBytes("squeeze1.osz");
  fs::remove("squeeze1.osz");
  Run("Q{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}");
  ASSERT_TRUE(fs::exists("squeeze1.osz"));
  EXPECT_EQ(ReadBytes("squeeze1.osz"), original);
  EXPECT_EQ(catalog_.count(), 1) << "rebuilt after the dialog";
  EXPECT_EQ(state().playMode, PlayMode::Play);
}

TEST_F(Session, DialogQ_ShowsPromptsInColour) {
  StartUp();
  fs::remove("squeeze1.osz");
  Run("Q{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}");
  const TextConsole& console = platform_.console();
  EXPECT_EQ(console.RowText(0), "Berechnung einer Simulation des harmonischen Oszillators");
  const std::vector<std::string> prompts = {
      "                Realteil von \xE0? [  1.0000]",
      "           Imaginaerteil von \xE0? [  1.0000]",
      "                 Quetschgrad s? [  0.5000]",
      "                      Winkel \xE9? [       0]",
      "                    Bildbreite? [  6.0000]",
      "                 Anzahl Bilder? [      15]",
      "                 Anzahl Punkte? [     127]",
      "          Anzahl Koeffizienten? [      59]",
      "                     Dateiname? [squeeze1.osz]",
  };
  // The first question stands on row 3 and each takes one row. The nine Enters of the script match
  // the nine questions, the last being the file name.
  for (std::size_t i = 0; i < prompts.size(); ++i)
    EXPECT_EQ(console.RowText(static_cast<int>(3 + i)), prompts[i]);
  EXPECT_EQ(console.Cell(0, 0).foreground, Colour::Yellow);
  EXPECT_EQ(console.Cell(0, 3).background, Colour::Blue);
  // Column 20 lies within the words of the first question and column 32 on the bracket that opens
  // the offered value, so the two colours belong to different parts of one row.
  EXPECT_EQ(console.Cell(20, 3).foreground, Colour::LightGreen);
  EXPECT_EQ(console.Cell(32, 3).foreground, Colour::LightMagenta);
}

TEST_F(Session, DialogK_AsksOnlyWhatItNeeds) {
  StartUp();
  // A coherent film has neither squeeze degree nor angle, so the width follows straight after Im
  // α, on row 5. The seven questions end on row 9 with the file name.
  Run("K{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}koh{Enter}");
  const TextConsole& console = platform_.console();
  EXPECT_NE(console.RowText(4).find("Imaginaerteil"), std::string::npos);
  EXPECT_NE(console.RowText(5).find("Bildbreite"), std::string::npos);
  EXPECT_EQ(console.RowText(9), "                     Dateiname? [squeeze1.osz] koh");
  EXPECT_EQ(film().kind, Kind::Coherent);
  EXPECT_EQ(fs::file_size("koh.osz"), 3383u);
}

TEST_F(Session, DialogN_AsksOnlyWhatItNeeds) {
  StartUp();
  Run("N{Enter}{Enter}{Enter}{Enter}zahl.dat{Enter}");
  const TextConsole& console = platform_.console();
  EXPECT_NE(console.RowText(3).find("Bildbreite"), std::string::npos);
  EXPECT_NE(console.RowText(7).find("Dateiname"), std::string::npos);
  EXPECT_EQ(film().kind, Kind::NumberStates);
  // The extension typed is replaced, whatever it is, so the film still ends in .osz.
  EXPECT_EQ(film().fileName, "zahl.osz");
  EXPECT_EQ(fs::file_size("zahl.osz"), 2163u);
  // Loading a number-state film by digit switches to single step; computing one in the dialog does
  // not.
  EXPECT_EQ(state().playMode, PlayMode::Play) << "the dialog keeps the mode";
}

struct DialogCase {
  std::string name;
  std::string script;  // after the dialog key, up to the file name
  std::function<void(const Film&)> check;
};

TEST_F(Session, DialogAnswers_LimitedOrKept) {
  const long double pi = kPi;
  // Frames keep their low 8 bits and points their low 16 before the limits apply: 300 - 256 = 44,
  // 65537 - 65536 = 1, and -1 becomes 255 and is then cut to 254. 1000 points fit in 16 bits, so
  // they are cut to 255. Reals that cannot be read are asked again; reals that cannot be used keep
  // the old value.
  const std::vector<DialogCase> cases = {
      {"300 frames give 44", "K{Enter}{Enter}{Enter}300{Enter}{Enter}{Enter}",
       [](const Film& f) { EXPECT_EQ(f.maxFrame, 44); }},
      {"points 1000 give 255, coefficients 200 give 80",
       "K{Enter}{Enter}{Enter}{Enter}1000{Enter}200{Enter}",
       [](const Film& f) {
         EXPECT_EQ(f.maxPoint, 255);
         EXPECT_EQ(f.maxCoefficient, 80);
       }},
      {"points 0 become 1", "K{Enter}{Enter}{Enter}{Enter}0{Enter}{Enter}",
       [](const Film& f) { EXPECT_EQ(f.maxPoint, 1); }},
      {"points 65537 keep their low 16 bits", "K{Enter}{Enter}{Enter}{Enter}65537{Enter}{Enter}",
       [](const Film& f) { EXPECT_EQ(f.maxPoint, 1); }},
      {"frames -1 give 255, limited to the pool", "K{Enter}{Enter}{Enter}-1{Enter}{Enter}{Enter}",
       [](const Film& f) { EXPECT_EQ(f.maxFrame, 254); }},
      {"1,5 is 1.5, $2 is asked again", "K1,5{Enter}$2{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}",
       [](const Film& f) {
         // The dialog takes a comma as the decimal point, whereas a coefficient file with a comma
         // is reported as faulty.
         EXPECT_EQ(f.alpha.re, 1.5L);
         EXPECT_EQ(f.alpha.im, 1) << "$2 is no real";
       }},
      {"reals with sign and exponent", "K-1.5e0{Enter}  0.25{Enter}{Enter}{Enter}{Enter}{Enter}",
       [](const Film& f) {
         EXPECT_EQ(f.alpha.re, -1.5L);
         EXPECT_EQ(f.alpha.im, 0.25L);
       }},
      {"-30 degrees are 330", "Q{Enter}{Enter}{Enter}-30{Enter}{Enter}{Enter}{Enter}{Enter}",
       [pi](const Film& f) { EXPECT_EQ(f.squeezeAngle, 330 * pi / 180); }},
      {"90 degrees are a quarter turn",
       "Q{Enter}{Enter}{Enter}90{Enter}{Enter}{Enter}{Enter}{Enter}",
       [pi](const Film& f) { EXPECT_EQ(f.squeezeAngle, 90 * pi / 180); }},
      {"a width of 0 or below is kept", "K{Enter}{Enter}0{Enter}{Enter}{Enter}{Enter}",
       [](const Film& f) { EXPECT_EQ(f.xmax, 6); }},
      {"a negative width is kept", "K{Enter}{Enter}-2{Enter}{Enter}{Enter}{Enter}",
       [](const Film& f) { EXPECT_EQ(f.xmax, 6); }},
      {"an endless width is asked again",
       "K{Enter}{Enter}1e99999{Enter}{Enter}{Enter}{Enter}{Enter}",
       [](const Film& f) { EXPECT_EQ(f.xmax, 6); }},
      {"a squeeze beyond the hyperbolic range is kept",
       "Q{Enter}{Enter}20000{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}",
       [](const Film& f) { EXPECT_EQ(f.squeezeDegree, 0.5L); }},
      {"an amplitude whose vector underflows is kept",
       "K1e6{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}",
       [](const Film& f) { EXPECT_EQ(f.alpha.re, 1); }},
      {"a typed width is taken", "K{Enter}{Enter}3.5{Enter}{Enter}{Enter}{Enter}",
       [](const Film& f) { EXPECT_EQ(f.xmax, 3.5L); }},
      {"number-state frames are limited to the coefficients", "N{Enter}40{Enter}{Enter}20{Enter}",
       [](const Film& f) {
         // A number-state film has one frame for each n, so there can be no more frames than
         // coefficients. The coefficients are asked later than the frames, and the 40 typed first
         // is cut once the 20 is known.
         EXPECT_EQ(f.maxFrame, 20);
         EXPECT_EQ(f.maxCoefficient, 20);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDirectory();
    StartUp();
    Run(c.script + "out{Enter}");
    c.check(film());
    EXPECT_EQ(film().fileName, "out.osz");
    EXPECT_TRUE(fs::exists("out.osz"));
    // The angle is kept in whole degrees: turning it into degrees, rounding and turning it back
    // gives the same value.
    EXPECT_EQ(film().squeezeAngle, std::nearbyint(film().squeezeAngle * 180 / pi) * pi / 180);
  }
}

TEST_F(Session, EscInDialog_NothingChanged) {
  WriteFilm("a.osz", Kind::Coherent, 9, {2, 0});
  WriteFilm("old.osz", Kind::Squeezed, 15);
  const std::string old = ReadBytes("old.osz");
  // The scripts break off at the first question, in the middle of an answer after others were
  // changed, at the file name, and at the question whether to replace old.osz. Answers given
  // before Esc must not have reached the film.
  const std::vector<std::string> scripts = {
      "Q{Esc}",
      "Q3{Enter}{Enter}{Enter}45{Enter}2{Esc}",
      "N{Enter}{Enter}{Enter}{Enter}{Esc}",
      "K{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}old{Enter}{Esc}",
  };
  for (const std::string& script : scripts) {
    SCOPED_TRACE(script);
    StartUp();
    ASSERT_EQ(film().fileName, "a.osz");
    // In the overlaid mode the picture stands still, so the whole page can be compared after the
    // dialog; in play the next frame would differ anyway.
    access().HandleKey('A');  // a still picture to compare
    access().SetFrameDelay(64);
    const auto before = std::make_unique<Page>(shownPage());
    const std::string filmBefore = ReadBytes("a.osz");
    Run(script);
    EXPECT_TRUE(screen().InGraphics());
    EXPECT_EQ(film().fileName, "a.osz");
    EXPECT_EQ(film().kind, Kind::Coherent);
    EXPECT_EQ(film().alpha.re, 2);
    EXPECT_EQ(film().maxFrame, 9);
    EXPECT_EQ(state().playMode, PlayMode::AllOverlaid);
    EXPECT_EQ(state().frameDelay, 64);
    EXPECT_TRUE(shownPage() == *before) << "the screen as it was";
    EXPECT_EQ(ReadBytes("a.osz"), filmBefore);
    EXPECT_EQ(ReadBytes("old.osz"), old);
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2)
        << "no file written";
  }
}

TEST_F(Session, EscInDialog_CatalogPageKept) {
  WriteTwentyFilms();
  StartUp();
  Run("{Down}Q{Enter}{Esc}");
  EXPECT_EQ(catalog_.firstShown(), 6);
  EXPECT_EQ(catalog_.count(), 20);
}

TEST_F(Session, FramesBeyondPool_Limited) {
  StartUp();
  // Makes the pool smaller than the 254 frames asked for, so that the limit comes from the film's
  // own buffer and not from the range of the number.
  film().maxBuffer = 99;
  Run("K{Enter}{Enter}{Enter}254{Enter}{Enter}{Enter}{Enter}");
  EXPECT_EQ(film().maxFrame, 99);
}

TEST_F(Session, ExistingFilm_ReplacedOnlyAfterJ) {
  WriteFilm("old.osz", Kind::Squeezed, 15);
  StartUp();
  const std::string old = ReadBytes("old.osz");
  // The name old.ber stands for old.osz, which exists. At the question x is passed over and n
  // leads back to the file name, which now offers the name just typed. The new name is free and is
  // taken without a question.
  Run("K{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}old.ber{Enter}xn{idle 2}neu{Enter}");
  EXPECT_EQ(ReadBytes("old.osz"), old);
  EXPECT_EQ(film().fileName, "neu.osz");
  EXPECT_TRUE(fs::exists("neu.osz"));
  const TextConsole& console = platform_.console();
  EXPECT_EQ(console.RowText(10),
            "Datei old.osz existiert. \x9A"
            "berschreiben (J/N)?");
  EXPECT_EQ(console.RowText(11), "                     Dateiname? [old.osz] neu");
  EXPECT_EQ(console.Cell(0, 10).foreground, Colour::LightGreen);

  Run("K{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}old{Enter}j");
  EXPECT_EQ(film().fileName, "old.osz");
  EXPECT_NE(ReadBytes("old.osz"), old);
  EXPECT_EQ(fs::file_size("old.osz"), 3383u) << "now the coherent film";
}

TEST_F(Session, OfferedName_ReplacedUnasked) {
  StartUp();
  // The name offered is that of the film shown, so replacing its file needs no question. The
  // smaller size below shows that the file was in fact written.
  Run("K{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}");
  EXPECT_EQ(film().fileName, "squeeze1.osz");
  EXPECT_EQ(fs::file_size("squeeze1.osz"), 3383u);
}

TEST_F(Session, BadOfferedWidth_NotKept) {
  for (const long double offered : {0.0L, -2.0L, std::numeric_limits<long double>::quiet_NaN()}) {
    SCOPED_TRACE(static_cast<double>(offered));
    FreshDirectory();
    StartUp();
    // Enter normally keeps what the film holds, but a width that is not positive, or not a number,
    // must not go into a computation. The dialog still shows it as offered and then uses 6.
    film().xmax = offered;
    Run("K{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}out{Enter}");
    EXPECT_EQ(film().xmax, 6);
    EXPECT_TRUE(fs::exists("out.osz"));
    EXPECT_EQ(platform_.console().RowText(5),
              "                    Bildbreite? [" + OfferedReal(offered) + "]");
  }
  Run("K{Enter}{Enter}2.5{Enter}{Enter}{Enter}{Enter}typed{Enter}");
  EXPECT_EQ(film().xmax, 2.5L) << "a typed width is still taken";
}

TEST_F(Session, StateAnswers_JudgedTogether) {
  const long double endless = std::numeric_limits<long double>::infinity();
  struct Case {
    std::string name;
    std::string answers;  // Re α, Im α, s
    long double re, im, s;
  };
  // The film shown holds a squeeze degree without a norm, so only the answers together decide.
  const std::vector<Case> cases = {
      {"a valid α before a valid s", "2{Enter}{Enter}0.5{Enter}", 2, 1, 0.5L},
      {"Im α before s", "{Enter}-3{Enter}0.25{Enter}", 1, -3, 0.25L},
      {"an amplitude that alone leaves no norm", "1e4000{Enter}{Enter}0.5{Enter}", 1, 1, 0.5L},
      {"s beyond the hyperbolic range", "{Enter}2{Enter}20000{Enter}", 1, 1, endless},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDirectory();
    WriteFilm("endless.osz", Kind::Squeezed, 15);
    PatchReal("endless.osz", kSqueezeDegreeOffset, endless);
    StartUp();
    ASSERT_EQ(film().squeezeDegree, endless);
    // After the three answers about the state come five Enters for angle, width, frames, points
    // and coefficients, then the name. α and s are judged once all are known, so an α typed before
    // s is not refused because of the endless s the film held.
    Run("Q" + c.answers + "{Enter}{Enter}{Enter}{Enter}{Enter}out{Enter}");
    // Here the typed s is refused and the old one is endless, so no usable state remains. The film
    // shown must survive and its squeeze degree stays as it was loaded.
    if (c.s == endless) {
      // Nothing can be computed: the film shown stays, with a German line saying why.
      EXPECT_FALSE(fs::exists("out.osz"));
      EXPECT_EQ(film().squeezeDegree, endless);
      EXPECT_NE(messages_.str().find("Film nicht berechnet: Koeffizienten nicht normierbar"),
                std::string::npos)
          << messages_.str();
      continue;
    }
    EXPECT_EQ(film().alpha.re, c.re);
    EXPECT_EQ(film().alpha.im, c.im);
    EXPECT_EQ(film().squeezeDegree, c.s);
    EXPECT_TRUE(fs::exists("out.osz"));
  }
}

TEST_F(Session, TooLongName_AskedAgain) {
  StartUp();
  // With the four characters of .osz this makes 255, the most a file name can have. One character
  // more is refused and the name asked again, while the other answers are kept.
  const std::string longest(251, 'n');
  Run("K{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}" + longest + "{Enter}");
  EXPECT_EQ(film().fileName, longest + ".osz");
  EXPECT_TRUE(fs::exists(longest + ".osz")) << "the longest name still fits";

  Run("K{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}" + longest + "n{Enter}kurz{Enter}");
  EXPECT_EQ(film().fileName, "kurz.osz");
  EXPECT_TRUE(fs::exists("kurz.osz"));
  const TextConsole& console = platform_.console();
  int refusals = 0;
  for (int row = 0; row < 25; ++row) refusals += console.RowText(row) == "Dateiname zu lang";
  // The refusal is a line in the dialog and does not go to the message stream, which has to stay
  // empty.
  EXPECT_EQ(refusals, 1);
  EXPECT_TRUE(messages_.str().empty()) << messages_.str();
}

// --- messages ---

TEST_F(Session, Messages_StreamAndTitleTillKey) {
  WriteBytes("kaputt.osz", std::string(400, 'X'));
  StartUp();
  const std::string expected = "kaputt.osz keine Harmonischer Oszillator Film Datei";
  EXPECT_NE(messages_.str().find(expected), std::string::npos) << messages_.str();
  EXPECT_EQ(backend().Title(), "filmview \xE2\x80\x94 " + expected);
  Run("{idle 2}F");
  EXPECT_EQ(backend().Title(), "filmview \xE2\x80\x94 squeeze1.osz");
}

TEST_F(Session, Messages_OnStripTillKey) {
  for (const char* name : {"kaputt1.osz", "kaputt2.osz", "kaputt3.osz"}) {
    WriteBytes(name, std::string(400, 'X'));
  }
  StartUp();
  // Both pages are copied before the loop runs, because the strip is drawn by passes and not by
  // start-up itself. The copies are what has to come back when the strip goes.
  std::vector<Page> before(2);
  for (const int page : {0, 1}) before[page] = graphics().PagePixels(page);
  const auto stripRows = [&](int page) {
    const Page& p = graphics().PagePixels(page);
    return std::vector<std::uint8_t>(p.begin() + MessageStripTop(3) * kScreenWidth, p.end());
  };
  const auto beforeRows = [&](int page) {
    return std::vector<std::uint8_t>(before[page].begin() + MessageStripTop(3) * kScreenWidth,
                                     before[page].end());
  };
  // With the shortest delay a pass looks at the keyboard once, so two idle looks are enough for
  // the strip to reach both pages.
  access().SetFrameDelay(1);
  Run("{idle 2}");  // start-up's messages: three films that are none
  auto lines = MessageStripLines({"", "kaputt2.osz keine Harmonischer Oszillator Film Datei",
                                  "kaputt3.osz keine Harmonischer Oszillator Film Datei"});
  auto strip = std::make_unique<Graphics>();
  DrawMessageStrip(*strip, lines);
  for (const int page : {0, 1}) {
    SCOPED_TRACE("page " + std::to_string(page));
    const Page& expected = strip->PagePixels(strip->ActivePage());
    EXPECT_EQ(stripRows(page),
              std::vector<std::uint8_t>(expected.begin() + MessageStripTop(3) * kScreenWidth,
                                        expected.end()));
  }
  Run("x{idle 2}");  // the next key clears it, the panels under it are back
  for (const int page : {0, 1}) EXPECT_EQ(stripRows(page), beforeRows(page)) << page;
  Run("L{idle 2}");  // "L" reads the folder again and reports the three once more
  // The strip has to be on both pages, since either may be shown next. That it differs from the
  // rows before tells that the repeated messages bring it back.
  EXPECT_EQ(stripRows(screen().ShownPage()), stripRows(1 - screen().ShownPage()));
  EXPECT_NE(stripRows(screen().ShownPage()), beforeRows(screen().ShownPage()));
  EXPECT_EQ(backend().Title(),
            "filmview \xE2\x80\x94 kaputt3.osz keine Harmonischer Oszillator Film Datei");
}

TEST_F(Session, DiskNames_GlyphsOnOneLine) {
  // A name that would clear the terminal, retitle it and split the message in two.
  WriteBytes("a\nb\x1B[2J\x1B]0;x\x07.osz", std::string(400, 'X'));
  // Each control character of the name is written as its CP437 glyph: the newline, the escapes and
  // the bell become visible signs. The one newline left in the stream is the one that ends the
  // message.
  StartUp();
  const std::string expected = "a◙b←[2J←]0;x•.osz keine Harmonischer Oszillator Film Datei\n";
  EXPECT_EQ(messages_.str(), expected);
  EXPECT_EQ(backend().Title(), "filmview \xE2\x80\x94 " + expected.substr(0, expected.size() - 1));
}

TEST_F(Session, UnreadSqueeze1_NeverReplacedAtStartUp) {
  // The only film is squeeze1.osz, and start-up cannot show it.
  const std::string notFilm = "kein Film", cutShort = FilmHeaderBytes(Kind::Squeezed, {1, 1});
  const std::string kept =
      "squeeze1.osz existiert schon und wird nicht \xC3\xBC"
      "berschrieben";
  for (const std::string& old : {notFilm, cutShort}) {
    SCOPED_TRACE(old.size());
    FreshDirectory();
    messages_.str("");
    WriteBytes("squeeze1.osz", old);
    StartUp();
    EXPECT_EQ(film().kind, Kind::Squeezed) << "the default film is computed and shown";
    EXPECT_EQ(film().fileName, "squeeze1.osz");
    EXPECT_EQ(ReadBytes("squeeze1.osz"), old);
    EXPECT_NE(messages_.str().find(kept), std::string::npos) << messages_.str();
  }
  // Enter at the name keeps the offered name, but the file holds another film: asked first.
  EXPECT_FALSE(Run("Q{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{idle 2}"));
  EXPECT_EQ(ReadBytes("squeeze1.osz"), cutShort);
  FreshDirectory();
  WriteBytes("squeeze1.osz", notFilm);
  StartUp();
  EXPECT_TRUE(
      Run("Q{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}J{idle 2}{Esc}"));
  EXPECT_EQ(ReadBytes("squeeze1.osz").size(), 3403u) << "replaced after J";
}

TEST_F(Session, FilmFromElsewhere_SavingHereAsks) {
  WriteFilm("x.osz", Kind::NumberStates, 9);
  fs::create_directory("sub");
  fs::rename("x.osz", "sub/x.osz");
  // The file in the current directory has the film's name but other contents. The offered name is
  // therefore not the file the film came from, and Enter must lead to the question.
  WriteBytes("x.osz", "another film");
  Prepare();
  ASSERT_TRUE(player_->StartUpWithFilm("sub/x.osz"));
  EXPECT_EQ(film().fileName, "x.osz");
  EXPECT_FALSE(Run("N{Enter}{Enter}{Enter}{Enter}{Enter}{idle 2}"));
  EXPECT_EQ(ReadBytes("x.osz"), "another film") << "saving over it is asked first";
}

TEST_F(Session, FilmNotSaved_ReportedAndShown) {
  // Saving must fail here, since a directory cannot be replaced by a file. The film in memory is
  // complete all the same, so it is shown and played.
  fs::create_directory("squeeze1.osz");  // a directory where the film file should go
  StartUp();
  EXPECT_EQ(film().kind, Kind::Squeezed);
  EXPECT_TRUE(fs::is_directory("squeeze1.osz"));
  EXPECT_FALSE(messages_.str().empty());
  EXPECT_NE(backend().Title().find("squeeze1"), std::string::npos) << backend().Title();
  EXPECT_EQ(state().playMode, PlayMode::Play);
}

// --- views of the density panel ---

TEST_F(Session, KeyD_CyclesViewsPositionFramesKept) {
  StartUp();
  // Copied before any view is switched and compared at the end: the other views may read the
  // position frames but must leave them unchanged.
  std::vector<std::array<std::uint8_t, 256>> levels;
  for (int i = 0; i <= film().maxFrame; ++i) levels.push_back(film().frames[i]->levels);
  // Starting each view at frame 0 makes the pictures comparable, and the last one, after the full
  // round of views, must equal the first.
  const auto passFromFrame0 = [&] {
    film().currentFrame = 0;
    Type("{idle 1}");
    access().Pass();
    return DensityArea(shownPage(), film());
  };
  const auto position = passFromFrame0();
  // Columns 390 to 454 of the title line are where the name of the view stands. The position view
  // leaves them empty.
  const auto titleInk = [&] {
    int black = 0;
    for (int y = 0; y <= 20; ++y)
      for (int x = 390; x < 455; ++x) black += shownPage()[y * kScreenWidth + x] == 0;
    return black;
  };
  EXPECT_EQ(titleInk(), 0);

  access().HandleKey('D');
  EXPECT_EQ(player_->views().view().OptionName(), "momentum");
  const auto momentum = passFromFrame0();
  EXPECT_GT(titleInk(), 30) << "Impuls";
  auto reference = std::make_unique<Graphics>();
  // Figures are written at the top of the panel in this view, so the curve is drawn in the smaller
  // area below them and the reference has to use the same one.
  const PanelRect curve = BelowFigures(film().densityRect);
  Draw(*reference, *MomentumOf(*player_, film())->frames[0], curve, true);
  for (int y = curve.y1; y <= curve.y2 + 1; ++y) {
    for (int x = curve.x1; x <= curve.x2 + 1; ++x) {
      // Turns a screen position into a place in the copied panel: the rows count from the top of
      // the whole density panel, the columns from its left edge, which the smaller area shares.
      const int i = (y - film().densityRect.y1) * (curve.x2 - curve.x1 + 2) + (x - curve.x1);
      const std::uint8_t drawn = reference->PagePixels(reference->ActivePage())[y * 640 + x];
      // the mean's green mark stands on the axis
      if (momentum[i] != PaletteIndex(Colour::Green)) {
        ASSERT_EQ(momentum[i], drawn) << x << "," << y;
      }
    }
  }

  access().HandleKey('D');
  EXPECT_EQ(player_->views().view().OptionName(), "wigner");
  const auto wigner = passFromFrame0();
  EXPECT_GT(std::count(wigner.begin(), wigner.end(), PaletteIndex(Colour::Magenta)), 50);

  // The views of ψ draw frame 0 below the figures as their drawings do from ψ of frame 0.
  WaveFunction wave;
  // ψ is computed once for frame 0, since both views compared with it below are shown at that
  // frame.
  WaveSamples psi0;
  wave.Evaluate(film(), 0, psi0);
  // Draws the reference on fresh graphics with the function given and counts the pixels that
  // differ below the figures. The figures themselves are not compared.
  const auto expectBelowFigures = [&](const std::vector<std::uint8_t>& shown, auto draw) {
    auto reference = std::make_unique<Graphics>();
    draw(*reference);
    const Page& page = reference->PagePixels(reference->ActivePage());
    int differing = 0;
    for (int y = curve.y1; y <= curve.y2 + 1; ++y) {
      for (int x = curve.x1; x <= curve.x2 + 1; ++x) {
        const int i = (y - film().densityRect.y1) * (curve.x2 - curve.x1 + 2) + (x - curve.x1);
        differing += shown[i] != page[y * kScreenWidth + x];
      }
    }
    EXPECT_EQ(differing, 0);
  };
  access().HandleKey('D');
  EXPECT_EQ(player_->views().view().OptionName(), "reim");
  expectBelowFigures(passFromFrame0(), [&](Graphics& g) {
    DrawReImFrame(g, curve, psi0, wave.FilmScale(film()), true);
  });
  access().HandleKey('D');
  EXPECT_EQ(player_->views().view().OptionName(), "phase");
  expectBelowFigures(passFromFrame0(),
                     [&](Graphics& g) { DrawPhaseFrame(g, curve, *film().frames[0], psi0, true); });

  access().HandleKey('D');
  EXPECT_EQ(player_->views().view().OptionName(), "position");
  EXPECT_EQ(passFromFrame0(), position);
  EXPECT_EQ(titleInk(), 0);
  // The check at the end covers the whole film, not just the frame that was shown in each view.
  for (int i = 0; i <= film().maxFrame; ++i) EXPECT_EQ(film().frames[i]->levels, levels[i]) << i;
}

// T switches the time panel's rectangle to the traces and back, P the classical twin; both are
// off at start and stay over films. A number-state film has no time: T says so and changes
// nothing.
TEST_F(Session, KeysTAndP_TracesAndTwinSwitched) {
  StartUp();
  // Saved after start-up, so the catalog does not know it; the test loads it directly when it
  // needs a film without time.
  WriteFilm("n.osz", Kind::NumberStates, 15);
  const auto shownPixels = [&](const PanelRect& r, Colour colour) {
    int n = 0;
    for (int y = r.y1; y <= r.y2; ++y)
      for (int x = r.x1; x <= r.x2; ++x)
        n += shownPage()[y * kScreenWidth + x] == PaletteIndex(colour);
    return n;
  };
  const PanelRect screenRect{0, 0, kScreenWidth - 1, kScreenHeight - 1};
  const auto pass = [&] {
    Type("{idle 1}");
    access().Pass();
  };
  EXPECT_FALSE(player_->views().tracesShown());
  EXPECT_FALSE(player_->views().twinShown());
  pass();
  EXPECT_EQ(shownPixels(film().timeRect, kTracePColour), 0);
  EXPECT_EQ(shownPixels(screenRect, kTwinColour), 0);

  access().HandleKey('T');
  access().HandleKey('P');
  pass();
  EXPECT_GT(shownPixels(film().timeRect, kTracePColour), 50);
  const PanelRect belowAxis{
      film().densityRect.x1, static_cast<std::int16_t>(film().densityRect.y2 + 6),
      film().densityRect.x2, static_cast<std::int16_t>(film().densityRect.y2 + 11)};
  // The rows y2 + 6 to y2 + 11 hold the whole marker: widths of 1, 3, 5, 7, 9 and 11 pixels add up
  // to 36. An exact count also shows that no marker of an earlier frame is left.
  EXPECT_EQ(shownPixels(belowAxis, kTwinColour), 36) << "the marker, a triangle of 6 rows";
  EXPECT_GT(shownPixels(film().phaseRect, kTwinColour), 10) << "the dot";

  // Loading past the player leaves the traces and the twin switched on, so T meets a film without
  // time while the traces are shown. It has to report this and keep the switch as it is.
  ASSERT_TRUE(LoadFilm(film(), "n.osz").ok());
  messages_.str("");
  access().HandleKey('T');
  EXPECT_TRUE(player_->views().tracesShown()) << "unchanged";
  EXPECT_NE(messages_.str().find(Cp437ToShownUtf8(NoTracesMessage())), std::string::npos)
      << messages_.str();

  // Back on a film with time, both switches are still on, so one press of each turns them off and
  // their colours must vanish from the screen.
  ASSERT_TRUE(LoadFilm(film(), "squeeze1.osz").ok());
  access().HandleKey('T');
  access().HandleKey('P');
  pass();
  EXPECT_FALSE(player_->views().tracesShown());
  EXPECT_FALSE(player_->views().twinShown());
  EXPECT_EQ(shownPixels(film().timeRect, kTracePColour), 0);
  EXPECT_EQ(shownPixels(screenRect, kTwinColour), 0);
}

// The momentum view computes its film on the threads the player was lent, as every film of the
// run is computed: showing it starts no threads of its own.
TEST_F(Session, MomentumView_ComputedOnTheLentThreads) {
  // Linux lists one entry per thread of the process in this directory, so the count includes
  // threads that any library may have started.
  const auto threads = [] {
    const fs::directory_iterator tasks("/proc/self/task");
    return std::distance(fs::begin(tasks), fs::end(tasks));
  };
  StartUp();
  // Makes sure that the lent threads are counted before the view is switched. If they were started
  // later, they would look like threads of the view's own.
  TestWorkers();  // started, whatever start-up computed
  const auto before = threads();
  access().HandleKey('D');
  ASSERT_NE(MomentumOf(*player_, film()), nullptr);
  EXPECT_EQ(threads(), before);
}

TEST_F(Session, View_KeptWhenAnotherFilmLoads) {
  WriteFilm("a.osz", Kind::Coherent, 15, {2, 0});
  WriteFilm("b.osz", Kind::Coherent, 15, {0, 2});
  StartUp();
  access().HandleKey('D');
  const Film* first = MomentumOf(*player_, film());
  ASSERT_NE(first, nullptr);
  // Copied as a value, because the view computes its film again for the next one and the pointer
  // may then lead to the new coefficients.
  const Complex firstTurned = first->coefficients[1];
  access().HandleKey('1');
  EXPECT_EQ(film().fileName, "b.osz");
  EXPECT_EQ(player_->views().view().OptionName(), "momentum");
  const Film* second = MomentumOf(*player_, film());
  ASSERT_NE(second, nullptr);
  // The momentum coefficient is the film's own turned according to its n, here 1. The two films
  // have α = 2 and α = 2i, so a momentum film kept from the first would give a different real
  // part.
  const Complex expected = TurnedCoefficient(film().coefficients[1], 1);
  EXPECT_EQ(second->coefficients[1].re, expected.re) << "computed again for the new film";
  EXPECT_EQ(second->coefficients[1].im, expected.im);
  EXPECT_NE(second->coefficients[1].re, firstTurned.re);
}

TEST_F(Session, KeyDInSingleStep_SameFrameAgain) {
  StartUp();
  access().SetPlayMode(PlayMode::SingleStep);
  // The current frame is the one after the frame on screen: 5 means that 4 is shown, and 0 that 15
  // is. D steps back by one, so the same frame is drawn again in the new view.
  for (const auto& [next, again] : {std::pair{5, 4}, std::pair{0, 15}}) {
    film().currentFrame = static_cast<std::uint8_t>(next);
    access().HandleKey('D');
    EXPECT_EQ(film().currentFrame, again);
  }
}

}  // namespace

}  // namespace filmview
