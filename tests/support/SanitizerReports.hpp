// Programs the tests start: under the sanitizers a report ends a program with exit code 1,
// the same code as a refusal the test may expect, so the children get a code of their own.
#pragma once

#include <cstdlib>
#include <string>

namespace filmview {

/// The exit code of a program that a sanitizer stopped.
inline constexpr int kSanitizerExitCode = 86;

/// Makes every program started from now on end with kSanitizerExitCode on a sanitizer report.
inline void MarkSanitizerReports() {
  for (const char* variable : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
    const char* old = std::getenv(variable);
    std::string options = old != nullptr ? old : "";
    if (options.find("exitcode=") != std::string::npos) continue;
    if (!options.empty()) options += ':';
    options += "exitcode=" + std::to_string(kSanitizerExitCode);
    ::setenv(variable, options.c_str(), 1);
  }
}

}  // namespace filmview
