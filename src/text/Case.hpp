// Case folding of code page 437 text: command keys are told apart in upper case, file names
// are matched ignoring case (umlauts included), so that a film listed or typed in any case is
// found, and extensions typed on the command line are recognised in either case.
#pragma once

#include <cstdint>
#include <string_view>

namespace filmview {

/// Maps "a".."z" to "A".."Z" and leaves every other code as it is.
std::uint8_t UpCase(std::uint8_t code);

/// Returns the upper case in which names are compared: UpCase, and the lower-case letters
/// ä ö ü é å æ ç ñ of code page 437 as their capitals.
std::uint8_t FoldCase(std::uint8_t code);

/// True when text ends with suffix, the letters "A".."Z" and "a".."z" compared without case.
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix);

}  // namespace filmview
