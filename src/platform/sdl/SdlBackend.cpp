#include "platform/sdl/SdlBackend.hpp"

#include <SDL.h>
#include <pthread.h>  // pthread_sigmask: the watching thread takes no signals
#include <signal.h>
#include <unistd.h>  // write, _exit: the line when the display does not answer

#include <algorithm>  // std::clamp
#include <array>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>  // getenv: is there a display at all
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/Keyboard.hpp"
#include "platform/PictureScaler.hpp"
#include "platform/WindowGeometry.hpp"
#include "platform/sdl/WindowManager.hpp"

namespace filmview {

namespace {

// A flip takes at least one refresh of a 60 Hz display, with or without a working vsync, so
// that a film plays at the same pace on every display.
constexpr std::uint32_t kRefreshMs = 16;

// The keypad's cursor block counts only without NumLock; with it, digits come as text.
std::optional<CommandKey> KeypadKeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_KP_8:
      return CommandKey::Up;
    case SDLK_KP_2:
      return CommandKey::Down;
    case SDLK_KP_4:
      return CommandKey::Left;
    case SDLK_KP_6:
      return CommandKey::Right;
    case SDLK_KP_7:
      return CommandKey::Home;
    case SDLK_KP_1:
      return CommandKey::End;
    case SDLK_KP_9:
      return CommandKey::PgUp;
    case SDLK_KP_3:
      return CommandKey::PgDn;
    case SDLK_KP_0:
      return CommandKey::Ins;
    case SDLK_KP_PERIOD:
      return CommandKey::Del;
    default:
      return std::nullopt;
  }
}

std::optional<CommandKey> CommandKeyOf(SDL_Keycode key, Uint16 mod) {
  if (!(mod & KMOD_NUM)) {
    if (std::optional<CommandKey> keypad = KeypadKeyOf(key)) return keypad;
  }
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return CommandKey::Enter;
    case SDLK_ESCAPE:
      return CommandKey::Esc;
    case SDLK_BACKSPACE:
      return CommandKey::Backspace;
    case SDLK_TAB:
      return CommandKey::Tab;
    case SDLK_UP:
      return CommandKey::Up;
    case SDLK_DOWN:
      return CommandKey::Down;
    case SDLK_LEFT:
      return CommandKey::Left;
    case SDLK_RIGHT:
      return CommandKey::Right;
    case SDLK_HOME:
      return CommandKey::Home;
    case SDLK_END:
      return CommandKey::End;
    case SDLK_PAGEUP:
      return CommandKey::PgUp;
    case SDLK_PAGEDOWN:
      return CommandKey::PgDn;
    case SDLK_INSERT:
      return CommandKey::Ins;
    case SDLK_DELETE:
      return CommandKey::Del;
    default:
      break;
  }
  if (key >= SDLK_F1 && key <= SDLK_F10) {
    return static_cast<CommandKey>(static_cast<int>(CommandKey::F1) + (key - SDLK_F1));
  }
  return std::nullopt;
}

