#include "platform/web/WebBackend.hpp"

#include <emscripten.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>  // std::exchange
#include <vector>

#include "platform/Colour.hpp"
#include "platform/Keyboard.hpp"
#include "platform/PageKeys.hpp"  // how the page sends keys and pointer events
#include "platform/Platform.hpp"
#include "platform/headless/HeadlessBackend.hpp"

namespace filmview {

namespace {

// The page script's side of the back end (web/filmview-page.js).
EM_JS(void, PageShowPicture, (const std::uint8_t* rgba),
      { Module.filmviewPage.showPicture(HEAPU8.subarray(rgba, rgba + 640 * 350 * 4)); });
// Copies the keys typed and the pointer events since the last call into buffer, as PageKeys.hpp
// writes them.
EM_JS(int, PageTakeKeys, (std::uint8_t * buffer, int capacity),
      { return Module.filmviewPage.takeKeys(HEAPU8.subarray(buffer, buffer + capacity)); });
// Gives the browser its turn until a key arrives or timeoutMs have passed.
EM_ASYNC_JS(void, PageWaitForKeys, (int timeoutMs),
            { await Module.filmviewPage.waitForKeys(timeoutMs); });
EM_JS(void, PageSetTitle, (const char* utf8),
      { Module.filmviewPage.setTitle(UTF8ToString(utf8)); });
EM_JS(void, PageSetBorder, (std::uint32_t rgb), { Module.filmviewPage.setBorder(rgb); });
EM_JS(void, PageToggleFullScreen, (), { Module.filmviewPage.toggleFullScreen(); });
EM_JS(void, PageSetLineInput, (bool active), { Module.filmviewPage.setLineInput(active); });
EM_JS(void, PageSetShownFilm, (const char* diskName),
      { Module.filmviewPage.setShownFilm(UTF8ToString(diskName)); });
EM_JS(void, PageSetAtPlayerScreen, (bool shown), { Module.filmviewPage.setAtPlayerScreen(shown); });
EM_JS(void, PageShowKeyMode, (const char* mode),
      { Module.filmviewPage.showKeyMode(UTF8ToString(mode)); });
EM_JS(void, PageSetShownState,
      (const char* title, const char* view, const char* mode, int frame, int frames, int delay,
       const char* film, bool settled),
      {
        Module.filmviewPage.setShownState({
          title : UTF8ToString(title),
          view : UTF8ToString(view),
          mode : UTF8ToString(mode),
          frame,
          frames,
          delay,
          film : UTF8ToString(film),
          settled
        });
      });

// The catalog, entry by entry, then its page.
EM_JS(void, PageCatalogEntry, (const char* fileName, const char* description),
      { Module.filmviewPage.catalogEntry(UTF8ToString(fileName), UTF8ToString(description)); });
EM_JS(void, PageSetCatalog, (int firstShown, int rowsPerPage),
      { Module.filmviewPage.setCatalog(firstShown, rowsPerPage); });

// The picture on the page's canvas, for the page's PNG download; null while no run shows one.
// A page has one canvas and one run at a time, so one back end shows it.
const Page* shownPicture = nullptr;

// Presents that wait for no retrace still give the browser its turn this often, so that a long
// computation with a preview shows its progress.
constexpr double kLongestWithoutPaintMs = 50;
constexpr double kRefreshMs = 16;  // as the window: at least one 60 Hz refresh a flip

class WebBackend final : public Backend {
 public:
  WebBackend() = default;
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;
  ~WebBackend() override {
    if (shownPicture == &shown_) shownPicture = nullptr;
  }

  WhenScriptEnds AtScriptEnd() const override { return WhenScriptEnds::WaitForKeyboard; }
  bool ShowsPictures() const override { return true; }

  // The canvas shows a picture only when the browser has its turn, so a present that gives it
  // none just keeps the picture for the next turn.
  void Present(const Page& picture, PresentTiming timing) override {
    latest_ = picture;
    pending_ = true;
    const double now = emscripten_get_now();
    // A flip waits for the rest of the refresh; one that is due at once shows at the next turn
    // (the pause after it, or the browser's turn that is due anyway), since even a zero sleep
    // costs the browser's timer its 4 ms.
    if (timing == PresentTiming::Retrace && now - lastRetraceMs_ < kRefreshMs) {
      Sleep(kRefreshMs - (now - lastRetraceMs_));
    } else if (now - lastTurnMs_ >= kLongestWithoutPaintMs) {
      Sleep(0);
    }
    if (timing == PresentTiming::Retrace) lastRetraceMs_ = emscripten_get_now();
  }

  bool RefreshDue() const override { return emscripten_get_now() - lastRetraceMs_ >= kRefreshMs; }

  void Delay(int ms, Keyboard& keyboard) override {
    const double end = emscripten_get_now() + (ms > 0 ? ms : 0);
    ShowPending();
    for (;;) {
      PumpEvents(keyboard);
      keyboard.ThrowIfQuit();
      if (keyboard.Waiting() > 0) return;  // a key ends the pause, however long it was
      const double left = end - emscripten_get_now();
      if (left <= 0) return;
      PageWaitForKeys(static_cast<int>(left + 0.5));
      lastTurnMs_ = emscripten_get_now();
    }
  }

  void PumpEvents(Keyboard& keyboard) override {
    for (;;) {
      const int count = PageTakeKeys(keys_.data(), static_cast<int>(keys_.size()));
      if (count <= 0) return;
      Pass(std::string_view(reinterpret_cast<const char*>(keys_.data()), count), keyboard);
      if (count < static_cast<int>(keys_.size())) return;
    }
  }

  void WaitForEvents(Keyboard& keyboard, int timeoutMs) override {
    ShowPending();
    PageWaitForKeys(timeoutMs);
    lastTurnMs_ = emscripten_get_now();
    PumpEvents(keyboard);
  }

