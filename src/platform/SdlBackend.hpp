// The window back end: the 640×350 picture in a resizable desktop window, scaled to a 4:3
// shape (its pixels taller than wide, so that the panels keep their proportions) and
// letterboxed in the border colour; keys from the window.
#pragma once

#include <memory>
#include <string>

#include "platform/Backend.hpp"
#include "system/Result.hpp"

namespace filmview {

/// Opens the window titled "filmview", 1280×960 or the largest 4:3 size below that which
/// fits the desktop; refused with one UTF-8 line when there is no display or SDL refuses.
Result<std::unique_ptr<Backend>> CreateSdlBackend();

}  // namespace filmview