class SdlBackend final : public Backend {
 public:
  explicit SdlBackend(SDL_Window* window) : window_(window) {}
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;
  ~SdlBackend() override {
    SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  WhenScriptEnds AtScriptEnd() const override { return WhenScriptEnds::WaitForKeyboard; }
  bool ShowsPictures() const override { return true; }

  void Present(const Page& picture, PresentTiming timing) override {
    if (timing == PresentTiming::Retrace) {
      const std::uint32_t since = SDL_GetTicks() - lastRetraceTicks_;
      if (since < kRefreshMs) SDL_Delay(kRefreshMs - since);
    }
    ShowChanges(picture);
    if (timing == PresentTiming::Retrace) lastRetraceTicks_ = SDL_GetTicks();
  }

  bool RefreshDue() const override { return SDL_GetTicks() - lastRetraceTicks_ >= kRefreshMs; }

  void Delay(int ms, Keyboard& keyboard) override {
    std::uint32_t end = SDL_GetTicks() + static_cast<std::uint32_t>(ms > 0 ? ms : 0);
    for (;;) {
      PumpEvents(keyboard);
      keyboard.ThrowIfQuit();
      if (keyboard.Waiting() > 0) return;  // a key ends the pause, however long it was
      auto now = SDL_GetTicks();
      if (static_cast<std::int32_t>(end - now) <= 0) return;
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, static_cast<int>(end - now))) Handle(event, keyboard);
    }
  }

  void PumpEvents(Keyboard& keyboard) override {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event, keyboard);
  }

  void WaitForEvents(Keyboard& keyboard, int timeoutMs) override {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeoutMs)) Handle(event, keyboard);
    PumpEvents(keyboard);
  }

  void SetTitle(const std::string& utf8) override { SDL_SetWindowTitle(window_, utf8.c_str()); }

  void SetBorderColour(Colour colour) override {
    borderColour_ = colour;
    ShowWhole();
  }
  Colour BorderColour() const override { return borderColour_; }

  // With a window manager, full screen is its business. Without one SDL would take the window
  // for the screen's size while it keeps its own, and show a corner of a picture drawn for the
  // screen: the window is then laid over the screen, without a frame, and put back after.
  void ToggleFullScreen() override {
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) {
      SDL_SetWindowFullscreen(window_, 0);
    } else if (ownFullScreen_) {
      SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
      SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
      SDL_SetWindowBordered(window_, SDL_TRUE);
      ownFullScreen_ = false;
    } else if (WindowManagerRuns(window_)) {
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      SDL_Rect screen{};
      const int display = SDL_GetWindowDisplayIndex(window_);
      if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &screen) != 0) return;
      SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
      SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
      SDL_SetWindowBordered(window_, SDL_FALSE);
      SDL_SetWindowPosition(window_, screen.x, screen.y);
      SDL_SetWindowSize(window_, screen.w, screen.h);
      SDL_RaiseWindow(window_);
      ownFullScreen_ = true;
    }
    ShowWhole();
  }

 private:
  // The window's pixels, fetched again whenever SDL replaced them (after a change of size);
  // null when SDL has none.
  SDL_Surface* Surface() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface != surface_ ||
        (surface && (surface->w != surfaceWidth_ || surface->h != surfaceHeight_))) {
      surface_ = surface;
      surfaceWidth_ = surface ? surface->w : 0;
      surfaceHeight_ = surface ? surface->h : 0;
      placed_ = false;
    }
    return surface;
  }

  // Draws only what changed since the last picture shown; the whole window when its pixels
  // are new.
  void ShowChanges(const Page& picture) {
    SDL_Surface* surface = Surface();
    if (!surface) return;
    if (!placed_ || !hasPicture_) {
      *shown_ = picture;
      hasPicture_ = true;
      ShowWhole();
      return;
    }
    const std::vector<WindowRect> parts = ChangedRects(*shown_, picture);
    if (parts.empty()) return;  // the same picture again: nothing to send
    *shown_ = picture;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
      placed_ = false;  // the window is drawn whole at the next present
      return;
    }
    std::vector<SDL_Rect> rects;
    for (const WindowRect& part : parts) {
      const WindowRect written =
          scaler_.Scale(*shown_, part, static_cast<std::uint8_t*>(surface->pixels), surface->pitch,
                        surface->format->BytesPerPixel);
      if (written.width > 0) rects.push_back({written.x, written.y, written.width, written.height});
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (rects.empty()) return;
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  }

  // The whole window: the border colour around the last picture.
  void ShowWhole() {
    SDL_Surface* surface = Surface();
    if (!surface) return;
    std::array<std::uint32_t, 16> colours{};
    for (int i = 0; i < 16; ++i) colours[i] = MapColour(surface, kEgaPalette[i]);
    const SDL_PixelFormat& format = *surface->format;
    scaler_.SetPlace(PictureRect(surface->w, surface->h), colours,
                     {format.Rmask, format.Gmask, format.Bmask});
    placed_ = true;
    SDL_FillRect(surface, nullptr, MapColour(surface, kEgaPalette[PaletteIndex(borderColour_)]));
    if (hasPicture_) {
      if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
      scaler_.Scale(*shown_, {0, 0, kScreenWidth, kScreenHeight},
                    static_cast<std::uint8_t*>(surface->pixels), surface->pitch,
                    surface->format->BytesPerPixel);
      if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    }
    SDL_UpdateWindowSurface(window_);
  }

  static std::uint32_t MapColour(const SDL_Surface* surface, std::uint32_t rgb) {
    return SDL_MapRGB(surface->format, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
  }

  // A pointer event at window coordinates, which on a high-density display are not the pixels
  // the picture was placed in; a press outside the picture is no event, a move or release
  // there (a drag that left it) is one at the picture's nearest edge.
  void Pointer(PointerAction action, int x, int y, Keyboard& keyboard) {
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    if (windowWidth <= 0 || windowHeight <= 0 || !placed_) return;
    int px = static_cast<int>(static_cast<long long>(x) * surfaceWidth_ / windowWidth);
    int py = static_cast<int>(static_cast<long long>(y) * surfaceHeight_ / windowHeight);
    const WindowRect place = scaler_.Place();
    if (action != PointerAction::Press && place.width > 0 && place.height > 0) {
      px = std::clamp(px, place.x, place.x + place.width - 1);
      py = std::clamp(py, place.y, place.y + place.height - 1);
    }
    if (const std::optional<PicturePoint> point = PicturePointAt(place, px, py))
      keyboard.PushPointer({action, point->x, point->y});
  }

  void Handle(const SDL_Event& event, Keyboard& keyboard) {
    switch (event.type) {
      case SDL_QUIT:
        keyboard.RequestQuit();
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          ShowWhole();
        } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
          keyboard.RequestQuit();
        }
        break;
      case SDL_TEXTINPUT:
        keyboard.PushText(event.text.text);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) {
          const PointerAction action =
              event.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Press : PointerAction::Release;
          Pointer(action, event.button.x, event.button.y, keyboard);
        }
        break;
      case SDL_MOUSEMOTION:
        Pointer(PointerAction::Move, event.motion.x, event.motion.y, keyboard);
        break;
      case SDL_KEYDOWN: {
        SDL_Keycode key = event.key.keysym.sym;
        bool alt = event.key.keysym.mod & KMOD_ALT;
        if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
          if (!event.key.repeat) ToggleFullScreen();
          break;
        }
        if (std::optional<CommandKey> command = CommandKeyOf(key, event.key.keysym.mod))
          keyboard.PushCommandKey(*command);
        break;
      }
      default:
        break;
    }
  }

  SDL_Window* window_ = nullptr;    // the one window
  SDL_Surface* surface_ = nullptr;  // its pixels as last fetched; SDL owns them
  int surfaceWidth_ = 0;            // and their size then
  int surfaceHeight_ = 0;
  bool placed_ = false;   // scaler_ is set for surface_
  PictureScaler scaler_;  // the picture's place in the window, its colours
  std::unique_ptr<Page> shown_ = std::make_unique<Page>();  // the picture in the window
  Colour borderColour_ = Colour::Black;                     // colour around the picture
  bool hasPicture_ = false;                                 // shown_ holds a picture
  std::uint32_t lastRetraceTicks_ = 0;                      // when the last page flip was shown
  bool ownFullScreen_ = false;  // the window laid over the screen without a window manager
  SDL_Rect windowed_{};         // and where it was before
};

