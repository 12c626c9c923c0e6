// The signals that ask a program to end (SIGTERM, SIGINT, SIGHUP, SIGQUIT) end it at once,
// except while a file is being saved: then the save finishes first, so that neither a
// half-written file nor a stray temporary one is left. One thread of the program waits for
// them; every other thread keeps them blocked.
#pragma once

namespace filmview {

/// Hands the termination signals to a thread of their own, which ends the process by the
/// signal that came (as its default action does), but never while a SaveInProgress lives.
/// SIGTERM and SIGINT always end the program; SIGHUP and SIGQUIT stay ignored when the
/// program was started with them ignored (nohup). Called once, first thing in main, before
/// any other thread starts, as the threads started later inherit the blocked signals. Where
/// no thread can be started, the signals keep their default action.
void WatchTerminationSignals();

/// Blocks the termination signals in the calling thread: for a thread that was started
/// from one that does not block them, so that such a signal never ends the process mid-save
/// through it.
void BlockTerminationSignals();

/// While an object of this class lives, a termination signal that arrives waits; it ends the
/// process once the last such object is gone. Held over each whole save.
class SaveInProgress {
 public:
  SaveInProgress();
  ~SaveInProgress();
  SaveInProgress(const SaveInProgress&) = delete;
  SaveInProgress& operator=(const SaveInProgress&) = delete;
};

}  // namespace filmview
