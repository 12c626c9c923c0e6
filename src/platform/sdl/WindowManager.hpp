// What the program must know of the window system under an SDL window. Whether a window
// manager looks after the window, and the frame it puts around it: a full-screen request is a
// message to the window manager; on an X display without one nobody answers it, and the window
// must be laid over the screen by the program itself. And which errors of the X display are
// harmless.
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

/// Lets a message to an X window that is gone pass without ending the program, as X's own
/// handler of errors would. SDL wakes its wait for events with a message to the window through a
/// second connection, which the server may take only after the window has been closed through the
/// first. Called before the window system is opened, so that SDL's handler passes other errors to
/// this one and puts it back when it closes the display.
void PassMessagesToClosedWindows();

}  // namespace filmview
