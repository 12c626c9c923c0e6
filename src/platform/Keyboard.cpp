/*
 * Gathers key codes from the back end, the key script and clicks in one queue, and hands them out
 * a byte at a time. KeyPressed and ReadKey both go through Look, which pumps events, checks for a
 * quit, presents and then lets the script type. The script's turn depends on
 * lastLookFoundNothing_, which Look carries from one call to the next.
 */
#include "platform/Keyboard.hpp"

#include <chrono>  // pacing of empty polls

#include "platform/Backend.hpp"
#include "text/CodePage.hpp"  // CharacterToCp437: typed text becomes CP437 codes
#include "text/Utf8.hpp"      // NextCharacter

namespace filmview {

namespace {

std::uint64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::string CommandKeyCodes(CommandKey key) {
  const auto plain = [](std::uint8_t code) { return std::string(1, static_cast<char>(code)); };
  const auto extended = [](std::uint8_t scan) {
    // Built from a list of characters because the first code is 0, which would end a C string.
    return std::string{static_cast<char>(keys::kExtended), static_cast<char>(scan)};
  };
  switch (key) {
    case CommandKey::Enter:
      return plain(keys::kEnter);
    case CommandKey::Esc:
      return plain(keys::kEsc);
    case CommandKey::Backspace:
      return plain(keys::kBackspace);
    case CommandKey::Tab:
      return plain(keys::kTab);
    case CommandKey::Up:
      return extended(keys::kScanUp);
    case CommandKey::Down:
      return extended(keys::kScanDown);
    case CommandKey::Left:
      return extended(keys::kScanLeft);
    case CommandKey::Right:
      return extended(keys::kScanRight);
    case CommandKey::Home:
      return extended(keys::kScanHome);
    case CommandKey::End:
      return extended(keys::kScanEnd);
    case CommandKey::PgUp:
      return extended(keys::kScanPgUp);
    case CommandKey::PgDn:
      return extended(keys::kScanPgDn);
    case CommandKey::Ins:
      return extended(keys::kScanIns);
    case CommandKey::Del:
      return extended(keys::kScanDel);
    default:
      break;
  }
  // Counts on F1 to F10 standing in sequence in CommandKey, as their scan codes do: F10 is 9 past
  // F1, so 0x3B + 9 = 0x44.
  int function = static_cast<int>(key) - static_cast<int>(CommandKey::F1);
  return extended(static_cast<std::uint8_t>(keys::kScanF1 + function));
}

Keyboard::Keyboard(Backend* backend, WhenScriptEnds whenScriptEnds)
    : backend_(backend), whenScriptEnds_(whenScriptEnds) {}

void Keyboard::SetScript(KeyScript script) {
  script_ = std::move(script);
}

void Keyboard::PushText(std::string_view utf8) {
  std::size_t at = 0;
  while (at < utf8.size()) {
    std::optional<char32_t> c = NextCharacter(utf8, at);
    // Malformed input is skipped, which relies on NextCharacter having moved at forward; otherwise
    // the loop would not end.
    if (!c) continue;
    if (std::optional<std::uint8_t> code = CharacterToCp437(*c)) queue_.push_back(*code);
  }
}

void Keyboard::PushCommandKey(CommandKey key) {
  // The cast keeps codes from 0x80 up positive where char is signed.
  for (char code : CommandKeyCodes(key)) queue_.push_back(static_cast<std::uint8_t>(code));
}

void Keyboard::PushClick(int x, int y) {
  if (!clickKeys_) return;
  for (char code : clickKeys_(x, y)) queue_.push_back(static_cast<std::uint8_t>(code));
}

void Keyboard::ThrowIfQuit() const {
  if (quitRequested_) throw QuitRequested();
}

bool Keyboard::Look() {
  // Events come first, so that a window closed just now ends this very look, and a key just
  // pressed goes ahead of the script's next one.
  if (backend_) backend_->PumpEvents(*this);
  ThrowIfQuit();
  if (presenter_) presenter_();
  // The typist types only when the previous look found nothing, so that the program has
  // seen each key on its own before the next one waits.
  if (queue_.empty() && lastLookFoundNothing_) {
    if (script_ && !script_->Exhausted()) {
      ScriptLook look = script_->Type();
      for (const std::string& file : look.shots) {
        // Without a writer the snapshot counts as failed. The run goes on either way.
        if (!snapshotWriter_ || !snapshotWriter_(file)) failedSnapshots_.push_back(file);
      }
      // Leaves lastLookFoundNothing_ true, so the step after the pause can be typed at the very
      // next look. It also puts off the quit check when the pause was the last step.
      if (look.idled) return false;
      for (char code : look.codes) queue_.push_back(static_cast<std::uint8_t>(code));
      if (look.click) PushClick(look.click->x, look.click->y);
    }
    bool scriptDone = !script_ || script_->Exhausted();
    // A final click that types nothing, or a final snapshot, ends a headless run in this same
    // look.
    if (queue_.empty() && scriptDone && whenScriptEnds_ == WhenScriptEnds::Quit) {
      throw QuitRequested();
    }
  }
  lastLookFoundNothing_ = queue_.empty();
  return !queue_.empty();
}

void Keyboard::SetLineInput(bool active) {
  if (backend_) backend_->SetLineInput(active);
}

bool Keyboard::KeyPressed() {
  bool found = Look();
  if (!found && backend_) {
    // A program polling in a tight loop gets a millisecond's rest per empty poll (where there
    // is a window to wait for); polls spaced by drawing (one per frame) are not slowed down.
    std::uint64_t now = NowMs();
    // Example: empty polls at 100 and 101 ms are 1 ms apart, so the second one rests; polls 16 ms
    // apart do not.
    if (now - lastEmptyPollTicks_ < 2) backend_->WaitForEvents(*this, 1);
    lastEmptyPollTicks_ = now;
  }
  return found;
}

// Takes one code per call. The scan code of an extended key stays queued for the next call, and
// the script cannot type in between because the queue is not empty.
std::uint8_t Keyboard::ReadKey() {
  while (!Look()) {
    if (backend_) backend_->WaitForEvents(*this, 10);
  }
  std::uint8_t code = queue_.front();
  queue_.pop_front();
  return code;
}

}  // namespace filmview
