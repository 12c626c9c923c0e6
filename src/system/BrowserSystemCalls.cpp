// The system calls of the web page. Its files live in the browser's memory, and the folder the
// page keeps between visits is also in the browser's storage (IndexedDB), one record a file.
// A file is on the disk there once its record is: a rename into the kept folder stores the
// complete new content as one transaction before the name changes in memory, and a removal
// from it deletes the record first. So a film saved is either the old or the new one in the
// storage too, and a save is reported only after the storage has it. Temporary files are
// never stored: they are only ever renamed from, never to.
#include <emscripten.h>  // EM_JS, EM_ASYNC_JS: the page's store (web/filmview-page.js)

#include <filesystem>
#include <string>
#include <system_error>

#include "system/SystemCalls.hpp"

namespace filmview {

namespace {

// Whether the page keeps the file at this absolute path in the browser's storage.
EM_JS(int, StoreKeeps, (const char* path), {
  const store = Module.filmviewStore;
  return store && store.keeps(UTF8ToString(path)) ? 1 : 0;
});
// Stores the content of from under the name to, then renames from to it; 1 once both are done.
EM_ASYNC_JS(int, StoreRename, (const char* from, const char* to), {
  return (await Module.filmviewStore.rename(UTF8ToString(from), UTF8ToString(to))) ? 1 : 0;
});
// Deletes the stored record of the file, then the file; 1 once both are done.
EM_ASYNC_JS(int, StoreRemove, (const char* path),
            { return (await Module.filmviewStore.remove(UTF8ToString(path))) ? 1 : 0; });

std::string Absolute(const std::string& diskPath) {
  std::error_code error;
  const auto path = std::filesystem::absolute(diskPath, error);
  return error ? diskPath : path.lexically_normal().string();
}

class BrowserSystemCalls final : public SystemCalls {
 public:
  bool Rename(const std::string& from, const std::string& to) override {
    const std::string target = Absolute(to);
    if (StoreKeeps(target.c_str()) == 0) return SystemCalls::Rename(from, to);
    return StoreRename(Absolute(from).c_str(), target.c_str()) != 0;
  }

  bool Remove(const std::string& diskPath) override {
    const std::string target = Absolute(diskPath);
    if (StoreKeeps(target.c_str()) == 0) return SystemCalls::Remove(diskPath);
    return StoreRemove(target.c_str()) != 0;
  }
};

}  // namespace

SystemCalls& RealSystemCalls() {
  static BrowserSystemCalls calls;  // stateless: forwards to the browser's memory and storage
  return calls;
}

}  // namespace filmview
