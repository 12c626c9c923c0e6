// The filmview program as a whole: its command line, the platform it runs on (a window or
// none), start-up with the first film, the playback loop, and shut-down; also the shell uses
// of the program (exporting pictures, describing film files).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "player/CommandLine.hpp"

namespace filmview {

class Platform;

/// Runs filmview with the arguments that follow the program name and returns its exit code:
/// 0 after Esc, a closed window or the end of a headless key script; 2 for a command line or
/// key script that is not understood; 1 when there is no display, an export fails (its film
/// included), a snapshot of the key script could not be written or what it printed to out
/// could not be written.
int RunFilmview(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

/// Runs a whole session on platform: start-up, the loop (or the export), shut-down. Returns the
/// exit code; messages go to err.
int RunSession(Platform& platform, const CommandLine& commandLine, std::ostream& err);

}  // namespace filmview
