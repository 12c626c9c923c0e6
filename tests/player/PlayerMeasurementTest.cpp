// Measurement in the player, driven in-process on a headless screen and by scripted runs: the
// energy's collapse and the return to the screen as it was, position and momentum histograms
// over the frame measured, repeating, clearing, and an export after a scripted measurement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "PlayerTestAccess.hpp"          // single commands and passes
#include "TestFiles.hpp"                 // ScratchDirectory, WriteBytes
#include "TestWorkers.hpp"               // the test program's frame workers
#include "display/MeasurementMarks.hpp"  // kHistogramColour, kOutcomeColour
#include "display/PanelLayout.hpp"       // the areas of the film and the catalog
#include "display/View.hpp"              // MakeViews: how many views D cycles through
#include "files/FilmFile.hpp"            // SaveFilm: a number-state film to load
#include "film/FilmCompute.hpp"          // Compute
#include "numerics/OscEigen.hpp"
#include "platform/Platform.hpp"
#include "platform/Png.hpp"  // ReadPng, ReadPngRgb
#include "platform/headless/HeadlessBackend.hpp"
#include "player/Filmview.hpp"  // RunFilmview
#include "player/Player.hpp"

namespace filmview {

namespace {

// |0⟩ + |1⟩: two equal coefficients, 16 frames.
constexpr const char* kTwoStates = "Zwei Zustaende\r\n5.0 15 127\r\n1 1\r\n1.0 0.0\r\n1.0 0.0\r\n";

constexpr std::uint8_t kHistogram = PaletteIndex(kHistogramColour);
constexpr std::uint8_t kOutcome = PaletteIndex(kOutcomeColour);

/// Pixels of colour within rect of a page.
int CountIn(const Page& page, PanelRect rect, std::uint8_t colour) {
  int n = 0;
  for (int y = rect.y1; y <= rect.y2; ++y)
    for (int x = rect.x1; x <= rect.x2; ++x) n += page[y * kScreenWidth + x] == colour;
  return n;
}

class Measuring : public ::testing::Test {
 protected:
  void SetUp() override { InitOscEigen(); }
  void StartUp(const std::optional<std::string>& coefficientFile = {}) {
    const auto catalogMessages = catalog_.Init(kCatalogPage);
    screen().InitScreen();
    screen().ClearBothPages();
    film_ = std::make_unique<Film>(kFilmPanels, kFirstWidth, kFirstMaxCoefficient, kFirstMaxFrame,
                                   kFirstMaxPoint);
    player_ = std::make_unique<Player>(screen(), *film_, TestWorkers(), catalog_, messages_);
    player_->StartUp(coefficientFile);
    player_->SeedMeasurements(3);
  }
  /// Keys the next waits are given (a single step waits for one after its frame).
  void Type(const std::string& script) {
    platform_.keyboard().SetScript(KeyScript(*ParseKeyScript(script)));
  }
  void Keys(const std::string& keys) {
    for (const char key : keys) access().CarryOut(std::string(1, key));
  }
  /// One pass of a mode that waits for no key.
  void IdlePass() {
    Type("{idle 1}");
    access().Pass();
  }
  Screen& screen() { return platform_.screen(); }
  const PlayerState& state() const { return player_->state(); }
  Film& film() { return *film_; }
  const Measurements& measurements() { return player_->measurements(); }
  PlayerTestAccess access() { return PlayerTestAccess(*player_); }
  const Page& shownPage() { return platform_.graphics().PagePixels(screen().ShownPage()); }

