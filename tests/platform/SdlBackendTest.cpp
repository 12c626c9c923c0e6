// The window back end in the process: SDL events pushed into its queue come out of the
// keyboard as PC key codes; closing the window ends the next look or delay. Runs under a
// private Xvfb server (with_xvfb.sh).
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/PictureScaler.hpp"
#include "platform/Platform.hpp"
#include "platform/WindowGeometry.hpp"  // where the picture lies in the window

namespace filmview {

namespace {

// The tests here drive a window-backed Platform from outside: helpers put hand-made SDL events
// into the process's event queue, and the tests then read Keyboard, Screen or the console to see
// what came of them. The SdlWindow fixture opens the platform before each of its tests, so a push
// always finds SDL running. The Drain helpers empty the keyboard again, which lets a table of
// cases share one window. For output the direction is reversed: pages are drawn and flipped, and
// the window's surface is compared with a picture scaled for it. The last test stands apart from
// the fixture, because there the window must fail to open.
void PushText(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // The copy stops one byte short of the array, and the zero-initialised event supplies the
  // closing NUL, so even a text that is cut stays terminated.
  std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
  // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
  // value on error. ASSERT leaves only this helper; the calling test runs on with the failure
  // recorded.
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// Only the key symbol and the modifiers are filled in; the scancode stays 0, so a translation that
// went by scancode would not recognise these keys.
void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  event.key.keysym.mod = mod;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// KeyPressed is asked before each ReadKey, so an empty queue ends the loop instead of waiting for
// a key. A key with two codes adds both bytes, and the string keeps the leading NUL.
std::string DrainCodes(Keyboard& keyboard) {
  std::string codes;
  while (keyboard.KeyPressed()) codes += static_cast<char>(keyboard.ReadKey());
  return codes;
}

// GoogleTest builds a new fixture object for each test, so each one gets its own window and starts
// with both pages cleared.
class SdlWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    auto created = CreatePlatform(BackendKind::Window);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test dereferences an
    // empty platform_.
    ASSERT_TRUE(created) << created.message();
    platform_ = std::move(*created);
    platform_->screen().InitScreen();
    platform_->screen().ClearBothPages();
  }
  std::unique_ptr<Platform> platform_;
};

TEST_F(SdlWindow, TextEvents_BecomeCp437Codes) {
  // The byte pairs are UTF-8: C3 A4 is U+00E4, which code page 437 holds at 84. The last case, the
  // euro sign, has no place in that code page and must yield nothing, not a substitute character.
  const std::pair<const char*, std::string> cases[] = {
      {"a", "a"},           {"Z", "Z"},           {"1", "1"},           {" ", " "},
      {"\xC3\xA4", "\x84"}, {"\xC3\xB6", "\x94"}, {"\xC3\xBC", "\x81"}, {"\xC3\x84", "\x8E"},
      {"\xC3\x96", "\x99"}, {"\xC3\x9C", "\x9A"}, {"\xC3\x9F", "\xE1"}, {"\xE2\x82\xAC", ""},
  };
  for (const auto& [utf8, codes] : cases) {
    PushText(utf8);
    EXPECT_EQ(DrainCodes(platform_->keyboard()), codes) << utf8;
  }
}

TEST_F(SdlWindow, KeyEvents_BecomeCommandCodes) {
  // The two-code strings are built from a character list because a literal beginning with \0 would
  // be read as a C string and come out empty.
  const std::pair<SDL_Keycode, std::string> cases[] = {
      {SDLK_RETURN, "\r"},
      {SDLK_KP_ENTER, "\r"},
      {SDLK_ESCAPE, "\x1B"},
      {SDLK_BACKSPACE, "\b"},
      {SDLK_TAB, "\t"},
      {SDLK_UP, std::string{'\0', '\x48'}},
      {SDLK_DOWN, std::string{'\0', '\x50'}},
      {SDLK_LEFT, std::string{'\0', '\x4B'}},
      {SDLK_RIGHT, std::string{'\0', '\x4D'}},
      {SDLK_HOME, std::string{'\0', '\x47'}},
      {SDLK_END, std::string{'\0', '\x4F'}},
      {SDLK_PAGEUP, std::string{'\0', '\x49'}},
      {SDLK_PAGEDOWN, std::string{'\0', '\x51'}},
      {SDLK_INSERT, std::string{'\0', '\x52'}},
      {SDLK_DELETE, std::string{'\0', '\x53'}},
      {SDLK_F1, std::string{'\0', '\x3B'}},
      {SDLK_F10, std::string{'\0', '\x44'}},
      {SDLK_KP_8, std::string{'\0', '\x48'}},  // keypad without NumLock
      {SDLK_KP_0, std::string{'\0', '\x52'}},
      {SDLK_a, ""},  // characters come as text events only
      {SDLK_LSHIFT, ""},
  };
  for (const auto& [key, codes] : cases) {
    PushKey(key);
    EXPECT_EQ(DrainCodes(platform_->keyboard()), codes) << SDL_GetKeyName(key);
  }
  PushKey(SDLK_KP_8, KMOD_NUM);  // with NumLock the digit comes as a text event
  // No text event was pushed along with the key, so an empty result shows that the key event
  // itself gave neither the digit nor the arrow code 00 48.
  EXPECT_EQ(DrainCodes(platform_->keyboard()), "");
}

TEST_F(SdlWindow, FullScreenToggles_GiveNoKey) {
  // A round pushes three toggles, an odd number, so if each one switches, the second round starts
  // from the other mode and the sixth brings the window back.
  for (int round = 0; round < 2; ++round) {
    PushKey(SDLK_RETURN, KMOD_LALT);
    PushKey(SDLK_F11);
    PushKey(SDLK_KP_ENTER, KMOD_RALT);
    EXPECT_EQ(DrainCodes(platform_->keyboard()), "");
  }
}

TEST_F(SdlWindow, SmallerThan640x480_Refused) {
  SDL_Window* window = nullptr;
  // The platform does not hand out its SDL window, so it is found by id; SDL counts ids from 1,
  // and the search stops at the first hit.
  for (Uint32 id = 1; id < 1000 && window == nullptr; ++id) window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);
  // Both sides are below the minimum, so both must be raised: 300 to 640 and 200 to 480.
  SDL_SetWindowSize(window, 300, 200);
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
}

