#include "files/SafeWrite.hpp"

#include <fcntl.h>     // AT_FDCWD, AT_EACCESS
#include <sys/stat.h>  // the old file's permissions, kept by its replacement
#include <unistd.h>    // getpid: part of the temporary file's name; faccessat

namespace filmview {

namespace {

// Bytes of the target's name kept in the temporary name, so that a target whose name has the
// longest length a directory allows can still be written through a temporary beside it.
constexpr std::size_t kNameKept = 200;

// A hidden name beside the target, ending in ".tmp" so that no search for films finds it.
std::string TemporaryName(const std::string& diskPath, int attempt) {
  const auto slash = diskPath.find_last_of('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  return diskPath.substr(0, nameStart) + "." + diskPath.substr(nameStart, kNameKept) + "." +
         std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
}

bool WriteAll(SystemCalls& calls, int fd, std::string_view content) {
  while (!content.empty()) {
    const long written = calls.Write(fd, content.data(), content.size());
    if (written <= 0) return false;
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

bool WriteFileSafely(const std::string& diskPath, std::string_view content, SystemCalls& calls) {
  // The system calls would take the name only up to a NUL byte: some other file.
  if (diskPath.find('\0') != std::string::npos) return false;
  // The rename would replace even a file that is read-only or another user's, which writing
  // it in place could not.
  if (::faccessat(AT_FDCWD, diskPath.c_str(), F_OK, AT_EACCESS) == 0 &&
      ::faccessat(AT_FDCWD, diskPath.c_str(), W_OK, AT_EACCESS) != 0)
    return false;
  constexpr int kAttempts = 100;
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < kAttempts && fd < 0; ++attempt) {
    temporary = TemporaryName(diskPath, attempt);
    fd = calls.CreateNew(temporary);
  }
  if (fd < 0) return false;
  struct stat old {};
  if (::stat(diskPath.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    ::fchmod(fd, old.st_mode & 07777);
  }
  const bool written = WriteAll(calls, fd, content) && calls.Sync(fd);
  const bool closed = calls.Close(fd);
  if (written && closed && calls.Rename(temporary, diskPath)) return true;
  calls.Remove(temporary);
  return false;
}

}  // namespace filmview
