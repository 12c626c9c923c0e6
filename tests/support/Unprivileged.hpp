// Work done as a user without privileges, in a forked child: as root (where the tests run in
// CI) file permissions stop nothing, so a test of an unreadable or unwritable file must drop
// to an ordinary user first.
#pragma once

#include <grp.h>  // setgroups
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace filmview {

/// The user and group a root test process becomes in its children ("nobody").
inline constexpr uid_t kUnprivilegedId = 65534;

/// In a forked child: gives up root, if the process has it, for kUnprivilegedId; returns
/// whether the child now runs without privileges.
inline bool DropPrivileges() {
  if (::geteuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(kUnprivilegedId) == 0 &&
         ::setuid(kUnprivilegedId) == 0 && ::geteuid() != 0;
}

/// Runs work without privileges in a forked child and returns the text it returned; nullopt
/// when privileges could not be dropped or the child did not end normally.
template <typename Work>
std::optional<std::string> RunUnprivileged(Work work) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    ::close(pipeEnds[0]);
    if (!DropPrivileges()) ::_exit(3);
    const std::string text = work();
    for (std::size_t at = 0; at < text.size();) {
      const ssize_t n = ::write(pipeEnds[1], text.data() + at, text.size() - at);
      if (n <= 0) ::_exit(4);
      at += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeEnds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
}

/// A file that an unprivileged writer finds in a directory everyone may write, and whether it
/// may be replaced there: the rename would need no right on the file itself. Only the
/// writer's own files with a write bit are; another user's never, not even one everyone may
/// write, which the rename would hand to the writer.
struct OwnedFile {
  const char* stem;              // the name without its extension
  std::filesystem::perms perms;  // the file's mode
  bool ownedByWriter;            // the writer's own, else root's
  bool replaceable;              // a safe write by the unprivileged writer replaces it
};

/// Files of every kind of owner and mode that matters to a safe write.
inline constexpr OwnedFile kOwnedFiles[] = {
    {"mine", std::filesystem::perms(0644), true, true},
    {"readonly", std::filesystem::perms(0444), true, false},
    {"others", std::filesystem::perms(0644), false, false},
    {"shared", std::filesystem::perms(0666), false, false},
    {"group", std::filesystem::perms(0664), true, true},
};

/// Writes "old" as the file at path with the mode and owner of file; whether the owner was set.
inline bool PlaceOwnedFile(const std::string& path, const OwnedFile& file) {
  std::ofstream(path) << "old";
  std::filesystem::permissions(path, file.perms);
  const uid_t owner = file.ownedByWriter ? kUnprivilegedId : 0;
  return ::chown(path.c_str(), owner, owner) == 0;
}

/// "written" or "refused", as write returned in a child without privileges; nullopt when the
/// child could not run so.
template <typename Write>
std::optional<std::string> WrittenUnprivileged(Write write) {
  return RunUnprivileged([&] { return std::string(write() ? "written" : "refused"); });
}

}  // namespace filmview
