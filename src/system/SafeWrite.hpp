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
/// it replaces. A target this process may not write (read-only, or another user's) is not
/// replaced. On any error the temporary file is removed, the target keeps its old content, and
/// the status names the target and the step that failed (UTF-8).
Status WriteFileSafely(const std::string& diskPath, std::string_view content,
                       SystemCalls& calls = RealSystemCalls());

}  // namespace filmview
