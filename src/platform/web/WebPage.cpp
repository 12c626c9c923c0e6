/*
 * Wraps calls into the page's script so that the rest of the program sees plain C++ functions.
 * Mounting the folder and waiting for the next run suspend the caller until the script's promise
 * settles; the other two calls return without awaiting one. Run arguments arrive as one text that
 * the JavaScript side allocates and Lines splits and frees.
 */
#include "platform/web/WebPage.hpp"

#include <emscripten.h>

#include <cstdlib>  // free: the strings the page hands over

namespace filmview {

namespace {

EM_ASYNC_JS(void, PageMountStoredFolder, (const char* path),
            { await Module.filmviewPage.mountStoredFolder(UTF8ToString(path)); });
EM_JS(void, PageFillFolderAfterStartUp, (const char* seedDir),
      { Module.filmviewPage.fillFolderAfterStartUp(UTF8ToString(seedDir)); });
// The next run's arguments, one a line, in memory the caller frees.
EM_ASYNC_JS(char*, PageWaitForNextRun, (), {
  const text = await Module.filmviewPage.waitForNextRun();
  const size = lengthBytesUTF8(text) + 1;
  const buffer = _malloc(size);
  stringToUTF8(text, buffer, size);
  return buffer;
});
EM_JS(char*, PagePendingRun, (), {
  const text = Module.filmviewPage.takePendingRun();
  const size = lengthBytesUTF8(text) + 1;
  const buffer = _malloc(size);
  stringToUTF8(text, buffer, size);
  return buffer;
});

// Takes ownership of text, which must come from malloc. Empty lines are dropped, so "a\n\nb" gives
// two arguments and an empty text gives none.
std::vector<std::string> Lines(char* text) {
  std::vector<std::string> lines;
  std::string line;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c != '\n') {
      line += *c;
    } else if (!line.empty()) {
      lines.push_back(std::move(line));
      line.clear();
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  std::free(text);
  return lines;
}

}  // namespace

void MountStoredFolder(const std::string& path) {
  PageMountStoredFolder(path.c_str());
}

void FillFolderAfterStartUp(const std::string& seedDir) {
  PageFillFolderAfterStartUp(seedDir.c_str());
}

std::vector<std::string> WaitForNextRun() {
  return Lines(PageWaitForNextRun());
}

std::vector<std::string> PendingRunArguments() {
  return Lines(PagePendingRun());
}

}  // namespace filmview
