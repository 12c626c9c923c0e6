/*
 * Checks where a density curve lands in its panel, in which order a film's frames come round, and
 * how a frame reaches the screen. The curve tests draw hand-made frames and read back pixels:
 * sample i of 0..127 belongs at x = 35 + 415·i/127, level v at y = 230 − 205·v/256, with the
 * quotients cut to whole numbers. The ring tests use the same formula backwards, giving each frame
 * a flat curve at its own height so that the red row names the frame. The last tests run a whole
 * Platform, because they watch page flips and presents.
 */
#include "display/DensityPanel.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "PlayerFilm.hpp"
#include "RecordingBackend.hpp"
#include "TestSurface.hpp"
#include "display/PanelLayout.hpp"  // the areas of the film and the catalog
#include "platform/Platform.hpp"
#include "platform/headless/HeadlessBackend.hpp"

namespace filmview {

using namespace testsurface;

namespace {

constexpr PanelRect kDensity = Inside(kDensityRect, kDensityMargin);  // (35, 25, 450, 230)

struct PixelCase {
  const char* what;
  std::function<void(FrameBuffer&)> levels;
  std::vector<PixelCheck> pixels;
};

// GoogleTest finds PrintTo through the namespace of its argument and shows this text for the
// parameter; without it the struct would be printed as raw bytes.
void PrintTo(const PixelCase& c, std::ostream* os) {
  *os << c.what;
}

class DensityCurve : public ::testing::TestWithParam<PixelCase> {};

TEST_P(DensityCurve, Points_FollowPanelGeometry) {
  Graphics g;
  FillPage(g, kGrey);
  FrameBuffer frame(127);
  GetParam().levels(frame);
  Draw(g, frame, kDensity, true);
  ExpectPixels(g, GetParam().pixels, GetParam().what);
}

// Sample 1 lies at 35 + 415/127 = 38, level 128 at 230 − 102 = 128 and level 255 at 230 − 204 =
// 26, so even the highest level stays a row below y1 = 25. The line is three pixels thick across
// its run: a flat piece is also red a row above and below, a steep one a column left and right.
// The clearing's extra column 451 and row 231 take in that overhang.
INSTANTIATE_TEST_SUITE_P(
    Density, DensityCurve,
    ::testing::Values(PixelCase{"flat curve on y2, x1..x2, no further",
                                [](FrameBuffer&) {},
                                {{35, 230, Colour::Red},
                                 {242, 230, Colour::Red},
                                 {450, 230, Colour::Red},
                                 {450, 229, Colour::Red},
                                 {450, 231, Colour::Red},
                                 {451, 230, Colour::White},
                                 {34, 230, kGrey},
                                 {242, 228, Colour::White}}},
                      PixelCase{"sample 1 at x 38, level 128 at y 128",
                                [](FrameBuffer& f) { f.levels[1] = 128; },
                                {{38, 128, Colour::Red},
                                 {38, 127, Colour::White},
                                 {37, 128, Colour::Red},
                                 {39, 128, Colour::Red}}},
                      PixelCase{"sample 127 on x2, level 255 one row below y1",
                                [](FrameBuffer& f) { f.levels[127] = 255; },
                                {{450, 26, Colour::Red},
                                 {450, 25, Colour::White},
                                 {451, 26, Colour::Red},
                                 {452, 26, kGrey}}},
                      PixelCase{"the clearing bar takes one more column and row, the axes stay",
                                [](FrameBuffer& f) { f.levels.fill(255); },
                                {{451, 231, Colour::White},
                                 {452, 231, kGrey},
                                 {451, 232, kGrey},
                                 {34, 100, kGrey},
                                 {35, 24, kGrey},
                                 {100, 230, Colour::White}}}));

// A white page with a flat curve drawn on the panel's floor, and a second curve at
// y = 230 − 205·200/256 = 70 to draw over it.
struct FloorCurveDrawn {
  FloorCurveDrawn() {
    FillPage(g, Colour::White);
    high.levels.fill(200);
    Draw(g, low, kDensity, false);
  }
  Graphics g;
  FrameBuffer low{127}, high{127};
};

TEST(Draw, WithoutClearing_Kept) {
  FloorCurveDrawn drawn;
  Draw(drawn.g, drawn.high, kDensity, false);
  EXPECT_EQ(At(drawn.g, 100, 230), Colour::Red);
  EXPECT_EQ(At(drawn.g, 100, 70), Colour::Red);
}

TEST(Draw, WithClearing_Wiped) {
  FloorCurveDrawn drawn;
  // Without this check, a floor curve that was never drawn would pass for a wiped one.
  ASSERT_EQ(At(drawn.g, 100, 230), Colour::Red);
  Draw(drawn.g, drawn.high, kDensity, true);
  EXPECT_EQ(At(drawn.g, 100, 230), Colour::White);
  EXPECT_EQ(At(drawn.g, 100, 70), Colour::Red);
}

// A single sample has no second point to draw a line to, so the page stays as it is and only the
// current point moves, to x1 and the row of level 128.
TEST(Draw, OneSample_OnlyMovesCurrentPoint) {
  Graphics g;
  FillPage(g, Colour::White);
  FrameBuffer frame(0);
  frame.levels[0] = 128;
  Draw(g, frame, kDensity, false);
  EXPECT_EQ(CountColour(g, {0, 0, 639, 349}, Colour::Red), 0);
  EXPECT_EQ(g.GetX(), 35);
  EXPECT_EQ(g.GetY(), 128);
}

// Frame i carries a flat curve at level 10·(i + 1), so the drawn frame can be read back.
int DrawnFrame(const Graphics& g, const Film& film) {
  for (int i = 0; i <= film.maxFrame; ++i) {
    // Neighbouring frames lie 8 rows apart (level 10 on row 222, level 20 on row 214), farther
    // than the line's thickness reaches, so only one row matches. The page must be cleared between
    // draws, or an older curve could be found first.
    if (At(g, 242, 230 - 205 * (10 * (i + 1)) / 256) == Colour::Red) return i;
  }
  return -1;
}

// The player's film with frames 0..maxFrame and the frame start current.
std::unique_ptr<Film> RingFilm(int maxFrame, int start) {
  auto film = MakePlayerFilm();
  film->maxFrame = static_cast<std::uint8_t>(maxFrame);
  film->currentFrame = static_cast<std::uint8_t>(start);
  return film;
}

// The field after is currentFrame once all of drawn has been shown: one past the last drawn frame,
// round the ring.
struct RingCase {
  int maxFrame;
  int start;
  std::vector<int> drawn;
  int after;
};

void PrintTo(const RingCase& c, std::ostream* os) {
  *os << "F " << c.maxFrame << " from " << c.start;
}

class FrameRing : public ::testing::TestWithParam<RingCase> {};

TEST_P(FrameRing, DrawCurrent_AdvancesRoundRing) {
  auto film = RingFilm(GetParam().maxFrame, GetParam().start);
  // Buffers beyond maxFrame are filled too: if frame 9 were drawn in the ring 0..3, its curve
  // would lie on row 150, where DrawnFrame does not look, and the result would be −1.
  for (int i = 0; i <= film->maxBuffer; ++i)
    film->frames[i]->levels.fill(static_cast<std::uint8_t>(10 * (i + 1) % 256));
  Graphics g;
  for (int expected : GetParam().drawn) {
    DrawCurrentFrame(g, *film, true);
    EXPECT_EQ(DrawnFrame(g, *film), expected);
  }
  EXPECT_EQ(film->currentFrame, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Density, FrameRing,
                         ::testing::Values(RingCase{3, 2, {2, 3, 0, 1, 2}, 3},
                                           RingCase{0, 0, {0, 0, 0}, 0},
                                           RingCase{15, 14, {14, 15, 0}, 1},
                                           // left by a longer film: the ring starts again
                                           RingCase{3, 9, {0, 1}, 2}));

struct StepCase {
  int maxFrame;
  int start;
  int n;  // argument of SetCurrentFrame, or −1 for one SkipFrame
  int expected;
};

void PrintTo(const StepCase& c, std::ostream* os) {
  *os << "F " << c.maxFrame << " at " << c.start << ", n " << c.n;
}

class FrameStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(FrameStep, SetOrSkip_StaysInRing) {
  auto film = RingFilm(GetParam().maxFrame, GetParam().start);
  // Tested before the cast below, which would turn −1 into 255, an argument of its own in the
  // table.
  if (GetParam().n < 0) {
    SkipFrame(*film);
  } else {
    SetCurrentFrame(*film, static_cast<std::uint8_t>(GetParam().n));
  }
  EXPECT_EQ(film->currentFrame, GetParam().expected);
}

// SetCurrentFrame is expected to take n modulo maxFrame, not modulo the number of frames: 20 gives
// 20 − 15 = 5, and 15 itself gives 0. With maxFrame 0 there is no remainder to take, and the
// answer is frame 0. SkipFrame does pass through maxFrame before it returns to 0: 4 goes to 5, 15
// to 0.
INSTANTIATE_TEST_SUITE_P(Density, FrameStep,
                         ::testing::Values(StepCase{15, 3, 15, 0}, StepCase{15, 3, 20, 5},
                                           StepCase{15, 3, 0, 0}, StepCase{15, 3, 255, 0},
                                           StepCase{254, 0, 255, 1}, StepCase{1, 1, 7, 0},
                                           StepCase{0, 0, 7, 0},  // one frame: frame 0
                                           StepCase{0, 0, 0, 0}, StepCase{15, 15, -1, 0},
                                           StepCase{15, 4, -1, 5}, StepCase{254, 254, -1, 0},
                                           StepCase{0, 0, -1, 0}));

TEST(FrameShown, EachFrame_DrawnHiddenThenShown) {
  Platform platform(std::make_unique<HeadlessBackend>());
  Screen& screen = platform.screen();
  Graphics& g = platform.graphics();
  screen.InitScreen();
  screen.ClearBothPages();
  auto film = MakePlayerFilm();
  const FrameShown shown = MakeFrameShown(*film, screen);

  FrameBuffer first(127), second(127);
  second.levels.fill(200);
  // A frame is drawn on the page not in view, which is then shown, so of three frames the third
  // lands on the page of the first.
  const int hidden = 1 - screen.ShownPage();
  shown(first);
  EXPECT_EQ(screen.ShownPage(), hidden);
  EXPECT_EQ(g.VisualPage(), hidden);
  EXPECT_EQ(g.Pixel(hidden, 100, 230), Colour::Red);
  shown(second);
  shown(second);  // back on the first page, whose earlier curve is cleared
  EXPECT_EQ(g.Pixel(hidden, 100, 230), Colour::White);
  EXPECT_EQ(g.Pixel(hidden, 100, 70), Colour::Red);
}

TEST(FrameShown, DisplayBusy_OnlyLastFrameWaits) {
  RecordingBackend* backend = nullptr;
  auto recording = std::make_unique<RecordingBackend>();
  // Kept before the move hands the backend to the platform, since the test still has to set due
  // and read presents.
  backend = recording.get();
  Platform platform(std::move(recording));
  Screen& screen = platform.screen();
  screen.InitScreen();
  screen.ClearBothPages();
  auto film = MakePlayerFilm();
  film->maxFrame = 3;
  for (int i = 0; i <= 3; ++i) film->frames[i]->levels.fill(static_cast<std::uint8_t>(40 * i));
  const FrameShown shown = MakeFrameShown(*film, screen);
  backend->presents.clear();
  backend->due = false;  // the display is never ready while the frames come

  // Frames 0 to 2 are not presented while the display is busy. Frame 3, the film's maxFrame, is
  // presented all the same, timed to the retrace, so the film's end stays on view.
  for (int i = 0; i < 3; ++i) shown(*film->frames[i]);
  EXPECT_TRUE(backend->presents.empty());
  shown(*film->frames[3]);
  ASSERT_EQ(backend->presents.size(), 1u);
  EXPECT_EQ(backend->presents[0].timing, PresentTiming::Retrace);
  EXPECT_TRUE(*backend->lastPicture == platform.graphics().PagePixels(screen.ShownPage()));
  // The last frame's curve, level 120: 230 - 205 * 120 / 256 = 134.
  EXPECT_EQ(platform.graphics().Pixel(screen.ShownPage(), 100, 134), Colour::Red);
}

}  // namespace

}  // namespace filmview
