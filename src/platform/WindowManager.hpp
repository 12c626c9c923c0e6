// Whether a window manager looks after the window. A full-screen request is a message to the
// window manager; on an X display without one nobody answers it, and the window must be laid
// over the screen by the program itself.
#pragma once

struct SDL_Window;

namespace filmview {

/// False only on an X display where no window manager has announced itself.
bool WindowManagerRuns(SDL_Window* window);

}  // namespace filmview
