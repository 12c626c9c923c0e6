// What a program makes safe first thing in main, before it opens a file or starts a thread:
// the world may hand it closed standard descriptors, a limit on the size of files, signals
// that ask it to end, and too little memory.
#pragma once

#include <new>  // std::bad_alloc

namespace filmview {

/// Prepares the process of the program named program (kept for the messages below):
/// - each of the descriptors 0, 1 and 2 that is closed is opened on /dev/null for reading, so
///   that no file or connection opened later takes its number and receives the program's
///   output; writing to it fails as it would on the closed descriptor;
/// - SIGXFSZ is ignored, so that a write beyond the file-size limit fails with EFBIG and takes
///   the way of every failed write;
/// - the termination signals are watched (WatchTerminationSignals);
/// - memory that runs out where no one can catch it (in a thread, a destructor) ends the
///   program with the one line of ReportOutOfMemory and exit code 1.
void PrepareProcess(const char* program);

/// Writes "PROGRAM: out of memory" as one line to standard error, allocating nothing.
void ReportOutOfMemory();

/// The exit code when memory ran out.
inline constexpr int kOutOfMemoryExit = 1;

/// Runs work, main's own, and returns its exit code; memory that runs out on the way ends it
/// with the line of ReportOutOfMemory and kOutOfMemoryExit once everything on the way has been
/// cleaned up (no temporary file stays).
template <typename Work>
int RunReportingOutOfMemory(Work work) {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return kOutOfMemoryExit;
  }
}

}  // namespace filmview
