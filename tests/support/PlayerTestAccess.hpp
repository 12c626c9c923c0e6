// Reaches into the player for tests and benchmarks: one key command, one pass of the loop, a
// redraw or the default film at a time, and the loop's settings set directly, where the key
// commands would take many steps to reach them.
#pragma once

#include <cstdint>
#include <string>

#include "player/Player.hpp"

namespace filmview {

class PlayerTestAccess {
 public:
  explicit PlayerTestAccess(Player& player) : player_(player) {}

  bool HandleKey(std::uint8_t key) {
    return player_.HandleKey(std::string(1, static_cast<char>(key)));
  }
  bool Pass() { return player_.Pass(); }
  /// A key as the loop carries it out, the end of a collapse first.
  bool CarryOut(const std::string& codes) { return player_.CarryOut(codes); }
  void RedrawPanels() { player_.RedrawPanels(); }
  void ComputeDefaultFilm() { player_.ComputeDefaultFilm(); }
  void DrawNewFilmPanels(Graphics& graphics) { player_.DrawNewFilmPanels(graphics); }

  void SetPlayMode(PlayMode mode) { player_.state_.playMode = mode; }
  void SetOverlayCount(std::uint8_t count) { player_.state_.overlayCount = count; }
  void SetOverlayStart(std::uint8_t start) { player_.state_.overlayStart = start; }
  void SetFrameDelay(std::uint16_t delay) { player_.state_.frameDelay = delay; }

 private:
  Player& player_;  // the player under test
};

}  // namespace filmview
