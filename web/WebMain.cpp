// filmview in a web page: the program's runs one after another in the page's folder, which the
// browser keeps between visits; a first visit computes the default film as in an empty folder
// and then finds the coefficient files of stategen and their films there.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <emscripten.h>  // EMSCRIPTEN_KEEPALIVE
#include <unistd.h>      // chdir

#include "display/PanelLayout.hpp"  // kFilmPanels: the player's film
#include "film/FilmCompute.hpp"     // Compute in either arithmetic
#include "film/FrameWorkers.hpp"
#include "film/States.hpp"              // MakeSqueezedState
#include "numerics/OscEigen.hpp"        // InitOscEigen
#include "platform/web/WebBackend.hpp"  // WebShownPicture
#include "platform/web/WebPage.hpp"
#include "player/Filmview.hpp"
#include "player/pictures/Export.hpp"  // ExportPng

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

/// For the page's benchmark: the milliseconds that the largest film (N 80, F 254, P 255, the
/// default squeezed state) takes on this thread, summed in double-double (doubleDouble 1, as
/// the page computes films) or in long double, the 113-bit quad done in software.
extern "C" EMSCRIPTEN_KEEPALIVE double filmview_time_largest_film(int doubleDouble) {
  using namespace filmview;
  InitOscEigen();
  auto film = std::make_unique<Film>(kFilmPanels, 6.0L, 80, 254, 255);
  MakeSqueezedState(*film);
  FrameWorkers workers(1);
  const double start = emscripten_get_now();
  const ComputeStatus status =
      Compute(*film, false, workers, {},
              doubleDouble != 0 ? FilmArithmetic::DoubleDouble : FilmArithmetic::LongDouble);
  return status == ComputeStatus::Done ? emscripten_get_now() - start : -1;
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
