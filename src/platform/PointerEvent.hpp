// What the pointer (mouse, finger, pen) did at a point of the 640×350 picture, as the back
// ends and key scripts deliver it; the player decides what it means.
#pragma once

namespace filmview {

enum class PointerAction { Press, Move, Release };

struct PointerEvent {
  PointerAction action = PointerAction::Press;
  int x = 0;
  int y = 0;
  bool operator==(const PointerEvent&) const = default;
};

}  // namespace filmview
