// Whether a window manager looks after the window, and the frame it puts around it. A
// full-screen request is a message to the window manager; on an X display without one nobody
// answers it, and the window must be laid over the screen by the program itself.
#pragma once

#include <optional>

#include "platform/WindowGeometry.hpp"  // FrameExtents

struct SDL_Window;

namespace filmview {

/// The frame the window manager will put around the window, asked for before the window is
/// shown (_NET_REQUEST_FRAME_EXTENTS); nullopt when no window manager answers that question.
std::optional<FrameExtents> AskFrameExtents(SDL_Window* window);

/// False only on an X display where no window manager has announced itself.
bool WindowManagerRuns(SDL_Window* window);

}  // namespace filmview