  ScratchDirectory scratch_{"measuretest-"};
  Platform platform_{std::make_unique<HeadlessBackend>()};
  FilmCatalog catalog_;
  std::unique_ptr<Film> film_;
  std::unique_ptr<Player> player_;
  std::ostringstream messages_;
};

TEST_F(Measuring, EnergyOfTwoEqualCoefficients_BarsFillToHalf) {
  WriteBytes("zwei.ber", kTwoStates);
  StartUp("zwei");
  IdlePass();
  const std::uint8_t next = film().currentFrame;
  Keys("MRRRRRRRRR");
  EXPECT_EQ(measurements().energy().preparations(), 901u);
  EXPECT_EQ(measurements().energy().Count(0) + measurements().energy().Count(1), 901u);
  EXPECT_NEAR(measurements().energy().Frequency(0), 0.5, 0.06);
  // The eigenstate stands still: passes draw no frame.
  const Page collapsed = shownPage();
  IdlePass();
  EXPECT_EQ(film().currentFrame, next);
  EXPECT_EQ(shownPage(), collapsed);
  EXPECT_GT(CountIn(collapsed, film().coefficientRect, kHistogram), 20);
  EXPECT_GT(CountIn(collapsed, film().coefficientRect, kOutcome), 0);
  // Back at the prepared state the bars keep their histogram; the film plays on.
  Keys("G");
  IdlePass();
  EXPECT_EQ(film().currentFrame, (next + 1) % 16);
  EXPECT_EQ(state().playMode, PlayMode::Play);
  EXPECT_GT(CountIn(shownPage(), film().coefficientRect, kHistogram), 20);
  Keys("U");
  IdlePass();
  EXPECT_EQ(measurements().energy().preparations(), 0u);
  EXPECT_EQ(CountIn(shownPage(), {0, 0, kScreenWidth - 1, kScreenHeight - 1}, kHistogram), 0);
}

TEST_F(Measuring, PositionInPlay_StopsAtTheFrameItsHistogramBelongsTo) {
  StartUp();
  for (int i = 0; i < 3; ++i) IdlePass();
  const std::uint8_t shown = FrameDrawnLast(film().currentFrame, film().maxFrame);
  Keys("X");
  EXPECT_EQ(state().playMode, PlayMode::SingleStep);
  EXPECT_EQ(film().currentFrame, shown) << "the frame measured is drawn again";
  Type("R");
  access().Pass();
  EXPECT_EQ(measurements().grid().preparations(), 101u) << "R measures the same frame";
  EXPECT_EQ(measurements().latest()->observable, Observable::Position);
  const PanelRect density = film().densityRect;
  PanelRect axis = density;  // where the outcome's pin stands on the axis
  axis.y1 = static_cast<std::int16_t>(density.y2 - 12);
  axis.y2 = static_cast<std::int16_t>(density.y2 + 2);
  const auto histogramDrawn = [&](const std::string& key) {
    Keys(key);
    Type("g");
    access().Pass();
    return CountIn(shownPage(), density, kHistogram) > 50 &&
           CountIn(shownPage(), axis, kOutcome) > 10;
  };
  EXPECT_TRUE(histogramDrawn(""));
  EXPECT_FALSE(histogramDrawn("+")) << "another frame, another distribution";
  EXPECT_TRUE(histogramDrawn("-")) << "the frame measured again";
  EXPECT_FALSE(histogramDrawn("U")) << "cleared";
}

TEST_F(Measuring, KeysOfEachView_MeasureWhatItsCurveShows) {
  struct Case {
    std::string keys;
    std::optional<Observable> measured;  // nothing: a message instead
  };
  // Round the cycle of views from the momentum view back to the position view.
  const std::string backToPosition(MakeViews().size() - 1, 'D');
  const std::vector<Case> cases = {
      {"X", Observable::Position},
      {"DX", Observable::Momentum},
      {"DDX", std::nullopt},  // the Wigner view draws no density curve
      {"R", std::nullopt},    // nothing to repeat yet
      {"DX" + backToPosition + "R",
       Observable::Position},  // R measures as X does in the view shown
  };
  StartUp();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    messages_.str("");
    Keys("U");
    Keys(c.keys);
    while (player_->views().shown() != kFirstView) Keys("D");
    const auto& latest = measurements().latest();
    ASSERT_EQ(latest.has_value(), c.measured.has_value());
    if (latest) {
      EXPECT_EQ(latest->observable, *c.measured);
    } else {
      EXPECT_FALSE(messages_.str().empty());
    }
  }
}

// Each frame of a number-state film is an eigenstate: its energy is always its own n, and the
// histogram stands beside that frame only.
TEST_F(Measuring, NumberStateFrame_ItsOwnN) {
  {
    Film numbers(kFilmPanels, kFirstWidth, 15, 15, kFirstMaxPoint);
    numbers.kind = Kind::NumberStates;
    ASSERT_EQ(Compute(numbers, true, TestWorkers()), ComputeStatus::Done);
    ASSERT_TRUE(SaveFilm(numbers, "n.osz").ok());
  }
  StartUp();
  ASSERT_EQ(film().kind, Kind::NumberStates);
  const auto drawnBeside = [&](const std::string& keys) {
    Keys(keys);
    Type("g");
    access().Pass();
    return CountIn(shownPage(), film().coefficientRect, kHistogram) > 0;
  };
  for (int frame = 0; frame <= 2; ++frame) EXPECT_FALSE(drawnBeside("")) << frame;
  Keys("MRR");
  EXPECT_EQ(measurements().energy().Count(2), 201u);
  EXPECT_FALSE(drawnBeside("G")) << "frame 3";
  EXPECT_TRUE(drawnBeside("-")) << "frame 2 again";
}

TEST_F(Measuring, AnotherFilm_ClearsTheHistograms) {
  StartUp();
  Keys("LXMR");
  ASSERT_GT(measurements().energy().preparations(), 0u);
  Keys("0");
  EXPECT_EQ(film().fileName, "squeeze1.osz");
  EXPECT_EQ(measurements().energy().preparations(), 0u);
  EXPECT_EQ(measurements().grid().preparations(), 0u);
}

TEST_F(Measuring, FilmPlayedFromTheBuilder_ClearsTheHistograms) {
  StartUp();
  Keys("XMR");
  ASSERT_GT(measurements().energy().preparations(), 0u);
  Type("F");  // what the builder reads: its state played as a film
  Keys("E");
  EXPECT_EQ(film().fileName, "eigen.osz");
  EXPECT_EQ(measurements().energy().preparations(), 0u);
  EXPECT_EQ(measurements().grid().preparations(), 0u);
}

/// The screen a headless run of keys leaves in shot.png, in the working directory.
Page ScreenAfter(const std::string& keys) {
  std::ostringstream out, err;
  EXPECT_EQ(
      RunFilmview({"--headless", "--lang", "de", "--seed", "1", "--keys", keys + "{shot shot.png}"},
                  out, err),
      0)
      << err.str();
  return ReadPng("shot.png").value_or(Page{});
}

// The key after M returns to the screen of the prepared state and is then carried out: the
// screen is the one the key alone gives, but for the histogram and the outcome's mark the
// coefficient panel keeps.
TEST(MeasuringRun, CollapseThenKey_ScreenOfTheKeyAlone) {
  ScratchDirectory dir("measuretest-");
  InitOscEigen();
  const PanelRect coefficients = kFilmPanels.coefficient;
  ScreenAfter("");  // the default film computed and saved, so that every run loads it
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"B  ", "+"}, {"B  ", "-"}, {"A", ")"},    {"Z>>", "("},        {"BD ", " "},
      {"B ", "C"},  {"A", "B"},   {"DDB ", "+"}, {"B", "F{idle 1}B"},
  };
  for (const auto& [before, key] : cases) {
    SCOPED_TRACE(before + " M " + key);
    const Page alone = ScreenAfter(before + key);
    const Page measured = ScreenAfter(before + "M" + key);
    int differing = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const std::uint8_t m = measured[y * kScreenWidth + x];
        if (m == alone[y * kScreenWidth + x]) continue;
        ++differing;
        const bool inPanel = x >= coefficients.x1 && x <= coefficients.x2 && y >= coefficients.y1 &&
                             y <= coefficients.y2;
        ASSERT_TRUE(inPanel && (m == kHistogram || m == kOutcome)) << x << "," << y;
      }
    }
    EXPECT_GT(differing, 0) << "the histogram stays beside the bars";
  }
}

