// filmview's command line: the optional coefficient file to compute the first film from, and the
// options (all beginning with "--") for running without a window, typing keys from a script,
// exporting pictures and inspecting film files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "display/View.hpp"  // ViewIndex
#include "system/Result.hpp"

namespace filmview {

struct CommandLine {
  std::optional<std::string> coefficientFile;  // first plain argument; further ones are ignored
  bool headless = false;                       // no window: the headless back end
  std::optional<std::string> keys;             // key script typed before the real keyboard
  bool help = false;
  bool version = false;
  std::optional<std::string> exportPath;  // .gif: one period recorded; .png: the first frame
  std::optional<int> frameMs;             // frame time of an exported animation
  std::optional<int> scale;               // exported pictures this many times 640×480
  ViewIndex view = kFirstView;            // what the density panel of an export shows
  bool viewGiven = false;
  std::optional<std::string> film;      // film file shown first instead of the start-up rules
  bool info = false;                    // inspect the plain arguments instead of playing
  bool json = false;                    // --info as JSON
  std::vector<std::string> files;       // every plain argument, in order
  std::optional<std::string> language;  // --lang: the screen's language instead of the locale's
  std::optional<std::uint64_t> seed;    // --seed: measurements' random numbers, else the clock's
};

/// Reads the arguments after the program name; unknown options, missing option values and
/// options that do not go together are refused with one UTF-8 line naming them.
Result<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments);

/// Returns the text --help prints.
std::string UsageText();

}  // namespace filmview
