/*
 * Stateless arithmetic for playback: delay steps, and frame numbers that wrap around a film of
 * frames 0 to maxFrame.
 */
#include "player/PlayerState.hpp"

namespace filmview {

const char* PlayModeName(PlayMode mode) {
  switch (mode) {
    case PlayMode::Play:
      return "play";
    case PlayMode::SingleStep:
      return "step";
    case PlayMode::AllOverlaid:
      return "all";
    case PlayMode::SomeOverlaid:
      break;
  }
  return "some";
}

// Tests against half the limit before doubling, so the result never exceeds kLongestFrameDelay.
std::uint16_t SlowerDelay(std::uint16_t frameDelay) {
  return frameDelay >= kLongestFrameDelay / 2 ? kLongestFrameDelay
                                              : static_cast<std::uint16_t>(2 * frameDelay);
}

// Halving stops at 1; a delay of 0 stays 0.
std::uint16_t FasterDelay(std::uint16_t frameDelay) {
  return frameDelay > 1 ? static_cast<std::uint16_t>(frameDelay / 2) : frameDelay;
}

// currentFrame is the frame drawn next, so the one before the frame shown lies two back: with
// maxFrame 9, 1 gives 9. Adding frames keeps the remainder from being negative.
std::uint8_t StepBack(std::uint8_t currentFrame, std::uint8_t maxFrame) {
  const int frames = maxFrame + 1;
  return static_cast<std::uint8_t>(((currentFrame - 2) % frames + frames) % frames);
}

std::uint8_t FrameDrawnLast(std::uint8_t currentFrame, std::uint8_t maxFrame) {
  return currentFrame == 0 || currentFrame > maxFrame ? maxFrame
                                                      : static_cast<std::uint8_t>(currentFrame - 1);
}

// A count above maxFrame would divide to 0, so the step is at least 1; maxFrame 100 and count 8
// give 12.
int OverlayStep(std::uint8_t maxFrame, std::uint8_t overlayCount) {
  const int step = overlayCount == 0 ? maxFrame : maxFrame / overlayCount;
  return step == 0 ? 1 : step;
}

}  // namespace filmview
