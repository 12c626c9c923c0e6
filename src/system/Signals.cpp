#include "system/Signals.hpp"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>  // _exit

#include <condition_variable>
#include <mutex>

namespace filmview {

namespace {

// The watcher needs little stack, and a process under a tight address-space limit must not
// spend megabytes of it on a thread that only waits.
constexpr std::size_t kWatcherStack = 64 * 1024;

// Calls each with every signal whose default action ends the process and that can be
// blocked. Not the faults a thread causes itself (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP,
// SIGSYS, SIGABRT): blocked, they would end it all the same or leave it stuck in the fault.
template <typename Each>
void ForEachEndingSignal(Each each) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2,
                           SIGPOLL, SIGPROF, SIGVTALRM, SIGXCPU, SIGXFSZ}) {
    each(signal);
  }
#ifdef SIGSTKFLT
  each(SIGSTKFLT);
#endif
#ifdef SIGPWR
  each(SIGPWR);
#endif
#ifdef SIGRTMIN
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) each(signal);
#endif
}

sigset_t TerminationSignals() {
  sigset_t set;
  sigemptyset(&set);
  ForEachEndingSignal([&set](int signal) { sigaddset(&set, signal); });
  return set;
}

void SetDisposition(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

bool Ignored(int signal) {
  struct sigaction action {};
  return sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
}

// Sent by the end of the last save to the watcher alone, which answers it: a termination signal
// the watcher has just taken but not yet handled is then handled before that save's end returns.
// Its default action is to be ignored, and nothing else uses it.
constexpr int kAskWatcher = SIGURG;

// Signal dispositions belong to the process, so the saves that hold a signal back do too.
// Never destroyed: a signal during the program's exit still finds it.
struct Saves {
  std::mutex mutex;
  std::condition_variable changed;  // the count of saves or the watcher's answers
  int running = 0;
  sigset_t watched{};     // the termination signals the watcher takes, once it runs
  bool watching = false;  // whether a watcher runs at all
  pthread_t watcher{};    // the thread that takes them
  unsigned asked = 0;     // questions of the saves' ends to the watcher
  unsigned answered = 0;  // the last of them the watcher has answered
};

Saves& TheSaves() {
  static Saves& saves = *new Saves;
  return saves;
}

[[noreturn]] void EndBySignal(int signal) {
  SetDisposition(signal, SIG_DFL);  // also over a handler a library installed meanwhile
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  _exit(128 + signal);  // not reached: the default action of each of the signals ends the process
}

// Waits for a termination signal, or for a save's end to ask whether one was just taken.
int TakeSignal() {
  Saves& saves = TheSaves();
  sigset_t wanted = saves.watched;
  sigaddset(&wanted, kAskWatcher);
  int signal = 0;
  while (sigwait(&wanted, &signal) != 0) {
  }
  return signal;
}

// A termination signal already pending for the process, or 0.
int PendingSignal(const sigset_t& watched) {
  const timespec now{0, 0};
  const int signal = sigtimedwait(&watched, nullptr, &now);
  return signal > 0 ? signal : 0;
}

void* WaitForTermination(void*) {
  Saves& saves = TheSaves();
  for (;;) {
    int signal = TakeSignal();
    std::unique_lock lock(saves.mutex);
    if (signal == kAskWatcher) signal = PendingSignal(saves.watched);
    if (signal == 0) {
      saves.answered = saves.asked;
      saves.changed.notify_all();
      continue;
    }
    saves.changed.wait(lock, [&saves] { return saves.running == 0; });
    EndBySignal(signal);  // with the lock held, so that no save begins
  }
}

// At the end of the last save, with the lock held: asks the watcher and waits for its answer,
// so that a termination signal that came during the save, taken by the watcher or still
// pending, ends the process before the save's end returns.
void AskWatcher(Saves& saves, std::unique_lock<std::mutex>& lock) {
#ifdef __EMSCRIPTEN__
  // The page runs on one thread: no watcher was started, so there is nobody to ask.
  static_cast<void>(saves);
  static_cast<void>(lock);
  return;
#else
  const unsigned question = ++saves.asked;
  if (pthread_kill(saves.watcher, kAskWatcher) != 0) return;
  saves.changed.wait(
      lock, [&saves, question] { return static_cast<int>(saves.answered - question) >= 0; });
#endif
}

bool StartWatcher(pthread_t& watcher) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  pthread_attr_setstacksize(&attributes, kWatcherStack);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  const bool started = pthread_create(&watcher, &attributes, WaitForTermination, nullptr) == 0;
  pthread_attr_destroy(&attributes);
  return started;
}

}  // namespace

void WatchTerminationSignals() {
  Saves& saves = TheSaves();
  sigset_t& watched = saves.watched;
  sigemptyset(&watched);
  ForEachEndingSignal([&watched](int signal) {
    if (signal == SIGTERM || signal == SIGINT) SetDisposition(signal, SIG_DFL);
    if (!Ignored(signal)) sigaddset(&watched, signal);
  });
  sigset_t blocked = watched;
  sigaddset(&blocked, kAskWatcher);
  pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
  saves.watching = StartWatcher(saves.watcher);
  if (!saves.watching) pthread_sigmask(SIG_UNBLOCK, &blocked, nullptr);
}

void BlockTerminationSignals() {
  const sigset_t set = TerminationSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

SaveInProgress::SaveInProgress() {
  Saves& saves = TheSaves();
  const std::lock_guard lock(saves.mutex);
  ++saves.running;
}

SaveInProgress::~SaveInProgress() {
  Saves& saves = TheSaves();
  std::unique_lock lock(saves.mutex);
  if (--saves.running != 0) return;
  saves.changed.notify_all();
  if (saves.watching) AskWatcher(saves, lock);
}

}  // namespace filmview
