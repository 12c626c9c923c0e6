// Writing a whole file so that it is never left half-written: the bytes go to a temporary
// file beside the target, which replaces the target only once it is complete, on the disk and
// closed. Every file the programs write goes this way.
#pragma once

#include <string>
#include <string_view>

#include "system/Result.hpp"
#include "system/SystemCalls.hpp"

namespace filmview {

/// Writes content to the file diskPath through a temporary file in the same directory; the
/// target is replaced only when every byte is written, flushed to the disk and the file
/// closed. A new file gets mode 0666 less the umask, a replacement the permissions of the file
/// it replaces. Only a regular file or a symbolic link is replaced (the link, not the file it
/// names), and a regular file only when it is this user's own and writable: never a read-only
/// file or another user's, not even by root, nor a directory, device, pipe or socket. On any
/// error the temporary file is removed, the target keeps its old content, and the status names
/// the target and what failed or why it was refused (UTF-8). A signal that asks the program to
/// end waits until the save is over (SaveInProgress).
Status WriteFileSafely(const std::string& diskPath, std::string_view content,
                       SystemCalls& calls = RealSystemCalls());

}  // namespace filmview
