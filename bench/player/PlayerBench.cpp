// Speed of showing: a full redraw of the static panels, the start-up of a headless player that
// finds no film and computes the default one, the start-up in a large folder of oddly named
// films, found by the search or named by a start list, and the export of that film's animation.
#include <benchmark/benchmark.h>
#include <stdlib.h>  // mkdtemp

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PlayerTestAccess.hpp"     // RedrawPanels alone
#include "display/PanelLayout.hpp"  // the areas of the film and the catalog
#include "film/FilmCompute.hpp"     // Compute
#include "film/States.hpp"          // MakeSqueezedState
#include "numerics/OscEigen.hpp"    // InitOscEigen
#include "platform/Platform.hpp"
#include "platform/headless/HeadlessBackend.hpp"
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
  (void)catalog.Init(kCatalogPage);
  screen.InitScreen();
  screen.ClearBothPages();
  Film film(kFilmPanels, kFirstWidth, kFirstMaxCoefficient, kFirstMaxFrame, kFirstMaxPoint);
  MakeSqueezedState(film);
  FrameWorkers workers(ComputeThreadCount());
  if (Compute(film, false, workers) != ComputeStatus::Done)
    state.SkipWithError("default film refused");
  std::ostringstream messages;
  Player player(screen, film, workers, catalog, messages);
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

// Writes the default film into the current folder beside 100,000 other files; false, with the
// benchmark skipped, when the film cannot be written.
bool WriteLargeFolder(benchmark::State& state) {
  std::ostringstream out, err;
  if (RunFilmview({"--headless", "--keys", "{Esc}"}, out, err) != 0) {
    state.SkipWithError(err.str().c_str());
    return false;
  }
  for (int i = 0; i < 100000; ++i) std::ofstream("other" + std::to_string(i) + ".dat");
  return true;
}

void TimeStartUps(benchmark::State& state) {
  for (auto _ : state) {
    std::ostringstream out, err;
    if (RunFilmview({"--headless", "--keys", "{Esc}"}, out, err) != 0)
      state.SkipWithError(err.str().c_str());
  }
}

// Start-up in a folder of 100,000 other files and 100 films named in CJK and in CP437 bytes
// from an old disk, none of them spelled on disk as the system shows it: the folder is listed
// once and every film found in that listing (it was 13 s when each name re-read the folder).
void BM_StartupLargeFolderOddNames(benchmark::State& state) {
  const EmptyDirectory dir;
  if (!WriteLargeFolder(state)) return;
  for (int i = 0; i < 50; ++i) {
    fs::copy_file("squeeze1.osz", "\xE6\x98\xA0\xE7\x94\xBB" + std::to_string(i) + ".osz");
    fs::copy_file("squeeze1.osz", "Film\x84" + std::to_string(i) + ".osz");
  }
  fs::remove("squeeze1.osz");
  TimeStartUps(state);
  if (fs::exists("squeeze1.osz")) state.SkipWithError("no film of the folder was shown");
}
BENCHMARK(BM_StartupLargeFolderOddNames)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same folder with a start list naming its 100 films in other letters than on disk
// (FILM00.OSZ as "film00", CJK and CP437 names with ".OSZ"): the folder is listed once for
// the whole list and each film read where that listing found it (it was 14.6 s when each line
// listed the folder twice).
void BM_StartupLargeFolderStartList(benchmark::State& state) {
  const EmptyDirectory dir;
  if (!WriteLargeFolder(state)) return;
  std::ofstream list("QUORVEL.INI", std::ios::binary);
  for (int i = 0; i < 100; ++i) {
    const std::string digits = (i < 10 ? "0" : "") + std::to_string(i);
    const std::string stem = i < 50   ? "FILM" + digits
                             : i < 75 ? "\xE6\x98\xA0\xE7\x94\xBB" + digits
                                      : "Film\x84" + digits;
    fs::copy_file("squeeze1.osz", stem + ".OSZ");
    list << (i < 50 ? "film" + digits : stem) << "\r\n";
  }
  list.close();
  fs::remove("squeeze1.osz");
  TimeStartUps(state);
  if (fs::exists("squeeze1.osz")) state.SkipWithError("no film of the start list was shown");
}
BENCHMARK(BM_StartupLargeFolderStartList)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

}  // namespace filmview

using namespace filmview;

BENCHMARK_MAIN();
