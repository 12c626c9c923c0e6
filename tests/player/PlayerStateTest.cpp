/*
 * Checks the player's initial settings and the functions that work out frame delays and frame
 * numbers, without a screen or a film. Tables pair inputs with expected results: delays move in
 * powers of two between 1 and 32768, and frame numbers wrap at maxFrame + 1. A failing table row
 * prints its input.
 */
#include "player/PlayerState.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace filmview {

namespace {

TEST(PlayerState, New_RunsInitialSettings) {
  const PlayerState state;
  EXPECT_EQ(state.overlayCount, 8);
  EXPECT_EQ(state.overlayStart, 0);
  EXPECT_EQ(state.frameDelay, 16);
  EXPECT_EQ(state.lastKey, '?');
}

TEST(PlayerState, SpeedKeys_PowerOfTwoInRange) {
  struct Case {
    std::uint16_t from, slower, faster;
  };
  const std::vector<Case> cases = {
      {1, 2, 1}, {2, 4, 1}, {16, 32, 8}, {16384, 32768, 8192}, {32768, 32768, 16384},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SlowerDelay(c.from), c.slower) << c.from;
    EXPECT_EQ(FasterDelay(c.from), c.faster) << c.from;
  }
}

TEST(PlayerState, FasterFourTimes_ThenDoubles) {
  std::uint16_t delay = kInitialFrameDelay;
  for (int i = 0; i < 4; ++i) delay = FasterDelay(delay);
  EXPECT_EQ(delay, 1);
  const std::vector<std::uint16_t> expected = {2, 4, 8, 16, 32};
  for (const auto want : expected) {
    delay = SlowerDelay(delay);
    EXPECT_EQ(delay, want);
  }
  // 32 reaches 32768 after ten doublings and the other ten must hold it there, since one more
  // doubling in 16 bits would give 0.
  for (int i = 0; i < 20; ++i) delay = SlowerDelay(delay);
  EXPECT_EQ(delay, 32768);
}

TEST(PlayerState, StepBack_FrameBeforeLastDrawn) {
  struct Case {
    std::uint8_t current, maxFrame, next;
  };
  // Two back modulo the frame count, because current is already one past the frame on the screen.
  // A current of 200 with 16 frames gives 198 mod 16 = 6.
  const std::vector<Case> cases = {
      {1, 15, 15},  // frame 0 drawn last: frame 15 comes next
      {0, 15, 14},  // frame 15 drawn last
      {5, 15, 3},  {0, 0, 0}, {3, 3, 1},
      {0, 1, 0},   {1, 1, 1}, {200, 15, 6},  // left over from a longer film
  };
  for (const auto& c : cases)
    EXPECT_EQ(StepBack(c.current, c.maxFrame), c.next) << int(c.current) << "/" << int(c.maxFrame);
}

TEST(PlayerState, OverlayStep_FramesOverCount) {
  struct Case {
    std::uint8_t maxFrame, count;
    int step;
  };
  // maxFrame / count rounded down, but at least 1: 15 / 5 gives 3, while 15 / 255 gives 1 instead
  // of 0.
  const std::vector<Case> cases = {
      {15, 5, 3}, {15, 8, 1}, {15, 1, 15}, {15, 255, 1}, {0, 1, 1}, {254, 2, 127}, {9, 3, 3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OverlayStep(c.maxFrame, c.count), c.step) << int(c.maxFrame) << "/" << int(c.count);
}

}  // namespace

}  // namespace filmview
