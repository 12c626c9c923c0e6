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

#include "platform/WebBackend.hpp"  // WebShownPicture
#include "platform/WebPage.hpp"
#include "player/Export.hpp"  // ExportPng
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

/// The page's film download as a GIF: writes the film file's GIF in the view (as --view names
/// it) into out, scale times the export size, as `filmview --export OUT --scale N --view VIEW
/// --film FILM` does, and returns its exit code. Called by the page while the run waits for the
/// browser, on a headless platform of its own that never waits.
extern "C" EMSCRIPTEN_KEEPALIVE int filmview_export(const char* film, const char* out,
                                                    const char* view, int scale) {
  return filmview::RunFilmview(
      {"--export", out, "--scale", std::to_string(scale), "--view", view, "--film", film},
      std::cout, std::cerr);
}

/// The page's picture download: the picture on the canvas (its view, mode and frame) as a PNG,
/// scale times the export size, as --export writes it; 1 when no picture is shown or it cannot
/// be written.
extern "C" EMSCRIPTEN_KEEPALIVE int filmview_export_shown(const char* out, int scale) {
  const filmview::Page* shown = filmview::WebShownPicture();
  if (!shown) return 1;
  const filmview::Status written = filmview::ExportPng(out, *shown, scale);
  if (!written) std::cerr << "filmview: " << written.message() << '\n';
  return written ? 0 : 1;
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
