// A disk that fails at one chosen step of writing a file, as a full disk or a broken medium
// does: the system calls behind every file written, with one of them failing as ENOSPC.
#pragma once

#include <cerrno>
#include <cstddef>
#include <string>

#include "system/SystemCalls.hpp"

namespace filmview {

/// The step of writing a file that fails.
enum class Failing { Nothing, Create, FirstWrite, WriteHalfway, Sync, Close, Rename };

/// Every step that can fail, for tables of cases.
inline constexpr Failing kEveryFailingStep[] = {Failing::Create,       Failing::FirstWrite,
                                                Failing::WriteHalfway, Failing::Sync,
                                                Failing::Close,        Failing::Rename};

/// No failing step and then every step that can fail: only the first lets a write through.
inline constexpr Failing kNothingOrEveryFailingStep[] = {
    Failing::Nothing, Failing::Create, Failing::FirstWrite, Failing::WriteHalfway,
    Failing::Sync,    Failing::Close,  Failing::Rename};

/// The real calls, except the one chosen to fail.
class FailingCalls : public SystemCalls {
 public:
  explicit FailingCalls(Failing failing) : failing_(failing) {}
  int CreateNew(const std::string& path) override {
    return failing_ == Failing::Create ? Full(-1) : SystemCalls::CreateNew(path);
  }
  long Write(int fd, const char* data, std::size_t size) override {
    if (failing_ == Failing::FirstWrite) return Full(-1);
    if (failing_ == Failing::WriteHalfway) {
      if (written_ > 0) return Full(-1);
      written_ = size / 2 + 1;
      return SystemCalls::Write(fd, data, written_);
    }
    return SystemCalls::Write(fd, data, size);
  }
  bool Sync(int fd) override {
    return failing_ == Failing::Sync ? Full(false) : SystemCalls::Sync(fd);
  }
  bool Close(int fd) override {
    const bool closed = SystemCalls::Close(fd);
    return failing_ == Failing::Close ? Full(false) : closed;
  }
  bool Rename(const std::string& from, const std::string& to) override {
    return failing_ == Failing::Rename ? Full(false) : SystemCalls::Rename(from, to);
  }

 private:
  template <typename T>
  static T Full(T result) {
    errno = ENOSPC;
    return result;
  }

  Failing failing_;          // the call that fails
  std::size_t written_ = 0;  // bytes let through before a half-way failure
};

}  // namespace filmview