TEST_F(SdlWindow, Closed_NextLookOrDelayEnds) {
  for (int where = 0; where < 3; ++where) {
    // Each round pushes its own quit event, so the result does not depend on whether an earlier
    // one is still remembered.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    Keyboard& keyboard = platform_->keyboard();
    switch (where) {
      case 0:
        EXPECT_THROW(keyboard.ReadKey(), QuitRequested);
        break;
      case 1:
        EXPECT_THROW(keyboard.KeyPressed(), QuitRequested);
        break;
      case 2:
        // Only the exception is checked here, not how soon it comes.
        EXPECT_THROW(platform_->screen().Delay(5000), QuitRequested);
        break;
    }
  }
}

TEST_F(SdlWindow, ClosedInFlips_EndsAtNextLook) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  // This key waits behind the quit event, so the last check shows that the quit wins over a key
  // that could be read.
  PushText("k");
  Screen& screen = platform_->screen();
  EXPECT_NO_THROW(screen.FlipPages());  // a film being computed is finished first
  EXPECT_NO_THROW(screen.FlipPages());
  // QuitPending reports the request without throwing, which lets a caller notice it at a point
  // where it must not be interrupted.
  EXPECT_TRUE(platform_->keyboard().QuitPending());
  EXPECT_THROW(platform_->keyboard().KeyPressed(), QuitRequested);
}

// The one window of the test's platform.
SDL_Window* OpenWindow() {
  // The null result after the last id is for the caller to check; the tests do so with ASSERT_NE
  // before using the window.
  for (Uint32 id = 1; id < 1000; ++id)
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
  return nullptr;
}

// Coordinates are window pixels, not picture points, and may lie outside the window. The pressed
// or released state follows from the event type, so the two cannot disagree.
void PushButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = x;
  event.button.y = y;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void PushMotion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// The pointer events that wait, with the keys that wait between them left out.
std::vector<PointerEvent> DrainPointer(Keyboard& keyboard) {
  std::vector<PointerEvent> events;
  // Poll only tells what waits next and does not take it, so both branches must read something or
  // the loop would never end. The dereference of ReadPointer relies on Poll having just announced
  // a pointer event.
  for (Keyboard::Ahead ahead; (ahead = keyboard.Poll()) != Keyboard::Ahead::Nothing;) {
    if (ahead == Keyboard::Ahead::Pointer) {
      events.push_back(*keyboard.ReadPointer());
    } else {
      keyboard.ReadKey();
    }
  }
  return events;
}

