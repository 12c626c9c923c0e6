// The density panel: one frame of the film drawn as a thick red curve over the position
// range, and the stepping of the film's current frame through its ring of frames 0..F.
#pragma once

#include <cstdint>

#include "film/Film.hpp"
#include "film/FilmCompute.hpp"  // FrameShown, the computation's per-frame callback

namespace filmview {

class Graphics;
class Screen;

/// Draws the frame's curve into rect (sample 0 on x1, sample maxPoint on x2, level 0 on y2),
/// first clearing rect and one more column and row with white when clear is true.
void Draw(Graphics& graphics, const FrameBuffer& frame, PanelRect rect, bool clear);

/// Draws the current frame into the density panel and advances the current frame; a current
/// frame beyond the film's last one (left by a longer film) starts the ring again at frame 0.
void DrawCurrentFrame(Graphics& graphics, Film& film, bool clear);

/// Advances the current frame without drawing; after frame F comes frame 0.
void SkipFrame(Film& film);

/// Sets the current frame to n mod F; a film of one frame (F = 0) gets frame 0.
void SetCurrentFrame(Film& film, std::uint8_t n);

/// Returns the callback that shows each frame as the computation finishes it: the density panel
/// is cleared, the frame drawn on the hidden page, and the pages flipped, without waiting for
/// the display except for the film's last frame.
FrameShown MakeFrameShown(Film& film, Screen& screen);

}  // namespace filmview
