#include "platform/sdl/WindowManager.hpp"

#include <SDL.h>
#include <SDL_syswm.h>  // the X display under the window; includes Xlib on X11
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xproto.h>  // X_SendEvent: the request of a failed message
#endif

namespace filmview {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The X display and window under an SDL window; false when it is no X window.
bool XWindowOf(SDL_Window* window, Display*& display, Window& xwindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  xwindow = info.info.x11.window;
  return true;
}

// The four numbers of _NET_FRAME_EXTENTS (left, right, top, bottom) once the window manager
// has set them.
std::optional<FrameExtents> FrameExtentsProperty(Display* display, Window xwindow, Atom extents) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int read = XGetWindowProperty(display, xwindow, extents, 0, 4, False, XA_CARDINAL, &type,
                                      &format, &count, &after, &data);
  std::optional<FrameExtents> frame;
  if (read == Success && type == XA_CARDINAL && format == 32 && count == 4) {
    const auto* values = reinterpret_cast<const long*>(data);
    frame = FrameExtents{static_cast<int>(values[0]), static_cast<int>(values[1]),
                         static_cast<int>(values[2]), static_cast<int>(values[3])};
  }
  if (data != nullptr) XFree(data);
  return frame;
}

// X keeps one handler of errors for the whole process, called without a context of ours.
XErrorHandler previousHandler = nullptr;  // X's own, which reports the error and ends the program

int PassClosedWindow(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

}  // namespace
#endif

std::optional<FrameExtents> AskFrameExtents(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  Window xwindow = 0;
  if (!XWindowOf(window, display, xwindow) || !WindowManagerRuns(window)) return std::nullopt;
  const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", True);
  const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  if (request == None) return std::nullopt;
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = xwindow;
  message.xclient.message_type = request;
  message.xclient.format = 32;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &message);
  XFlush(display);
  // The window manager answers by setting the property; one that does not within a moment
  // leaves the window without a known frame.
  constexpr Uint32 kAnswerMs = 500;
  const Uint32 start = SDL_GetTicks();
  do {
    if (auto frame = FrameExtentsProperty(display, xwindow, extents)) return frame;
    SDL_Delay(5);
  } while (SDL_GetTicks() - start < kAnswerMs);
  return std::nullopt;
#else
  static_cast<void>(window);
  return std::nullopt;
#endif
}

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
