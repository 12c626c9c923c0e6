// An open file owned by the one object that holds its descriptor: closed exactly once, either
// when the owner goes or earlier by Close(), which says whether every byte reached the file.
// Every call on it goes through the system-call seam it was opened with.
#pragma once

#include <sys/types.h>  // mode_t

#include <string>
#include <string_view>

#include "system/SystemCalls.hpp"

namespace filmview {

/// A file descriptor and the seam that serves it; moving hands both on, copying is refused.
class File {
 public:
  /// Not open; every call on it fails.
  File() = default;
  /// Creates a new file that must not exist yet; the result is not open when that failed.
  static File CreateNew(const std::string& diskPath, SystemCalls& calls = RealSystemCalls());

  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  /// Closes the file if it is still open; a failure then goes unreported.
  ~File();

  bool IsOpen() const { return fd_ >= 0; }
  /// The descriptor, -1 when not open.
  int descriptor() const { return fd_; }

  /// Writes every byte of data; returns whether all were written.
  bool WriteAll(std::string_view data);
  /// Flushes the file to the disk; returns whether that worked.
  bool Sync();
  /// Sets the file's permission bits; returns whether that worked.
  bool ChangeMode(mode_t mode);
  /// Closes the file, which is then closed even when this fails; returns whether every byte
  /// reached it (false when it was not open).
  bool Close();

 private:
  File(SystemCalls& calls, int fd) : calls_(&calls), fd_(fd) {}

  SystemCalls* calls_ = &RealSystemCalls();  // the seam the file was opened through
  int fd_ = -1;                              // the open descriptor, -1 once closed or handed on
};

}  // namespace filmview