TEST_F(SdlWindow, Pointer_ReachesKeyboardAsPicturePoints) {
  platform_->screen().FlipPages();  // a picture on the window
  SDL_Window* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  Keyboard& keyboard = platform_->keyboard();
  PushButton(SDL_MOUSEBUTTONDOWN, width / 2, height / 2);
  PushMotion(width / 4, height / 4);
  PushMotion(width - 1, height - 1);  // the move before it is still waiting: it replaces it
  PushButton(SDL_MOUSEBUTTONUP, width - 1, height - 1);
  PushButton(SDL_MOUSEBUTTONDOWN, width / 2, height / 2, SDL_BUTTON_RIGHT);  // left button only
  const std::vector<PointerEvent> events = DrainPointer(keyboard);
  // Five events go in and three come out: the two moves merge into one and the right button gives
  // nothing.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].action, PointerAction::Press);
  // The picture has 640 by 350 points, so the window's middle is about 320, 175; the tolerance of
  // 1 covers rounding at different window sizes.
  EXPECT_NEAR(events[0].x, 320, 1);
  EXPECT_NEAR(events[0].y, 175, 1);
  EXPECT_EQ(events[1], (PointerEvent{PointerAction::Move, 639, 349})) << width << "x" << height;
  EXPECT_EQ(events[2], (PointerEvent{PointerAction::Release, 639, 349}));
}

// A drag that leaves the window ends at the picture's edge (the window's own moves passed over);
// a press outside it is none.
TEST_F(SdlWindow, PointerLeavingThePicture_ReleasedAtItsEdge) {
  platform_->screen().FlipPages();
  SDL_Window* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  PushButton(SDL_MOUSEBUTTONDOWN, width / 2, height / 2);
  // The point lies past the right edge and above the top, so each coordinate is clamped on its
  // own: x to 639 and y to 0.
  PushButton(SDL_MOUSEBUTTONUP, width + 40, -30);
  PushButton(SDL_MOUSEBUTTONDOWN, -5, height / 2);
  std::vector<PointerEvent> events = DrainPointer(platform_->keyboard());
  std::erase_if(events, [](const PointerEvent& e) { return e.action == PointerAction::Move; });
  ASSERT_EQ(events.size(), 2u) << "the press outside is none";
  EXPECT_EQ(events[0].action, PointerAction::Press);
  EXPECT_EQ(events[1], (PointerEvent{PointerAction::Release, 639, 0}));
}

TEST_F(SdlWindow, LineInput_ReadsTypedText) {
  Screen& screen = platform_->screen();
  screen.CloseGraph();
  platform_->console().Write("Dateiname? ");
  // The whole line is queued before ReadLine starts, so the call finds its Enter waiting. The
  // backspace takes away the x, leaving t and the one-byte code 81.
  PushText("t");
  PushText("\xC3\xBC");
  PushText("x");
  PushKey(SDLK_BACKSPACE);
  PushKey(SDLK_RETURN);
  EXPECT_EQ(platform_->console().ReadLine(platform_->keyboard()), "t\x81");
}

TEST_F(SdlWindow, WindowKeys_BeforeScriptKeys) {
  Keyboard& keyboard = platform_->keyboard();
  // The script is set before the text is pushed, so reading w first shows precedence, not order of
  // arrival.
  keyboard.SetScript(KeyScript(*ParseKeyScript("s")));
  PushText("w");
  EXPECT_EQ(keyboard.ReadKey(), 'w');  // what the window delivered at the first look
  EXPECT_EQ(keyboard.ReadKey(), 's');
}

TEST_F(SdlWindow, ScriptEnd_WindowTakesOver) {
  Keyboard& keyboard = platform_->keyboard();
  keyboard.SetScript(KeyScript(*ParseKeyScript("s")));
  EXPECT_EQ(keyboard.ReadKey(), 's');
  EXPECT_FALSE(keyboard.KeyPressed());  // no QuitRequested: the window takes over
}

