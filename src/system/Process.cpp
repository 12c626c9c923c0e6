#include "system/Process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>  // abort
#include <cstring>
#include <exception>

#include "system/Signals.hpp"

namespace filmview {

namespace {

// The program's name for the line about memory; set once before any thread starts.
const char* programName = "";

void OpenClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is fd itself, as every lower one is open by now.
    const int opened = open("/dev/null", O_RDONLY);
    if (opened != fd && opened >= 0) close(opened);
  }
}

std::terminate_handler previousTerminate = nullptr;

// Set once memory has run out: where even the exception that says so finds no memory, the
// runtime ends the program without it.
volatile bool memoryRanOut = false;

void NoteOutOfMemory() {
  memoryRanOut = true;
  throw std::bad_alloc();
}

[[noreturn]] void Terminate() {
  if (memoryRanOut) {
    ReportOutOfMemory();
    _exit(kOutOfMemoryExit);
  }
  if (const std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::bad_alloc&) {
      ReportOutOfMemory();
      _exit(kOutOfMemoryExit);
    } catch (...) {
    }
  }
  if (previousTerminate != nullptr) previousTerminate();
  std::abort();
}

// Appends text to the line at its end, as far as the line's room goes.
void Append(char* line, std::size_t room, const char* text) {
  const std::size_t used = std::strlen(line);
  std::strncat(line, text, room - used - 1);
}

}  // namespace

void PrepareProcess(const char* program) {
  programName = program;
  OpenClosedStandardDescriptors();
  signal(SIGXFSZ, SIG_IGN);
  std::set_new_handler(NoteOutOfMemory);
  previousTerminate = std::set_terminate(Terminate);
  WatchTerminationSignals();
}

void ReportOutOfMemory() {
  char line[128] = "";  // on the stack: there is no memory to be had
  Append(line, sizeof line, programName);
  Append(line, sizeof line, ": out of memory\n");
  for (std::size_t at = 0, size = std::strlen(line); at < size;) {
    const ssize_t written = write(2, line + at, size - at);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    at += static_cast<std::size_t>(written);
  }
}

}  // namespace filmview
