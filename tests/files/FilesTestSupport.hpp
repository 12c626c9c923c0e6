// Helpers for the files tests: a fresh working directory per test, whole-file reads and
// writes, and films with a frame pool of a chosen size.
#pragma once

#include <fcntl.h>  // open, to release a reader stuck on a named pipe
#include <gtest/gtest.h>
#include <unistd.h>  // chdir, getcwd

#include <chrono>
#include <cstdlib>  // mkdtemp
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <string>

#include "film/Film.hpp"

/// Makes a new empty directory the working directory for its lifetime.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "filesXXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~ScratchDirectory() {
    std::filesystem::current_path(old_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;  // the directory made for the test
  std::filesystem::path old_;   // the working directory before
};

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The names in the working directory, sorted, hidden ones included.
inline std::vector<std::string> DirectoryNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

/// A film like the player's, with a pool of `buffers` frame buffers (maxBuffer = buffers − 1).
inline std::unique_ptr<Film> MakeFilm(int buffers = 255) {
  auto asked = std::make_shared<int>(0);
  return std::make_unique<Film>(
      PanelRect{}, PanelRect{}, PanelRect{}, PanelRect{}, PanelRect{}, 6.0L, 59, 15, 127,
      [asked, buffers]() -> std::size_t { return (*asked)++ < buffers ? kMemoryReserve + 1 : 0; });
}

/// Runs call, which looks at the named pipe fifo, and returns its result; fails the test when
/// call is still waiting for a writer after five seconds (and then lets it go on by opening and
/// closing the pipe for writing).
template <typename Call>
auto WithoutWaitingOnPipe(const std::string& fifo, Call call) {
  auto result = std::async(std::launch::async, call);
  if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    ADD_FAILURE() << "waits for a writer to the named pipe " << fifo;
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
  }
  return result.get();
}