constexpr char kHeadless[] = "; run with --headless to play without a window";

// The display the window is opened on, as the environment names it.
std::string DisplayName() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (x11 != nullptr && wayland != nullptr)
    return std::string("DISPLAY=") + x11 + " or WAYLAND_DISPLAY=" + wayland;
  if (wayland != nullptr) return std::string("WAYLAND_DISPLAY=") + wayland;
  if (x11 == nullptr) return "DISPLAY (not set)";
  return std::string("DISPLAY=") + x11;
}

// A display server that takes the connection and never answers would keep the program
// waiting inside the window system's library for good: after the limit the program says so
// and ends. The watching thread takes no signals, so that they reach the program as before.
class AnswerLimit {
 public:
  AnswerLimit(std::chrono::milliseconds limit, std::string line) : line_(std::move(line)) {
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old);
    watcher_ = std::thread([this, limit] { Watch(limit); });
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
  }
  AnswerLimit(const AnswerLimit&) = delete;
  AnswerLimit& operator=(const AnswerLimit&) = delete;
  ~AnswerLimit() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      answered_ = true;
    }
    changed_.notify_one();
    watcher_.join();
  }

 private:
  void Watch(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (changed_.wait_for(lock, limit, [this] { return answered_; })) return;
    // The main thread is stuck in a call that cannot be left: nothing is to be cleaned up.
    const ssize_t written = ::write(STDERR_FILENO, line_.data(), line_.size());
    static_cast<void>(written);
    ::_exit(1);
  }

  std::string line_;  // written when the display does not answer in time
  std::mutex mutex_;
  std::condition_variable changed_;
  bool answered_ = false;  // opening the window has come to its end
  std::thread watcher_;
};

}  // namespace

