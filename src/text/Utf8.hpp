// UTF-8, the encoding of the terminal, window titles, key scripts and names on disk: one
// character at a time in either direction.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace filmview {

/// Appends the UTF-8 encoding of c, a character up to U+10FFFF, to out.
void AppendUtf8(std::string& out, char32_t c);

/// Decodes the UTF-8 character at utf8[at] (at < utf8.size()) and moves at past it; nullopt
/// when the sequence is cut off, overlong, a surrogate or beyond U+10FFFF. Even then at has
/// moved on by at least the lead byte.
std::optional<char32_t> NextCharacter(std::string_view utf8, std::size_t& at);

/// Returns the length in bytes of the well-formed UTF-8 character at utf8[at], or 0 when none
/// starts there.
std::size_t Utf8Length(std::string_view utf8, std::size_t at);

/// Returns how many characters UTF-8 text holds: its bytes that do not continue a sequence.
std::size_t CharacterCount(std::string_view utf8);

}  // namespace filmview
