#include "system/SafeWrite.hpp"

#include <sys/stat.h>  // the kind, owner and mode of the file in the target's place
#include <unistd.h>    // W_OK, geteuid

#include "system/File.hpp"
#include "system/Signals.hpp"  // SaveInProgress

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

// A new file beside the target, of a name no other file has; removed when it goes, unless it
// has been put in the target's place (so also when memory runs out on the way).
class Temporary {
 public:
  explicit Temporary(SystemCalls& calls) : calls_(calls) {}
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  ~Temporary() {
    if (made_) {
      file.Close();
      calls_.Remove(name);
    }
  }
  /// Makes the file; whether that worked.
  bool Create(const std::string& diskPath) {
    const pid_t process = calls_.ProcessId();
    for (int attempt = 0; attempt < kAttempts && !file.IsOpen(); ++attempt) {
      name = TemporaryName(diskPath, process, attempt);
      file = File::CreateNew(name, calls_);
    }
    made_ = file.IsOpen();
    return made_;
  }
  /// Renames the file over the target; whether that worked.
  bool PutInPlace(const std::string& diskPath) {
    made_ = !calls_.Rename(name, diskPath);
    return !made_;
  }

  File file;
  std::string name;

 private:
  SystemCalls& calls_;
  bool made_ = false;  // the file exists under name
};

Status Failed(const std::string& diskPath, const char* what) {
  return Status::Failed(diskPath + ": " + what);
}

// What stands at the target's place: nothing, a symbolic link (replaced, its target left
// alone), or a regular file this user owns and may write. The rename needs no right on the old
// file, so without these tests it would replace a read-only film or another user's (also as
// root, whom no permission stops), and a device, pipe or socket by a plain file.
Status CheckTarget(SystemCalls& calls, const std::string& diskPath, struct stat& old) {
  if (!calls.Stat(diskPath, old) || S_ISLNK(old.st_mode)) return Status();
  const auto refused = [&diskPath](const char* why) { return Failed(diskPath, why); };
  if (S_ISDIR(old.st_mode)) return refused("is a directory");
  if (S_ISFIFO(old.st_mode)) return refused("is a named pipe, not a file");
  if (S_ISSOCK(old.st_mode)) return refused("is a socket, not a file");
  if (S_ISCHR(old.st_mode) || S_ISBLK(old.st_mode)) return refused("is a device, not a file");
  if (!S_ISREG(old.st_mode)) return refused("is not a regular file");
  if (old.st_uid != calls.EffectiveUserId()) return refused("belongs to another user");
  if ((old.st_mode & 0222) == 0 || !calls.Access(diskPath, W_OK)) {
    return refused("may not be written");
  }
  return Status();
}

// Completes the temporary file and puts it in the target's place.
Status Replace(Temporary& temporary, const std::string& diskPath, std::string_view content) {
  const bool complete = temporary.file.WriteAll(content) && temporary.file.Sync();
  if (!temporary.file.Close() || !complete) return Failed(diskPath, "cannot be written in full");
  if (!temporary.PutInPlace(diskPath)) return Failed(diskPath, "cannot be put in place");
  return Status();
}

}  // namespace

Status WriteFileSafely(const std::string& diskPath, std::string_view content, SystemCalls& calls) {
  // The system calls would take the name only up to a NUL byte: some other file.
  if (diskPath.find('\0') != std::string::npos) {
    return Status::Failed("a file name cannot hold a NUL byte");
  }
  const SaveInProgress save;  // a signal to end waits until the temporary file is gone
  struct stat old {};
  if (Status target = CheckTarget(calls, diskPath, old); !target) return target;
  Temporary temporary(calls);
  if (!temporary.Create(diskPath)) {
    return Failed(diskPath, "no temporary file can be made beside it");
  }
  // A shared film stays shared when it is replaced. Where the mode cannot be set, the new file
  // keeps the mode every new file gets: the content still arrives.
  if (S_ISREG(old.st_mode)) temporary.file.ChangeMode(old.st_mode & 07777);
  return Replace(temporary, diskPath, content);
}

}  // namespace filmview