Result<std::unique_ptr<Backend>> CreateSdlBackend(std::chrono::milliseconds answerLimit) {
  auto failure = [](const std::string& what) {
    SDL_Quit();
    return Result<std::unique_ptr<Backend>>::Failed("cannot open a window (" + what + ")" +
                                                    kHeadless);
  };
  // SDL would fall back to an invisible off-screen driver; a window nobody can see is no
  // window. An explicit SDL_VIDEODRIVER is the user's choice and taken as it is.
  bool chosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
  if (!chosen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    return Result<std::unique_ptr<Backend>>::Failed(
        std::string("cannot open a window: no display (DISPLAY is not set)") + kHeadless);
  }
  // Signals end the program as they always do, not as a quit event it may never read.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Without a Wayland display only X is tried, so that a missing X server is one line of
  // ours, not the messages of every other driver SDL would try.
  if (!chosen && !std::getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  const std::string display = DisplayName();
  const AnswerLimit limit(answerLimit, "filmview: cannot open a window: the display " + display +
                                           " does not answer" + kHeadless + "\n");
  PassMessagesToClosedWindows();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return failure("no display answers at " + display);
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!chosen && (driver == "offscreen" || driver == "dummy" || driver == "evdev"))
    return failure("no display answers at " + display);
  // On X11 the window's pixels go straight to the server (shared memory where it can): SDL
  // would otherwise draw them through OpenGL, which on a desktop without a graphics driver is a
  // software renderer that costs most of a core while a film plays.
  if (driver == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Rect usable{0, 0, 1280, 960};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  WindowRect place = InitialWindowSize(usable.w, usable.h);
  // Hidden until its size is settled: the frame the window manager adds must fit on the
  // desktop as well, and the window manager tells its size only for a window of its own.
  SDL_Window* window =
      SDL_CreateWindow("filmview", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, place.width,
                       place.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!window) return failure(std::string("window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(window, kMinimumWindowWidth, kMinimumWindowHeight);
  if (const std::optional<FrameExtents> frame = AskFrameExtents(window)) {
    place = FirstWindowPlace({usable.x, usable.y, usable.w, usable.h}, *frame);
    SDL_SetWindowSize(window, place.width, place.height);
    SDL_SetWindowPosition(window, place.x, place.y);
  }
  SDL_ShowWindow(window);
  if (!SDL_GetWindowSurface(window)) {
    const std::string reason = SDL_GetError();
    SDL_DestroyWindow(window);
    return failure("window surface: " + reason);
  }
  SDL_StartTextInput();
  return std::unique_ptr<Backend>(std::make_unique<SdlBackend>(window));
}

}  // namespace filmview
