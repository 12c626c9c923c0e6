#include "system/SafeWrite.hpp"

#include <sys/stat.h>  // S_ISREG: only a regular file's permissions are kept
#include <unistd.h>    // F_OK, W_OK

#include "system/File.hpp"

namespace filmview {

namespace {

// Bytes of the target's name kept in the temporary name, so that a target whose name has the
// longest length a directory allows can still be written through a temporary beside it.
constexpr std::size_t kNameKept = 200;

// Names tried before giving up: another writer's temporary files may hold the first ones.
constexpr int kAttempts = 100;

// A hidden name beside the target, ending in ".tmp" so that no search for films finds it.
std::string TemporaryName(const std::string& diskPath, pid_t process, int attempt) {
  const auto slash = diskPath.find_last_of('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  return diskPath.substr(0, nameStart) + "." + diskPath.substr(nameStart, kNameKept) + "." +
         std::to_string(process) + "-" + std::to_string(attempt) + ".tmp";
}

// A new file beside the target, of a name no other file has; not open when none could be made.
struct Temporary {
  File file;
  std::string name;
};

Temporary CreateTemporary(SystemCalls& calls, const std::string& diskPath) {
  const pid_t process = calls.ProcessId();
  Temporary temporary;
  for (int attempt = 0; attempt < kAttempts && !temporary.file.IsOpen(); ++attempt) {
    temporary.name = TemporaryName(diskPath, process, attempt);
    temporary.file = File::CreateNew(temporary.name, calls);
  }
  return temporary;
}

// The rename would replace even a file that is read-only or another user's, which writing it
// in place could not.
bool MayReplace(SystemCalls& calls, const std::string& diskPath) {
  return !calls.Access(diskPath, F_OK) || calls.Access(diskPath, W_OK);
}

// A shared film stays shared when it is replaced. Where the mode cannot be set, the new file
// keeps the mode every new file gets: the content still arrives.
void KeepMode(SystemCalls& calls, const std::string& diskPath, File& file) {
  struct stat old {};
  if (calls.Stat(diskPath, old) && S_ISREG(old.st_mode)) file.ChangeMode(old.st_mode & 07777);
}

Status Failed(const std::string& diskPath, const char* what) {
  return Status::Failed(diskPath + ": " + what);
}

// Completes the temporary file and puts it in the target's place; removes it on any failure.
Status Replace(SystemCalls& calls, Temporary& temporary, const std::string& diskPath,
               std::string_view content) {
  const bool complete = temporary.file.WriteAll(content) && temporary.file.Sync();
  const bool closed = temporary.file.Close();
  Status status;
  if (!complete || !closed) {
    status = Failed(diskPath, "cannot be written in full");
  } else if (!calls.Rename(temporary.name, diskPath)) {
    status = Failed(diskPath, "cannot be put in place");
  }
  if (!status) calls.Remove(temporary.name);
  return status;
}

}  // namespace

Status WriteFileSafely(const std::string& diskPath, std::string_view content, SystemCalls& calls) {
  // The system calls would take the name only up to a NUL byte: some other file.
  if (diskPath.find('\0') != std::string::npos) {
    return Status::Failed("a file name cannot hold a NUL byte");
  }
  if (!MayReplace(calls, diskPath)) return Failed(diskPath, "may not be written");
  Temporary temporary = CreateTemporary(calls, diskPath);
  if (!temporary.file.IsOpen()) return Failed(diskPath, "no temporary file can be made beside it");
  KeepMode(calls, diskPath, temporary.file);
  return Replace(calls, temporary, diskPath, content);
}

}  // namespace filmview
