// The signals that end a program, in forked children that watch them as the programs do: they
// end it at once, but a save under way is finished first and leaves no temporary file; an
// ignored SIGHUP (nohup) stays ignored, an ignored SIGINT does not, and a write to a pipe
// nobody reads fails without ending the program.
#include "system/Signals.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>        // strsignal
#include <sys/resource.h>  // RLIMIT_CORE: SIGQUIT leaves no core file
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <string>
#include <vector>

#include "ScratchDirectory.hpp"  // ScratchDirectory, WriteBytes, ReadBytes, DirectoryNames
#include "system/SafeWrite.hpp"

namespace filmview {

namespace {

// Those that ask a program to end, and the others whose default action ends it: timers
// (SIGXCPU is what `ulimit -t` sends), SIGPIPE sent by kill, a user's own, real-time ones.
const int kTerminationSignals[] = {SIGTERM, SIGINT,    SIGHUP,   SIGQUIT, SIGUSR1, SIGUSR2,
                                   SIGALRM, SIGVTALRM, SIGPROF,  SIGXCPU, SIGPIPE, SIGPOLL,
                                   SIGPWR,  SIGXFSZ,   SIGRTMIN, SIGRTMAX};

// Exit codes of a child that was not ended by a signal.
constexpr int kSurvived = 0;
constexpr int kNoWatcher = 3;
constexpr int kWriteDidNotFail = 4;

// In a forked child with the dispositions a program starts with (ignored: the signals it was
// started with ignored): watches the termination signals and runs work, then waits for a signal
// to end it (work that expects none ends the child itself); returns how the child ended, the
// signal's number when one ended it, or 1000 + its exit code. A child still alive after a
// minute ends by SIGALRM.
template <typename Work>
int EndOfChild(const std::vector<int>& ignored, Work work) {
  const pid_t child = fork();
  if (child == 0) {
    for (const int s : kTerminationSignals) signal(s, SIG_DFL);
    for (const int s : ignored) signal(s, SIG_IGN);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    alarm(60);
    WatchTerminationSignals();
    work();
    for (;;) pause();  // the termination signals are the watcher's: only it ends the wait
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
  }
  if (WIFSIGNALED(status)) return WTERMSIG(status);
  return 1000 + WEXITSTATUS(status);
}

// Sends signal to the whole process, as kill(1) and the terminal do, and gives it the time to
// arrive (where it must not end the process, the time to do so wrongly).
void SendToProcess(int signal) {
  kill(getpid(), signal);
  usleep(100 * 1000);
}

TEST(Signals, OutsideSave_EndsAtOnce) {
  for (const int s : kTerminationSignals) {
    SCOPED_TRACE(strsignal(s));
    EXPECT_EQ(EndOfChild({}, [s] { SendToProcess(s); }), s);
  }
}

TEST(Signals, StartedIgnored_OnlyHupQuitStay) {
  const struct {
    int signal;
    int end;
  } cases[] = {{SIGTERM, SIGTERM}, {SIGINT, SIGINT}, {SIGHUP, 1000},  {SIGQUIT, 1000},
               {SIGPIPE, 1000},    {SIGUSR1, 1000},  {SIGRTMIN, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(strsignal(c.signal));
    EXPECT_EQ(EndOfChild({c.signal},
                         [&c] {
                           SendToProcess(c.signal);
                           if (c.end == 1000) _exit(kSurvived);  // it stayed ignored
                         }),
              c.end);
  }
}

TEST(Signals, DuringSave_EndsAfterIt) {
  for (const int s : kTerminationSignals) {
    SCOPED_TRACE(strsignal(s));
    const int end = EndOfChild({}, [s] {
      const SaveInProgress save;
      SendToProcess(s);
    });
    EXPECT_EQ(end, s);
    const int endedAfterSave = EndOfChild({}, [s] {
      {
        const SaveInProgress save;
        kill(getpid(), s);
      }
      _exit(kSurvived);  // a program that ends right after its save
    });
    EXPECT_EQ(endedAfterSave, s);
    const int survived = EndOfChild({}, [s] {
      const SaveInProgress save;
      SendToProcess(s);
      _exit(kSurvived);  // the save never ends
    });
    EXPECT_EQ(survived, 1000 + kSurvived);
  }
}

// The real calls, except that the signal arrives in the middle of the first write.
class SignalWhileWriting : public SystemCalls {
 public:
  explicit SignalWhileWriting(int signal) : signal_(signal) {}
  long Write(int fd, const char* data, std::size_t size) override {
    const long half = SystemCalls::Write(fd, data, (size + 1) / 2);
    if (sent_++ == 0) SendToProcess(signal_);
    return half;
  }

 private:
  int signal_;
  int sent_ = 0;
};

TEST(Signals, DuringWrite_FileCompleteNoTemporary) {
  const std::string content(5000, 'n');
  for (const int s : kTerminationSignals) {
    SCOPED_TRACE(strsignal(s));
    ScratchDirectory scratch("signals");
    WriteBytes("film.osz", "old film");
    const int end = EndOfChild({}, [s, &content] {
      SignalWhileWriting calls(s);
      if (!WriteFileSafely("film.osz", content, calls)) _exit(kNoWatcher);
    });
    EXPECT_EQ(end, s);
    EXPECT_EQ(ReadBytes("film.osz"), content);
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"film.osz"}) << "no temporary left";
  }
}

TEST(Signals, ClosedPipe_WriteFailsGoesOn) {
  // SIGPIPE of a write is the writing thread's own: it stays blocked there, and the write
  // fails with EPIPE as on an ignored SIGPIPE, for the program to report.
  for (const bool ignored : {false, true}) {
    SCOPED_TRACE(ignored ? "SIGPIPE ignored from the start" : "SIGPIPE as it comes");
    const int end = EndOfChild(ignored ? std::vector<int>{SIGPIPE} : std::vector<int>{}, [] {
      int ends[2];
      if (pipe(ends) != 0) _exit(kNoWatcher);
      close(ends[0]);
      const bool failed = write(ends[1], "x", 1) < 0 && errno == EPIPE;
      _exit(failed ? kSurvived : kWriteDidNotFail);
    });
    EXPECT_EQ(end, 1000 + kSurvived);
  }
}

TEST(Signals, BlockedInThread_OthersStillWatched) {
  // A thread of the program's own blocks them; a signal then ends the process by the watcher.
  EXPECT_EQ(EndOfChild({},
                       [] {
                         BlockTerminationSignals();
                         sigset_t blocked;
                         pthread_sigmask(SIG_SETMASK, nullptr, &blocked);
                         for (const int s : kTerminationSignals) {
                           if (sigismember(&blocked, s) != 1) _exit(kNoWatcher);
                         }
                         SendToProcess(SIGHUP);
                       }),
            SIGHUP);
}

}  // namespace

}  // namespace filmview
