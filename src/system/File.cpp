/*
 * Carries one descriptor from creation to its single close, with -1 in fd_ marking that nothing is
 * left to close.
 */
#include "system/File.hpp"

#include <utility>  // std::exchange

namespace filmview {

File File::CreateNew(const std::string& diskPath, SystemCalls& calls) {
  return File(calls, calls.CreateNew(diskPath));
}

File::File(File&& other) noexcept : calls_(other.calls_), fd_(std::exchange(other.fd_, -1)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    // The file held so far must be closed before calls_ and fd_ are overwritten, or its descriptor
    // would leak.
    if (IsOpen()) Close();
    calls_ = other.calls_;
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

File::~File() {
  if (IsOpen()) Close();
}

bool File::WriteAll(std::string_view data) {
  while (!data.empty()) {
    const long written = calls_->Write(fd_, data.data(), data.size());
    // Zero also counts as failure, or the loop might never end; after 4096 of 10000 bytes it goes
    // on with 5904.
    if (written <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool File::Sync() {
  return calls_->Sync(fd_);
}

bool File::ChangeMode(mode_t mode) {
  return calls_->ChangeMode(fd_, mode);
}

bool File::Close() {
  if (!IsOpen()) return false;
  // The descriptor is gone even when close fails: it must never be closed a second time.
  return calls_->Close(std::exchange(fd_, -1));
}

}  // namespace filmview
