// Writing a whole file so that it is never left half-written: the bytes go to a temporary
// file beside the target, which replaces the target only once it is complete and closed.
#pragma once

#include <string>
#include <string_view>

#include "files/FileSystem.hpp"

namespace filmview {

/// Writes content to the file diskPath through a temporary file in the same directory; the
/// target is replaced only when every byte is written and the file closed. On any error the
/// temporary file is removed, the target keeps its old content, and false is returned. A target
/// this process may not write (read-only, or another user's) is not replaced.
bool WriteFileSafely(const std::string& diskPath, std::string_view content,
                     SystemCalls& calls = RealSystemCalls());

}  // namespace filmview