TEST(MeasuringRun, ExportAfterScript_ShowsTheHistogram) {
  ScratchDirectory dir("measuretest-");
  std::ostringstream out, err;
  ASSERT_EQ(RunFilmview({"--seed", "5", "--keys", "XR", "--export", "x.png"}, out, err), 0)
      << err.str();
  const auto picture = ReadPngRgb("x.png");
  ASSERT_TRUE(picture);
  EXPECT_GT(std::count(picture->pixels.begin(), picture->pixels.end(),
                       kEgaPalette[PaletteIndex(kHistogramColour)]),
            100);
  // A script that ends on another screen leaves no player's screen to export: a GIF would
  // draw the film's frames over it.
  for (const std::string keys : {"H", "H{PgDn}", "W", "E", "EU{press 30 215}", "Q"}) {
    for (const std::string picture : {"away.png", "away.gif"}) {
      std::ostringstream awayErr;
      EXPECT_EQ(RunFilmview({"--keys", keys, "--export", picture}, out, awayErr), 1)
          << keys << " " << picture;
      EXPECT_NE(awayErr.str().find("away from the player's screen"), std::string::npos)
          << keys << " " << picture;
      EXPECT_FALSE(std::filesystem::exists(picture)) << keys;
    }
  }
}

}  // namespace

}  // namespace filmview
