/*
 * Joins the back end, pages, console, keyboard and screen, and answers the keyboard's snapshot
 * requests: the guard sees the path first, then the shown picture is copied to a page and written
 * as PNG.
 */
#include "platform/Platform.hpp"

#include <iostream>  // the one line about a snapshot that could not be written

#include "platform/Png.hpp"  // WritePng

namespace filmview {

// backend_ is declared before keyboard_ and screen_ and so is set first; both use the member
// because the parameter has been moved from.
Platform::Platform(std::unique_ptr<Backend> backend)
    : backend_(std::move(backend)),
      keyboard_(backend_.get(), backend_->AtScriptEnd()),
      screen_(*backend_, graphics_, console_, keyboard_) {
  keyboard_.SetSnapshotWriter([this](const std::string& path) { return TakeSnapshot(path); });
}

bool Platform::TakeSnapshot(const std::string& path) {
  // Without a guard the default Status counts as leave to write.
  Status written = snapshotGuard_ ? snapshotGuard_(path) : Status();
  if (written) written = WriteSnapshot(screen_, path);
  if (!written) std::cerr << "filmview: cannot write the snapshot " << written.message() << "\n";
  return written.ok();
}

Status WriteSnapshot(Screen& screen, const std::string& path, SystemCalls& calls) {
  auto picture = std::make_unique<Page>();
  screen.ShownPicture(*picture);
  return WritePng(path, *picture, calls);
}

}  // namespace filmview
