/*
 * Keeps keys, pointer events and choices in one queue in order of arrival and answers the program
 * from its front. Poll, KeyPressed and ReadKey go through Look, which takes in the backend's
 * events, runs the presenter and, when nothing waits, lets the key script type. PeekPointer,
 * ReadPointer and ReadChoice do not look, so a Poll has to come first. Asking for a key discards
 * whatever stands ahead of it. A quit leaves Look as an exception.
 */
#include "platform/Keyboard.hpp"

#include <algorithm>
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
  // The function keys rely on CommandKey and the scan codes both running on from F1 without gaps:
  // F3 gives kScanF1 + 2.
  int function = static_cast<int>(key) - static_cast<int>(CommandKey::F1);
  return extended(static_cast<std::uint8_t>(keys::kScanF1 + function));
}

Keyboard::Keyboard(Backend* backend, WhenScriptEnds whenScriptEnds)
    : backend_(backend), whenScriptEnds_(whenScriptEnds) {}

void Keyboard::SetScript(KeyScript script) {
  script_ = std::move(script);
}

std::string TypedTextCodes(std::string_view utf8) {
  std::string codes;
  std::size_t at = 0;
  while (at < utf8.size()) {
    std::optional<char32_t> c = NextCharacter(utf8, at);
    // Malformed bytes are skipped, as are characters without a CP437 code; NextCharacter must move
    // at even when it fails, or the loop would not end.
    if (!c) continue;
    if (std::optional<std::uint8_t> code = CharacterToCp437(*c)) codes += static_cast<char>(*code);
  }
  return codes;
}

void Keyboard::PushText(std::string_view utf8) {
  PushKeyCodes(TypedTextCodes(utf8));
}

void Keyboard::PushKeyCodes(std::string codes) {
  if (codes.empty()) return;
  // Esc gets in even when the queue is full, so a backlog of keys cannot shut it out. Any other
  // key is dropped whole, both codes of an extended one together.
  const bool esc = codes == std::string(1, static_cast<char>(keys::kEsc));
  const auto waitingKeys = static_cast<std::size_t>(std::count_if(
      queue_.begin(), queue_.end(), [](const Entry& entry) { return entry.IsKey(); }));
  if (waitingKeys >= kMostWaitingKeys && !esc) return;
  queue_.push_back({std::move(codes), {}});
}

void Keyboard::PushPointer(PointerEvent event) {
  // Only the newest move is kept: Move A, Press, Move B leaves Press, Move B. The press loses
  // nothing, since it carries its own point.
  if (event.action == PointerAction::Move) {
    std::erase_if(queue_, [](const Entry& entry) {
      return entry.IsPointer() && entry.pointer.action == PointerAction::Move;
    });
  }
  queue_.push_back({{}, event});
}

void Keyboard::PushChoice(int entry) {
  if (entry < 0) return;
  // Counts keys and earlier choices alike, whereas PushKeyCodes counts keys alone.
  const auto waitingKeys = static_cast<std::size_t>(std::count_if(
      queue_.begin(), queue_.end(), [](const Entry& waiting) { return !waiting.IsPointer(); }));
  if (waitingKeys >= kMostWaitingKeys) return;
  queue_.push_back({{}, {}, entry});
}

void Keyboard::PushClick(int x, int y) {
  PushPointer({PointerAction::Press, x, y});
  PushPointer({PointerAction::Release, x, y});
}

// Counts codes, not entries: an untouched extended key adds 2, a press, release or choice 1, and a
// move nothing.
std::size_t Keyboard::Waiting() const {
  std::size_t waiting = 0;
  for (const Entry& entry : queue_) {
    if (entry.IsKey()) {
      waiting += entry.codes.size();
    } else if (!entry.IsPointer() || entry.pointer.action != PointerAction::Move) {
      ++waiting;
    }
  }
  return waiting;
}

