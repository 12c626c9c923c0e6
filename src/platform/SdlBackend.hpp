// The window back end: the 640×350 picture in a resizable desktop window, scaled to the
// old screen's 4:3 shape and letterboxed in the border colour; keys from the window.
#pragma once

#include <memory>
#include <string>

#include "platform/Backend.hpp"

namespace filmview {

/// A window back end, or the reason there is none (no display, SDL refused).
struct SdlBackendResult {
  std::unique_ptr<Backend> backend;
  std::string error;  // UTF-8, one line; empty when backend is set
};

/// Opens the window titled "filmview", 1280×960 or the largest 4:3 size below that which
/// fits the desktop.
SdlBackendResult CreateSdlBackend();

}  // namespace filmview
