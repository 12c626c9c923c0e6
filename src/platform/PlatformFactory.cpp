/*
 * Hands a headless or an SDL back end over to a new Platform; without a window back end, the
 * result is null with its error text.
 */
#include "platform/HeadlessBackend.hpp"
#include "platform/Platform.hpp"
#include "platform/SdlBackend.hpp"

namespace filmview {

PlatformResult CreatePlatform(BackendKind kind) {
  if (kind == BackendKind::Headless) {
    return {std::make_unique<Platform>(std::make_unique<HeadlessBackend>()), {}};
  }
  SdlBackendResult window = CreateSdlBackend();
  if (!window.backend) return {nullptr, window.error};
  return {std::make_unique<Platform>(std::move(window.backend)), {}};
}

}  // namespace filmview
