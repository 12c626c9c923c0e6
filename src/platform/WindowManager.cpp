#include "platform/WindowManager.hpp"

#include <SDL.h>
#include <SDL_syswm.h>  // the X display under the window; includes Xlib on X11
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xproto.h>  // X_SendEvent: the request of a failed message
#endif

namespace filmview {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// X keeps one handler of errors for the whole process, called without a context of ours.
XErrorHandler previousHandler = nullptr;  // X's own, which reports the error and ends the program

int PassClosedWindow(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

}  // namespace
#endif

void PassMessagesToClosedWindows() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (previousHandler == nullptr) previousHandler = XSetErrorHandler(PassClosedWindow);
#endif
}

bool WindowManagerRuns(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  // A window manager that follows the desktop conventions names its check window on the root.
  Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int read = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                      XA_WINDOW, &type, &format, &count, &after, &data);
  const bool announced = read == Success && type == XA_WINDOW && count == 1;
  if (data != nullptr) XFree(data);
  return announced;
#else
  static_cast<void>(window);
  return true;
#endif
}

}  // namespace filmview
