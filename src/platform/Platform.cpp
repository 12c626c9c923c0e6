#include "platform/Platform.hpp"

#include <iostream>  // the one line about a snapshot that could not be written

#include "platform/Png.hpp"  // WritePng

namespace filmview {

Platform::Platform(std::unique_ptr<Backend> backend)
    : backend_(std::move(backend)),
      keyboard_(backend_.get(), backend_->AtScriptEnd()),
      screen_(*backend_, graphics_, console_, keyboard_) {
  keyboard_.SetSnapshotWriter([this](const std::string& path) {
    bool ok = WriteSnapshot(screen_, path);
    if (!ok) std::cerr << "filmview: cannot write the snapshot " << path << "\n";
    return ok;
  });
}

bool WriteSnapshot(Screen& screen, const std::string& path, SystemCalls& calls) {
  auto picture = std::make_unique<Page>();
  screen.ShownPicture(*picture);
  return WritePng(path, *picture, calls).ok();
}

}  // namespace filmview
