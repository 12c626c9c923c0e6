// Speed of showing: a full redraw of the static panels, the start-up of a headless player that
// finds no film and computes the default one, the start-up in a large folder of oddly named
// films, found by the search or named by a start list, and the export of that film's animation.
// The largest film exported as a GIF, and its frames encoded against the whole frames of before.
#include <benchmark/benchmark.h>
#include <gif_lib.h>  // DGifSlurp: the largest film's export read back
#include <stdlib.h>   // mkdtemp

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ComposedGif.hpp"          // ComposeGif: the export's frames as shown
#include "PlayerTestAccess.hpp"     // RedrawPanels alone
#include "display/PanelLayout.hpp"  // the areas of the film and the catalog
#include "film/FilmCompute.hpp"     // Compute
#include "film/States.hpp"          // MakeSqueezedState
#include "numerics/OscEigen.hpp"    // InitOscEigen
#include "platform/Platform.hpp"
#include "platform/headless/HeadlessBackend.hpp"
#include "player/Filmview.hpp"  // RunFilmview
#include "player/Player.hpp"
#include "player/pictures/Export.hpp"       // kExportWidth, SourceRow, ScaledRow
#include "player/pictures/GifEncoding.hpp"  // EncodeGif, both writers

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

// The largest film (N 80, F 254, P 255) computed from the default film's values, as big.osz in
// the current folder; false, with the benchmark skipped, when it cannot be made.
bool WriteLargestFilm(benchmark::State& state) {
  std::ostringstream out, err;
  const std::string keys =
      "Q{Enter}{Enter}{Enter}{Enter}{Enter}254{Enter}255{Enter}80{Enter}big{Enter}";
  if (RunFilmview({"--headless", "--keys", "{Esc}"}, out, err) != 0 ||
      RunFilmview({"--headless", "--film", "squeeze1.osz", "--keys", keys}, out, err) != 0 ||
      !fs::exists("big.osz")) {
    state.SkipWithError(("the largest film was not made: " + err.str()).c_str());
    return false;
  }
  return true;
}

double Megabytes(std::size_t bytes) {
  return static_cast<double>(bytes) / 1e6;
}

// `filmview --export big.gif --scale N` of the largest film, from start-up to the file written
// (255 frames drawn and encoded); its size beside the target (at most 2 s and 4 MB at scale 4,
// where whole frames took 9.5-11.4 s and 9.6-11 MB).
void BM_ExportLargestGif(benchmark::State& state) {
  const EmptyDirectory dir;
  if (!WriteLargestFilm(state)) return;
  const std::string scale = std::to_string(state.range(0));
  for (auto _ : state) {
    std::ostringstream out, err;
    if (RunFilmview({"--export", "big.gif", "--scale", scale, "--film", "big.osz"}, out, err) != 0)
      state.SkipWithError(err.str().c_str());
  }
  state.counters["MB"] = Megabytes(fs::file_size("big.gif"));
  if (state.range(0) == 4) {
    state.counters["target_s"] = 2;
    state.counters["target_MB"] = 4;
  }
}
BENCHMARK(BM_ExportLargestGif)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(2);

using Pages = std::vector<std::unique_ptr<Page>>;

// The screens of the largest film, read back from its export at the export size: each screen
// row is the first export row that shows it.
Pages LargestFilmPages(benchmark::State& state) {
  Pages pages;
  std::ostringstream out, err;
  if (!WriteLargestFilm(state) ||
      RunFilmview({"--export", "big.gif", "--film", "big.osz"}, out, err) != 0)
    return pages;
  int error = 0;
  GifFileType* gif = DGifOpenFileName("big.gif", &error);
  if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
    state.SkipWithError("the largest film's export cannot be read");
    return pages;
  }
  const std::vector<std::vector<GifByteType>> frames = ComposeGif(gif);
  if (frames.empty()) state.SkipWithError("the largest film's export cannot be composed");
  for (const auto& canvas : frames) {
    auto& page = pages.emplace_back(std::make_unique<Page>());
    for (int y = kExportHeight - 1; y >= 0; --y)
      std::copy_n(canvas.begin() + static_cast<std::ptrdiff_t>(y) * kExportWidth, kScreenWidth,
                  page->begin() + static_cast<std::ptrdiff_t>(SourceRow(y)) * kScreenWidth);
  }
  DGifCloseFile(gif, &error);
  return pages;
}

// The encoding that the changed rectangles replace: every frame whole and opaque.
std::size_t EncodeWholeFrames(const Pages& pages, int scale, GifWriter& writer) {
  const int width = kExportWidth * scale, height = kExportHeight * scale;
  if (!writer.Start(width, height)) return 0;
  std::vector<std::uint8_t> pixels;
  for (const auto& page : pages) {
    pixels.clear();
    for (int y = 0; y < height; ++y) {
      const std::vector<std::uint8_t> row = ScaledRow(*page, y, scale);
      pixels.insert(pixels.end(), row.begin(), row.end());
    }
    if (!writer.Frame({0, 0, width, height}, 2, kGifOpaque, pixels)) return 0;
  }
  const auto bytes = writer.Finish();
  return bytes ? bytes->size() : 0;
}

std::size_t EncodeChanges(const Pages& pages, int scale, GifWriter& writer) {
  const auto bytes = EncodeGif(
      pages.size(), [&](std::size_t i, Page& page) { page = *pages[i]; }, 2, scale, writer);
  return bytes ? bytes->size() : 0;
}

double SecondsOf(const auto& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The largest film's 255 screens encoded as changed rectangles at scale range(0), by giflib
// (range(1) 0) or by the page's own LZW writer (1), timed. Beside it, in the same run: for
// giflib, the whole frames that it replaces (x_faster and x_smaller: that code's time and size
// over this one's); for the page's writer, giflib with the same rectangles (page_vs_giflib:
// size over giflib's, at most 1.5).
void BM_GifLargestFilm(benchmark::State& state) {
  const EmptyDirectory dir;
  const Pages pages = LargestFilmPages(state);
  if (pages.empty()) return;
  const int scale = static_cast<int>(state.range(0));
  const bool own = state.range(1) == 1;
  std::size_t bytes = 0;
  double seconds = 0;
  for (auto _ : state) {
    const double taken = SecondsOf(
        [&] { bytes = EncodeChanges(pages, scale, own ? *MakeLzwGifWriter() : *MakeGifWriter()); });
    state.SetIterationTime(taken);
    seconds += taken;
  }
  seconds /= static_cast<double>(state.iterations());
  std::size_t otherBytes = 0;
  const double otherSeconds = SecondsOf([&] {
    otherBytes = own ? EncodeChanges(pages, scale, *MakeGifWriter())
                     : EncodeWholeFrames(pages, scale, *MakeGifWriter());
  });
  const double sizeRatio = static_cast<double>(otherBytes) / static_cast<double>(bytes);
  state.counters["MB"] = Megabytes(bytes);
  if (own) {
    state.counters["page_vs_giflib"] = 1 / sizeRatio;
    state.counters["target_vs_giflib"] = 1.5;
    state.counters["x_faster_than_giflib"] = otherSeconds / seconds;
  } else {
    state.counters["x_faster"] = otherSeconds / seconds;
    state.counters["x_smaller"] = sizeRatio;
    if (scale == 1) state.counters["target_x_smaller"] = 2;
  }
  if (bytes == 0 || otherBytes == 0) state.SkipWithError("an encoder failed");
}
BENCHMARK(BM_GifLargestFilm)
    ->ArgsProduct({{1, 4}, {0, 1}})
    ->ArgNames({"scale", "own_lzw"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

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
