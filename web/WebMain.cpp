// filmview in a web page: the program's runs one after another in the page's folder, which the
// browser keeps between visits; a first visit computes the default film as in an empty folder
// and then finds the coefficient files of stategen and their films there.
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include <emscripten.h>  // EMSCRIPTEN_KEEPALIVE
#include <unistd.h>      // chdir

#include "platform/web/WebPage.hpp"
#include "player/Filmview.hpp"

namespace filmview {

namespace {

constexpr const char* kFolder = "/films";
constexpr const char* kSeed = "/seed";  // embedded in the page at build time

bool FolderIsEmpty() {
  std::error_code error;
  return std::filesystem::is_empty(kFolder, error) && !error;
}

}  // namespace

}  // namespace filmview

/// The page's picture downloads: writes the GIF or PNG of the film file into out, scale times
/// the export size, as `filmview --export OUT --scale N --film FILM` does, and returns its exit
/// code. Called by the page while the run waits for the browser, on a headless platform of its
/// own that never waits.
extern "C" EMSCRIPTEN_KEEPALIVE int filmview_export(const char* film, const char* out, int scale) {
  return filmview::RunFilmview({"--export", out, "--scale", std::to_string(scale), "--film", film},
                               std::cout, std::cerr);
}

using namespace filmview;

int main() {
  MountStoredFolder(kFolder);
  if (chdir(kFolder) != 0) std::cerr << "filmview: cannot enter " << kFolder << '\n';
  // A first visit starts as in an empty folder; the coefficient files and their films come
  // once the catalog has been read, and are listed after the default film.
  if (FolderIsEmpty()) FillFolderAfterStartUp(kSeed);
  std::vector<std::string> arguments;
  for (;;) {
    RunFilmview(arguments, std::cout, std::cerr);
    arguments = PendingRunArguments();
    if (arguments.empty()) arguments = WaitForNextRun();
  }
}