void Keyboard::ThrowIfQuit() const {
  if (quitRequested_) throw QuitRequested();
}

bool Keyboard::Look() {
  // Events come first, so that a real key holds the script back and a quit ends the look before
  // the presenter runs.
  if (backend_) backend_->PumpEvents(*this);
  ThrowIfQuit();
  if (presenter_) presenter_();
  // The typist types only when the previous look found nothing, so that the program has
  // seen each key on its own before the next one waits.
  if (queue_.empty() && lastLookFoundNothing_) {
    if (script_ && !script_->Exhausted()) {
      ScriptLook look = script_->Type();
      for (const std::string& file : look.shots) {
        if (!snapshotWriter_ || !snapshotWriter_(file)) failedSnapshots_.push_back(file);
      }
      // Returns before the test for the script's end, so a script ending in a pause quits at the
      // next look, not during the pause.
      if (look.idled) return false;
      // A script's keys are not bounded: they arrive one at a time anyway.
      if (!look.codes.empty()) queue_.push_back({look.codes, {}});
      for (const PointerEvent& event : look.pointer) PushPointer(event);
    }
    bool scriptDone = !script_ || script_->Exhausted();
    // The queue is tested again because the script's last key may just have been put there and
    // must still be read.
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

void Keyboard::DropPointerAhead() {
  // With a key in front nothing is dropped and lastLookFoundNothing_ stays as Look left it.
  if (queue_.empty() || queue_.front().IsKey()) return;
  while (!queue_.empty() && !queue_.front().IsKey()) queue_.pop_front();
  // The look found nothing it was asked for, so a scripted key may come at the next.
  lastLookFoundNothing_ = queue_.empty();
}

std::optional<PointerEvent> Keyboard::PeekPointer() const {
  if (queue_.empty() || !queue_.front().IsPointer()) return std::nullopt;
  return queue_.front().pointer;
}

std::optional<int> Keyboard::ReadChoice() {
  if (queue_.empty() || queue_.front().IsKey() || queue_.front().IsPointer()) return std::nullopt;
  const int entry = queue_.front().choice;
  queue_.pop_front();
  return entry;
}

std::optional<PointerEvent> Keyboard::ReadPointer() {
  std::optional<PointerEvent> event = PeekPointer();
  if (event) queue_.pop_front();
  return event;
}

Keyboard::Ahead Keyboard::Poll() {
  bool found = Look();
  if (!found && backend_) {
    // A program polling in a tight loop gets a millisecond's rest per empty poll (where there
    // is a window to wait for); polls spaced by drawing (one per frame) are not slowed down.
    std::uint64_t now = NowMs();
    // An empty poll at 101 ms after one at 100 ms rests; one at 116 ms does not. What arrives
    // during the rest is reported by the next poll.
    if (now - lastEmptyPollTicks_ < 2) backend_->WaitForEvents(*this, 1);
    lastEmptyPollTicks_ = now;
  }
  if (!found) return Ahead::Nothing;
  if (queue_.front().IsKey()) return Ahead::Key;
  return queue_.front().IsPointer() ? Ahead::Pointer : Ahead::Choice;
}

bool Keyboard::KeyPressed() {
  if (Poll() == Ahead::Nothing) return false;
  // Pointer events alone do not count as a key: they are dropped and the answer is false.
  DropPointerAhead();
  return !queue_.empty();
}

std::uint8_t Keyboard::ReadKey() {
  for (;;) {
    if (Look()) {
      DropPointerAhead();
      if (!queue_.empty()) break;
    }
    if (backend_) backend_->WaitForEvents(*this, 10);
  }
  std::string& codes = queue_.front().codes;
  const auto code = static_cast<std::uint8_t>(codes.front());
  // An extended key takes two calls: the first returns kExtended and leaves the scan code in front
  // for the second.
  codes.erase(0, 1);
  if (codes.empty()) queue_.pop_front();
  return code;
}

}  // namespace filmview
