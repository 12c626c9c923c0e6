#include "system/SystemCalls.hpp"

#include <fcntl.h>   // open flags, AT_FDCWD, AT_EACCESS
#include <unistd.h>  // faccessat, write, fsync, close, unlink, getpid, geteuid

#include <cerrno>
#include <cstdio>  // rename

namespace filmview {

bool SystemCalls::Access(const std::string& diskPath, int mode) {
  return ::faccessat(AT_FDCWD, diskPath.c_str(), mode, AT_EACCESS) == 0;
}

bool SystemCalls::Stat(const std::string& diskPath, struct stat& info) {
  return ::lstat(diskPath.c_str(), &info) == 0;
}

int SystemCalls::CreateNew(const std::string& diskPath) {
  // O_EXCL refuses a name already taken, even by a dangling symbolic link, so no existing file is
  // opened; a umask of 022 turns 0666 into 0644.
  return ::open(diskPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

bool SystemCalls::ChangeMode(int fd, mode_t mode) {
  return ::fchmod(fd, mode) == 0;
}

long SystemCalls::Write(int fd, const char* data, std::size_t size) {
  for (;;) {
    const ssize_t written = ::write(fd, data, size);
    // EINTR means that no byte was written yet, so repeating the call duplicates nothing.
    if (written >= 0 || errno != EINTR) return static_cast<long>(written);
  }
}

bool SystemCalls::Sync(int fd) {
  return ::fsync(fd) == 0;
}

bool SystemCalls::Close(int fd) {
  // Not repeated on EINTR: Linux has freed the number by then, and another thread may already hold
  // it.
  return ::close(fd) == 0;
}

bool SystemCalls::Rename(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool SystemCalls::Remove(const std::string& diskPath) {
  return ::unlink(diskPath.c_str()) == 0;
}

pid_t SystemCalls::ProcessId() {
  return ::getpid();
}

uid_t SystemCalls::EffectiveUserId() {
  return ::geteuid();
}

// In the browser the calls that reach its storage are BrowserSystemCalls.cpp's.
#ifndef __EMSCRIPTEN__
SystemCalls& RealSystemCalls() {
  static SystemCalls calls;  // stateless: only forwards to the operating system
  return calls;
}
#endif

}  // namespace filmview
