// The seam between the file writer and the operating system: every system call made while a
// file is written goes through one object, so that tests can make any of them fail as a full
// disk or a refused rename does. Paths are names on disk (UTF-8).
#pragma once

#include <sys/stat.h>   // struct stat, mode_t
#include <sys/types.h>  // pid_t, uid_t

#include <cstddef>
#include <string>

namespace filmview {

/// The system calls behind every file written; tests derive from it to make one of them fail.
class SystemCalls {
 public:
  virtual ~SystemCalls() = default;
  /// Whether this process, by its effective ids, may access the path: mode is F_OK (it
  /// exists) or a combination of R_OK, W_OK and X_OK.
  virtual bool Access(const std::string& diskPath, int mode);
  /// Fills info for the entry at the path itself (a symbolic link is not followed); returns
  /// whether it exists.
  virtual bool Stat(const std::string& diskPath, struct stat& info);
  /// Creates a new file that must not exist yet; returns its descriptor, or -1.
  virtual int CreateNew(const std::string& diskPath);
  /// Sets the permission bits of an open file; returns whether that worked.
  virtual bool ChangeMode(int fd, mode_t mode);
  /// Writes up to size bytes; returns the number written, or -1.
  virtual long Write(int fd, const char* data, std::size_t size);
  /// Flushes the file to the disk; returns whether that worked.
  virtual bool Sync(int fd);
  /// Closes the file, which is closed afterwards even when this fails; returns whether every
  /// byte reached the file.
  virtual bool Close(int fd);
  /// Renames a file over another; returns whether that worked.
  virtual bool Rename(const std::string& from, const std::string& to);
  /// Removes a file; returns whether that worked.
  virtual bool Remove(const std::string& diskPath);
  /// Returns the id of this process.
  virtual pid_t ProcessId();
  /// Returns the effective user id of this process, the owner of the files it makes.
  virtual uid_t EffectiveUserId();
};

/// Returns the calls that go to the operating system.
SystemCalls& RealSystemCalls();

}  // namespace filmview
