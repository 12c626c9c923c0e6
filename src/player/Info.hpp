// Film and coefficient files inspected from the shell: what `filmview --info` prints about
// each file, as plain UTF-8 text for people or as one JSON object per file for scripts.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace filmview {

enum class InfoFormat { Text, Json };

/// Describes each file on out (film files: header and statistics; coefficient files: header
/// and the norm of the vector); a file of neither kind is named with the reason on err (and,
/// as JSON, as an object with an "error" on out). Returns 0 when every file was described,
/// 1 otherwise.
int RunInfo(const std::vector<std::string>& files, InfoFormat format, std::ostream& out,
            std::ostream& err);

/// The same with json true for InfoFormat::Json.
inline int RunInfo(const std::vector<std::string>& files, bool json, std::ostream& out,
                   std::ostream& err) {
  return RunInfo(files, json ? InfoFormat::Json : InfoFormat::Text, out, err);
}

/// Returns text as the body of a JSON string: quotes, backslashes and control characters
/// escaped; bytes that are not valid UTF-8 become U+FFFD.
std::string JsonEscape(const std::string& text);

/// Returns value as a JSON number that reads back to the same extended real, or "null" when
/// it is not finite.
std::string JsonNumber(long double value);

}  // namespace filmview
