// The signals that end a program by their default action and can be blocked (SIGTERM,
// SIGINT, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF,
// SIGPOLL, SIGPWR, SIGSTKFLT, SIGXFSZ and the real-time ones) end it at once, except while a file
// is being saved: then the save finishes first, so that neither a half-written file nor a stray
// temporary one is left. One thread of the program waits for them; every other thread keeps
// them blocked. A write to a pipe whose reader is gone therefore fails with EPIPE and does not
// end the program: that SIGPIPE is the writing thread's own, and stays blocked there.
#pragma once

namespace filmview {

/// Hands the termination signals to a thread of their own, which ends the process by the
/// signal that came (as its default action does), but never while a SaveInProgress lives.
/// SIGTERM and SIGINT always end the program; every other one stays ignored when the program
/// was started with it ignored (SIGHUP under nohup, SIGPIPE from some shells). Called once, first
/// thing in main, before any other thread starts, as the threads started later inherit the blocked
/// signals. Where no thread can be started, the signals keep their default action.
void WatchTerminationSignals();

/// Blocks the termination signals in the calling thread: for a thread that was started
/// from one that does not block them, so that such a signal never ends the process mid-save
/// through it.
void BlockTerminationSignals();

/// While an object of this class lives, a termination signal that arrives waits; it ends the
/// process as the last such object is destroyed, before that destructor returns, so that a
/// program that ends right after its save still ends by the signal. Held over each whole save.
class SaveInProgress {
 public:
  SaveInProgress();
  ~SaveInProgress();
  SaveInProgress(const SaveInProgress&) = delete;
  SaveInProgress& operator=(const SaveInProgress&) = delete;
};

}  // namespace filmview
