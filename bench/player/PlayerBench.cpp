// Speed of showing: a full redraw of the static panels, the start-up of a headless player that
// finds no film and computes the default one, and the export of that film's animation.
#include <benchmark/benchmark.h>
#include <stdlib.h>  // mkdtemp

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "PlayerTestAccess.hpp"   // RedrawPanels alone
#include "film/FilmCompute.hpp"   // Compute
#include "film/States.hpp"        // MakeSqueezedState
#include "numerics/OscEigen.hpp"  // InitOscEigen
#include "platform/HeadlessBackend.hpp"
#include "platform/Platform.hpp"
#include "player/Filmview.hpp"  // RunFilmview
#include "player/Player.hpp"

namespace filmview {

namespace fs = std::filesystem;

namespace {

// Every benchmark runs in its own empty directory, so that no film file is found.
class EmptyDirectory {
 public:
  EmptyDirectory() {
    std::string pattern = (fs::temp_directory_path() / "bench-player-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
    dir_ = pattern;
    fs::current_path(dir_);
  }
  EmptyDirectory(const EmptyDirectory&) = delete;
  EmptyDirectory& operator=(const EmptyDirectory&) = delete;
  ~EmptyDirectory() {
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }
  void Clear() const {
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
  }

 private:
  fs::path previous_ = fs::current_path();  // where the benchmark program was started
  fs::path dir_;                            // the empty directory worked in
};

// A full redraw with the default squeezed film: time, phase-space, coefficient and title
// panels, the density axes and the catalog, on both pages.
void BM_RedrawPanels(benchmark::State& state) {
  const EmptyDirectory dir;
  InitOscEigen();
  Platform platform(std::make_unique<HeadlessBackend>());
  Screen& screen = platform.screen();
  FilmCatalog catalog;
  (void)catalog.Init(kCatalogRect);
  screen.InitScreen();
  screen.ClearBothPages();
  Film film(kDensityRect, kCoefficientRect, kTimeRect, kPhaseRect, kTitleRect, kFirstWidth,
            kFirstMaxCoefficient, kFirstMaxFrame, kFirstMaxPoint);
  MakeSqueezedState(film);
  if (Compute(film, false) != ComputeStatus::Done) state.SkipWithError("default film refused");
  std::ostringstream messages;
  Player player(screen, film, catalog, messages);
  for (auto _ : state) {
    PlayerTestAccess(player).RedrawPanels();
    benchmark::DoNotOptimize(screen.graphics().PagePixels(0).data());
  }
}
BENCHMARK(BM_RedrawPanels)->Unit(benchmark::kMillisecond);

// Runs filmview as the shell would, in an emptied directory, once per iteration.
void RunInEmptyDirectory(benchmark::State& state, const std::vector<std::string>& arguments) {
  const EmptyDirectory dir;
  for (auto _ : state) {
    state.PauseTiming();
    dir.Clear();
    state.ResumeTiming();
    std::ostringstream out, err;
    if (RunFilmview(arguments, out, err) != 0) state.SkipWithError(err.str().c_str());
  }
}

// From the command line to the first frame shown: the default film computed and saved.
void BM_StartupDefaultFilm(benchmark::State& state) {
  RunInEmptyDirectory(state, {"--headless", "--keys", "{Esc}"});
}
BENCHMARK(BM_StartupDefaultFilm)->Unit(benchmark::kMillisecond);

// The whole `filmview --export film.gif` of a directory without films: start-up, the default
// film computed and saved, its 16 frames drawn and written as a looping GIF.
void BM_ExportDefaultGif(benchmark::State& state) {
  RunInEmptyDirectory(state, {"--export", "film.gif"});
}
BENCHMARK(BM_ExportDefaultGif)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace filmview

using namespace filmview;

BENCHMARK_MAIN();