  void SetTitle(const std::string& utf8) override { PageSetTitle(utf8.c_str()); }
  void SetBorderColour(Colour colour) override {
    borderColour_ = colour;
    PageSetBorder(kEgaPalette[PaletteIndex(colour)]);
  }
  Colour BorderColour() const override { return borderColour_; }
  void ToggleFullScreen() override { PageToggleFullScreen(); }
  void SetLineInput(bool active) override { PageSetLineInput(active); }
  void SetShownFilm(const std::string& diskName) override { PageSetShownFilm(diskName.c_str()); }
  void SetAtPlayerScreen(bool shown) override { PageSetAtPlayerScreen(shown); }
  void ShowKeyMode(std::string_view mode) override { PageShowKeyMode(std::string(mode).c_str()); }
  void SetShownCatalog(const ShownCatalog& catalog) override {
    for (const ShownCatalog::Entry& entry : catalog.entries)
      PageCatalogEntry(entry.fileName.c_str(), entry.description.c_str());
    PageSetCatalog(catalog.firstShown, catalog.rowsPerPage);
  }
  void SetShownState(const ShownState& shown) override {
    PageSetShownState(shown.title.c_str(), shown.view.c_str(), shown.mode.c_str(), shown.frame,
                      shown.frames, shown.frameDelay, shown.film.c_str(), shown.settled);
  }

 private:
  void Sleep(double ms) {
    ShowPending();
    emscripten_sleep(static_cast<unsigned>(ms));
    lastTurnMs_ = emscripten_get_now();
  }

  void ShowPending() {
    if (!pending_) return;
    for (std::size_t i = 0; i < latest_.size(); ++i) {
      const std::uint32_t rgb = kEgaPalette[latest_[i] & 15];
      rgba_[4 * i] = static_cast<std::uint8_t>(rgb >> 16);
      rgba_[4 * i + 1] = static_cast<std::uint8_t>(rgb >> 8);
      rgba_[4 * i + 2] = static_cast<std::uint8_t>(rgb);
      rgba_[4 * i + 3] = 0xFF;
    }
    PageShowPicture(rgba_.data());
    pending_ = false;
    shown_ = latest_;
    shownPicture = &shown_;
  }

  // Each key the page typed goes to the keyboard as one key of its codes (text as CP437, each
  // marked command key as its codes), each marked pointer event as itself.
  static void Pass(std::string_view keys, Keyboard& keyboard) {
    std::string codes;
    std::size_t at = 0;
    while (at < keys.size()) {
      const std::size_t mark = keys.find_first_of(kMarks, at);
      const std::size_t end = mark == std::string_view::npos ? keys.size() : mark;
      codes += TypedTextCodes(keys.substr(at, end - at));
      if (mark == std::string_view::npos) break;
      const auto kind = static_cast<std::uint8_t>(keys[mark]);
      if (kind == kEntryMark) {
        keyboard.PushKeyCodes(std::exchange(codes, {}));
        at = mark + 1;
      } else if (kind == kChoiceMark) {
        keyboard.PushKeyCodes(std::exchange(codes, {}));
        if (mark + 1 < keys.size()) keyboard.PushChoice(static_cast<std::uint8_t>(keys[mark + 1]));
        at = mark + 2;
      } else if (kind == kCommandMark) {
        at = mark + 2;
        const auto command =
            mark + 1 < keys.size() ? static_cast<std::uint8_t>(keys[mark + 1]) : 0xFF;
        if (command <= static_cast<std::uint8_t>(CommandKey::F10))
          codes += CommandKeyCodes(static_cast<CommandKey>(command));
      } else {
        at = PassPointer(keys, mark, keyboard);
      }
    }
    keyboard.PushKeyCodes(codes);
  }

  static std::size_t PassPointer(std::string_view keys, std::size_t mark, Keyboard& keyboard) {
    if (mark + kPointerBytes > keys.size()) return keys.size();
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(keys[mark + i]); };
    const int action = byte(1);
    const int x = byte(2) | byte(3) << 8;
    const int y = byte(4) | byte(5) << 8;
    if (action <= static_cast<int>(PointerAction::Release) && x < kScreenWidth && y < kScreenHeight)
      keyboard.PushPointer({static_cast<PointerAction>(action), x, y});
    return mark + kPointerBytes;
  }

  static constexpr char kMarks[] = {static_cast<char>(kCommandMark),
                                    static_cast<char>(kPointerMark), static_cast<char>(kEntryMark),
                                    static_cast<char>(kChoiceMark), 0};

  Page latest_{};         // the picture last presented
  bool pending_ = false;  // latest_ is not on the canvas yet
  Page shown_{};          // the picture on the canvas
  std::vector<std::uint8_t> rgba_ = std::vector<std::uint8_t>(kScreenWidth * kScreenHeight * 4);
  std::array<std::uint8_t, kPageKeyBytes> keys_{};  // keys taken from the page at one pump
  Colour borderColour_ = Colour::Black;             // colour around the picture
  double lastRetraceMs_ = 0;                        // when the last page flip was shown
  double lastTurnMs_ = 0;                           // when the browser last had its turn
};

}  // namespace

const Page* WebShownPicture() {
  return shownPicture;
}

std::unique_ptr<Backend> CreateWebBackend() {
  return std::make_unique<WebBackend>();
}

Result<std::unique_ptr<Platform>> CreatePlatform(BackendKind kind) {
  if (kind == BackendKind::Headless)
    return std::make_unique<Platform>(std::make_unique<HeadlessBackend>());
  return std::make_unique<Platform>(CreateWebBackend());
}

}  // namespace filmview
