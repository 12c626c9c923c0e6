// A built program run in a hostile world: in a forked child with descriptors closed or bent to
// other files, limits on file size and memory, signals ignored or sent while it runs.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>  // umask
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "SanitizerReports.hpp"  // MarkSanitizerReports
#include "ScratchDirectory.hpp"  // ReadBytes

namespace filmview {

/// How a program is started and what happens to it while it runs.
struct ChildLaunch {
  std::string program;
  std::vector<std::string> arguments;
  std::filesystem::path directory;  // where it runs
  std::string outPath;              // standard output; empty: a file read back into out
  std::vector<int> closed;          // descriptors of 0-2 closed before the program starts
  bool outReaderGone = false;       // standard output a pipe whose reading end is closed
  rlim_t fileSizeLimit = 0;         // when not 0, no file may grow beyond it (SIGXFSZ as is)
  rlim_t memoryLimit = 0;           // when not 0, the address space may not grow beyond it
  std::vector<int> ignoredSignals;  // ignored from the start, as nohup or a shell does
  std::vector<std::pair<std::string, std::string>> environment;  // set after LC_ALL=C
  int signal = 0;                                                // sent after signalAfter
  std::chrono::milliseconds signalAfter{0};
  mode_t umask = 022;
};

/// How the program ended.
struct ChildEnd {
  int exitCode = -1;  // -1: ended by a signal or did not end in time
  int signal = 0;     // the signal that ended it
  bool timedOut = false;
  std::string out;
  std::string err;
};

// Where the program's standard output and error go: beside the directory it runs in, so that
// its listing holds only the program's files.
inline std::filesystem::path ChildOutput(const char* extension) {
  return std::filesystem::temp_directory_path() /
         ("childprogram-" + std::to_string(getpid()) + extension);
}

/// Starts the program; returns its process id.
inline pid_t StartChild(const ChildLaunch& launch) {
  namespace fs = std::filesystem;
  const fs::path outFile = ChildOutput(".out"), errFile = ChildOutput(".err");
  const pid_t child = fork();
  if (child == 0) {
    MarkSanitizerReports();
    if (chdir(launch.directory.c_str()) != 0) _exit(126);
    const std::string out = launch.outPath.empty() ? outFile.string() : launch.outPath;
    const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(outFd, 1);
    dup2(errFd, 2);
    close(outFd);
    close(errFd);
    int ends[2];
    if (launch.outReaderGone && pipe(ends) == 0) {
      close(ends[0]);
      dup2(ends[1], 1);
      close(ends[1]);
    }
    for (const int fd : launch.closed) close(fd);
    ::umask(launch.umask);
    // The signal mask and dispositions of the test process are not the program's business.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int s = 1; s < NSIG; ++s) signal(s, SIG_DFL);
    for (const int s : launch.ignoredSignals) signal(s, SIG_IGN);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    if (launch.fileSizeLimit != 0) {
      const rlimit limit{launch.fileSizeLimit, launch.fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
    }
    // The C locale pins the messages to German, whatever the developer's locale.
    setenv("LC_ALL", "C", 1);
    for (const auto& [name, value] : launch.environment) setenv(name.c_str(), value.c_str(), 1);
    std::vector<std::string> copies = launch.arguments;
    std::string program = launch.program;
    std::vector<char*> argv = {program.data()};
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (launch.memoryLimit != 0) {
      const rlimit limit{launch.memoryLimit, launch.memoryLimit};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(125);
    }
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  return child;
}

/// Waits for the program started as child, sending it launch's signal on the way; it is killed
/// after timeout.
inline ChildEnd WaitChild(pid_t child, const ChildLaunch& launch,
                          std::chrono::seconds timeout = std::chrono::seconds(60)) {
  namespace fs = std::filesystem;
  const fs::path outFile = ChildOutput(".out"), errFile = ChildOutput(".err");
  ChildEnd end;
  int status = 0;
  const auto start = std::chrono::steady_clock::now();
  bool signalled = launch.signal == 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    const auto now = std::chrono::steady_clock::now();
    if (!signalled && now - start >= launch.signalAfter) {
      kill(child, launch.signal);
      signalled = true;
    }
    if (now - start > timeout) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      end.timedOut = true;
      return end;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  if (launch.outPath.empty()) end.out = ReadBytes(outFile);
  end.err = ReadBytes(errFile);
  std::error_code ignored;
  fs::remove(outFile, ignored);
  fs::remove(errFile, ignored);
  return end;
}

/// Runs the program; it is killed after timeout.
inline ChildEnd RunChild(const ChildLaunch& launch,
                         std::chrono::seconds timeout = std::chrono::seconds(60)) {
  return WaitChild(StartChild(launch), launch, timeout);
}

}  // namespace filmview
