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

// Signal dispositions belong to the process, so the saves that hold a signal back do too.
// Never destroyed: a signal during the program's exit still finds it.
struct Saves {
  std::mutex mutex;
  std::condition_variable none;
  int running = 0;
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

void* WaitForTermination(void* watched) {
  int signal = 0;
  while (sigwait(static_cast<sigset_t*>(watched), &signal) != 0) {
  }
  Saves& saves = TheSaves();
  std::unique_lock lock(saves.mutex);
  saves.none.wait(lock, [&saves] { return saves.running == 0; });
  EndBySignal(signal);  // with the lock held, so that no save begins
}

bool StartWatcher(sigset_t& watched) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  pthread_attr_setstacksize(&attributes, kWatcherStack);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_t watcher;
  const bool started = pthread_create(&watcher, &attributes, WaitForTermination, &watched) == 0;
  pthread_attr_destroy(&attributes);
  return started;
}

}  // namespace

void WatchTerminationSignals() {
  static sigset_t watched;  // read by the watcher for the whole run
  sigemptyset(&watched);
  ForEachEndingSignal([](int signal) {
    if (signal == SIGTERM || signal == SIGINT) SetDisposition(signal, SIG_DFL);
    if (!Ignored(signal)) sigaddset(&watched, signal);
  });
  pthread_sigmask(SIG_BLOCK, &watched, nullptr);
  if (!StartWatcher(watched)) pthread_sigmask(SIG_UNBLOCK, &watched, nullptr);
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
  const std::lock_guard lock(saves.mutex);
  if (--saves.running == 0) saves.none.notify_all();
}

}  // namespace filmview
