// The window back end: the 640×350 picture in a resizable desktop window, scaled to a 4:3
// shape (its pixels taller than wide, so that the panels keep their proportions) and
// letterboxed in the border colour; keys from the window.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/Backend.hpp"
#include "system/Result.hpp"

namespace filmview {

/// How long opening the window may wait for the display server to answer.
inline constexpr std::chrono::milliseconds kDisplayAnswerLimit{10000};

/// Opens the window titled "filmview" in the largest 4:3 size that fits the desktop, 640×480
/// at the least; refused with one UTF-8 line, naming the display, when there is none or
/// SDL refuses. A display that does not answer within answerLimit ends the program with one
/// line on standard error and exit code 1. SDL installs no signal handlers.
Result<std::unique_ptr<Backend>> CreateSdlBackend(
    std::chrono::milliseconds answerLimit = kDisplayAnswerLimit);

}  // namespace filmview
