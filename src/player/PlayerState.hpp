// The player's settings for one run of filmview: how the loop shows the film, which frames a
// partial overlay piles up and the pause between frames. They live only while the program runs
// and keep their values across every film that is loaded or computed.
#pragma once

#include <cstdint>

#include "platform/Keyboard.hpp"  // keys: the codes the keyboard delivers

namespace filmview {

/// How each pass of the playback loop shows the film.
enum class PlayMode : std::uint8_t {
  Play = 0,          // the next frame, then a page flip
  SingleStep = 1,    // the next frame, a flip, then a wait for a key
  AllOverlaid = 2,   // nothing; every frame was piled up when the mode was entered
  SomeOverlaid = 3,  // nothing; every step-th frame was piled up
};

inline constexpr std::uint16_t kInitialFrameDelay = 16;
/// Doubling stops here: the pause is a 16-bit count of milliseconds.
inline constexpr std::uint16_t kLongestFrameDelay = 32768;
inline constexpr std::uint8_t kEscKey = keys::kEsc;
inline constexpr std::uint8_t kBackspaceKey = keys::kBackspace;
inline constexpr std::uint8_t kUpScanCode = keys::kScanUp;
inline constexpr std::uint8_t kDownScanCode = keys::kScanDown;

struct PlayerState {
  PlayMode playMode = PlayMode::Play;             // how the loop shows the film now
  std::uint8_t overlayCount = 8;                  // frames wanted in a partial overlay, 1..255
  std::uint8_t overlayStart = 0;                  // where a partial overlay starts, 0..255
  std::uint16_t frameDelay = kInitialFrameDelay;  // pause after each pass in ms, a power of two
  std::uint8_t lastKey = '?';                     // the key the loop read last
};

/// The play mode's name for a page that reads it out: "play", "step", "all" or "some".
const char* PlayModeName(PlayMode mode);

/// Returns the pause after "*": twice as long, but never beyond kLongestFrameDelay.
std::uint16_t SlowerDelay(std::uint16_t frameDelay);

/// Returns the pause after "/": half as long, but never below 1.
std::uint16_t FasterDelay(std::uint16_t frameDelay);

/// Returns the frame shown after the one drawn last: two places back in the ring 0..maxFrame.
std::uint8_t StepBack(std::uint8_t currentFrame, std::uint8_t maxFrame);

/// Returns the frame drawn last, the one shown, when currentFrame is the next to be drawn: the
/// one before it in the ring 0..maxFrame (the last when the next is beyond the film).
std::uint8_t FrameDrawnLast(std::uint8_t currentFrame, std::uint8_t maxFrame);

/// Returns the distance between the frames a partial overlay draws: maxFrame div count, at
/// least 1.
int OverlayStep(std::uint8_t maxFrame, std::uint8_t overlayCount);

}  // namespace filmview
