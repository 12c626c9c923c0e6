// How the web page hands keys and pointer events to the program: UTF-8 text, each command key
// as kCommandMark and its CommandKey number, each key typed (a line edited at once is one)
// ended by kEntryMark, each pointer event as kPointerMark, its action and its point (x and y,
// low byte first), each entry chosen in the page's list of the catalog as kChoiceMark and the
// entry's number (ended by kEntryMark as a key is). UTF-8 never uses the marks.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/Keyboard.hpp"  // CommandKey

namespace filmview {

inline constexpr std::uint8_t kCommandMark = 0xFF;
inline constexpr std::uint8_t kPointerMark = 0xFE;
inline constexpr std::uint8_t kEntryMark = 0xFD;
inline constexpr std::uint8_t kChoiceMark = 0xFC;
inline constexpr std::size_t kPointerBytes = 6;  // the mark, the action, x and y
/// The most bytes the program takes at once; a longer key (with its mark) is refused.
inline constexpr std::size_t kPageKeyBytes = 256;

/// The browser's names of the command keys (KeyboardEvent.key).
struct PageKeyName {
  std::string_view name;
  CommandKey key;
};
inline constexpr std::array<PageKeyName, 24> kPageKeyNames = {{
    {"Enter", CommandKey::Enter},
    {"Escape", CommandKey::Esc},
    {"Backspace", CommandKey::Backspace},
    {"Tab", CommandKey::Tab},
    {"ArrowUp", CommandKey::Up},
    {"ArrowDown", CommandKey::Down},
    {"ArrowLeft", CommandKey::Left},
    {"ArrowRight", CommandKey::Right},
    {"Home", CommandKey::Home},
    {"End", CommandKey::End},
    {"PageUp", CommandKey::PgUp},
    {"PageDown", CommandKey::PgDn},
    {"Insert", CommandKey::Ins},
    {"Delete", CommandKey::Del},
    {"F1", CommandKey::F1},
    {"F2", CommandKey::F2},
    {"F3", CommandKey::F3},
    {"F4", CommandKey::F4},
    {"F5", CommandKey::F5},
    {"F6", CommandKey::F6},
    {"F7", CommandKey::F7},
    {"F8", CommandKey::F8},
    {"F9", CommandKey::F9},
    {"F10", CommandKey::F10},
}};

}  // namespace filmview