TEST_F(SdlWindow, KeyInLongPause_EndsItAtOnce) {
  // The main thread is blocked in Delay, so the key has to come from another one; SDL_PushEvent
  // may be called from any thread.
  std::thread typist([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    PushText("b");
  });
  const auto start = std::chrono::steady_clock::now();
  platform_->screen().Delay(30000);  // the pause after many "*"
  const auto waited = std::chrono::steady_clock::now() - start;
  typist.join();
  // The bound is wide enough for a slow machine yet far below the 30 seconds asked for.
  EXPECT_LT(waited, std::chrono::seconds(5));
  // The key that ended the pause is not used up by it and must still be readable.
  EXPECT_EQ(platform_->keyboard().ReadKey(), 'b');
}

// The window's pixels: the shown page scaled whole into the window's place for it, with the
// window's colours.
void ExpectWindowShows(const Page& page) {
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 1000 && window == nullptr; ++id) window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);
  // The surface belongs to the window and becomes invalid when the window is resized, so it is
  // fetched anew at each call and not freed.
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  ASSERT_NE(surface, nullptr);
  const SDL_PixelFormat& format = *surface->format;
  std::array<std::uint32_t, 16> colours{};
  for (int i = 0; i < 16; ++i) {
    // Palette entries are 0xRRGGBB; SDL_MapRGB turns them into the surface's own pixel layout so
    // that raw bytes can be compared.
    const std::uint32_t rgb = kEgaPalette[i];
    colours[i] = SDL_MapRGB(&format, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
  }
  PictureScaler scaler;
  const WindowRect place = PictureRect(surface->w, surface->h);
  // The expected picture comes from PictureScaler itself, so this checks which page appears, where
  // and in which colours, not the scaler's arithmetic.
  scaler.SetPlace(place, colours, {format.Rmask, format.Gmask, format.Bmask});
  // The buffer has the surface's pitch and height, so one offset finds the same pixel in both.
  // With a pitch of 4000, 4 bytes per pixel and x 100, row 2 starts at 8000 + 400 = 8400.
  std::vector<std::uint8_t> expected(static_cast<std::size_t>(surface->pitch) * surface->h);
  scaler.Scale(page, {0, 0, kScreenWidth, kScreenHeight}, expected.data(), surface->pitch,
               format.BytesPerPixel);
  // Only the picture's own bytes in a row are compared; the border and any padding up to the pitch
  // stay out.
  const int rowBytes = place.width * format.BytesPerPixel;
  int failures = 0;
  for (int y = place.y; y < place.y + place.height && failures < 5; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * surface->pitch +
                           static_cast<std::size_t>(place.x) * format.BytesPerPixel;
    if (std::memcmp(static_cast<const Uint8*>(surface->pixels) + at, expected.data() + at,
                    rowBytes) != 0) {
      ADD_FAILURE() << "window row " << y;
      ++failures;
    }
  }
}

TEST_F(SdlWindow, Flips_WindowShowsEachPage) {
  Screen& screen = platform_->screen();
  Graphics& graphics = platform_->graphics();
  const Colour colours[] = {Colour::Red, Colour::Blue, Colour::Green, Colour::Yellow};
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    graphics.SetFillStyle(colours[round % 4]);
    // The bar moves and changes colour each round, so a window still showing the page before would
    // not match.
    graphics.Bar(20 * round, 10 * round, 20 * round + 300, 10 * round + 100);
    if (round % 2) {
      screen.FlipPagesUnpaced();  // perhaps not shown: the next flip shows its page
    } else {
      screen.FlipPages();
      ExpectWindowShows(graphics.PagePixels(screen.ShownPage()));
    }
  }
}

TEST(SdlNoDisplay, Window_RefusedNamingHeadless) {
  // The values are copied into strings because the pointers from getenv need not survive unsetenv.
  std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  std::string driver = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
  unsetenv("DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  auto created = CreatePlatform(BackendKind::Window);
  // The environment is put back before the checks, so later tests in this process find their
  // display. A variable that was empty stays unset.
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  if (!driver.empty()) setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
  EXPECT_FALSE(created);
  EXPECT_NE(created.message().find("--headless"), std::string::npos) << created.message();
  EXPECT_EQ(created.message().find('\n'), std::string::npos) << created.message();
}

}  // namespace

}  // namespace filmview
