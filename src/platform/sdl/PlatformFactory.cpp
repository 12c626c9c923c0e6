/*
 * Picks a back end by kind and hands its ownership to a new Platform.
 */
#include "platform/Platform.hpp"
#include "platform/headless/HeadlessBackend.hpp"
#include "platform/sdl/SdlBackend.hpp"

namespace filmview {

Result<std::unique_ptr<Platform>> CreatePlatform(BackendKind kind) {
  if (kind == BackendKind::Headless)
    return std::make_unique<Platform>(std::make_unique<HeadlessBackend>());
  auto window = CreateSdlBackend();
  // The failure status goes to the caller here, before window is dereferenced.
  if (!window) return Result<std::unique_ptr<Platform>>::Failed(window.status());
  return std::make_unique<Platform>(std::move(*window));
}

}  // namespace filmview
