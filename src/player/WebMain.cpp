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

#include "film/FilmCompute.hpp"  // Compute in either arithmetic
#include "film/FrameWorkers.hpp"
#include "film/States.hpp"        // MakeSqueezedState
#include "numerics/OscEigen.hpp"  // InitOscEigen
#include "platform/WebPage.hpp"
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

/// For the page's benchmark: the milliseconds that the largest film (N 80, F 254, P 255, the
/// default squeezed state) takes on this thread, summed in double-double (doubleDouble 1, as
/// the page computes films) or in long double, the 113-bit quad done in software.
extern "C" EMSCRIPTEN_KEEPALIVE double filmview_time_largest_film(int doubleDouble) {
  using namespace filmview;
  InitOscEigen();
  auto film = std::make_unique<Film>(kDensityRect, kCoefficientRect, kTimeRect, kPhaseRect,
                                     kTitleRect, 6.0L, 80, 254, 255);
  MakeSqueezedState(*film);
  film->workers = std::make_unique<FrameWorkers>(1);
  const double start = emscripten_get_now();
  const ComputeStatus status =
      Compute(*film, false, {},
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
    StoreFolder();
    arguments = PendingRunArguments();
    if (arguments.empty()) arguments = WaitForNextRun();
  }
}
