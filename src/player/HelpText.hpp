// The help screen's text: the key commands, the start-up list file, the command-line argument
// and the current film's name and dimensions, as CP437 lines.
#pragma once

#include <string>
#include <vector>

#include "film/Film.hpp"

namespace filmview {

/// Returns the 25 lines of the help screen's first page for the film shown now: the 23 lines
/// of the key commands, the start-up list file, the argument and the film, with the two lines
/// of the help screen's own keys after the commands.
std::vector<std::string> HelpLines(const StateRecord& film);

}  // namespace filmview
