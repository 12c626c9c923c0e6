// Speed of the film computation for the player's default film and for the largest film the
// frame pool and the coefficient array allow, on one thread; and the largest film on as many
// threads as the player takes (ComputeThreadCount: the processors, at most 8, or
// FILMVIEW_THREADS).
#include <benchmark/benchmark.h>
#include <unistd.h>  // isatty: colours on a terminal only

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "display/PanelLayout.hpp"  // the film's areas
#include "film/FilmCompute.hpp"
#include "film/FrameWorkers.hpp"
#include "film/MomentumFilm.hpp"
#include "film/States.hpp"
#include "film/WignerMap.hpp"
#include "numerics/OscEigen.hpp"

namespace filmview {

namespace {

std::unique_ptr<Film> SqueezedFilm(int n, int frames, int points) {
  InitOscEigen();
  auto film =
      std::make_unique<Film>(kFilmPanels, 6.0L, static_cast<std::uint8_t>(n),
                             static_cast<std::uint8_t>(frames), static_cast<std::uint16_t>(points));
  MakeSqueezedState(*film);  // α = 1 + 1i, s = 0.5, θ = 0
  return film;
}

void RunCompute(benchmark::State& state, int n, int frames, int points, int threads = 1) {
  auto film = SqueezedFilm(n, frames, points);
  FrameWorkers workers(threads);
  state.counters["threads"] = workers.Threads();
  for (auto _ : state) {
    if (Compute(*film, false, workers) != ComputeStatus::Done) state.SkipWithError("refused");
    benchmark::DoNotOptimize(film->frames[0]->levels);
  }
}

void BM_ComputeDefaultFilm(benchmark::State& state) {
  RunCompute(state, 59, 15, 127);
}
void BM_ComputeLargestFilm(benchmark::State& state) {
  RunCompute(state, 80, 254, 255);
}
void BM_ComputeLargestFilmParallel(benchmark::State& state) {
  RunCompute(state, 80, 254, 255, ComputeThreadCount());
}

// The momentum frames of the largest film: the same computation with turned coefficients.
void BM_ComputeMomentumLargestFilm(benchmark::State& state) {
  auto film = SqueezedFilm(80, 254, 255);
  auto momentum = SqueezedFilm(80, 254, 255);
  FrameWorkers workers(1);  // like BM_ComputeLargestFilm
  for (auto _ : state) {
    if (ComputeMomentumFilm(*film, *momentum, workers) != ComputeStatus::Done)
      state.SkipWithError("refused");
    benchmark::DoNotOptimize(momentum->frames[0]->levels);
  }
}

// The Wigner view of the largest state on the player's 194 × 194 grid: preparing the state
// and its first frame, then each further frame of a period.
constexpr int kWignerGrid = 194;

void BM_WignerFirstFrame(benchmark::State& state) {
  auto film = SqueezedFilm(80, 254, 255);
  std::vector<double> w(kWignerGrid * kWignerGrid);
  for (auto _ : state) {
    WignerMap map;
    map.Prepare(std::span<const Complex>(film->coefficients.data(), 81), film->xmax, kWignerGrid);
    map.Evaluate(0, w);
    benchmark::DoNotOptimize(w.data());
  }
}

void BM_WignerNextFrame(benchmark::State& state) {
  auto film = SqueezedFilm(80, 254, 255);
  std::vector<double> w(kWignerGrid * kWignerGrid);
  WignerMap map;
  map.Prepare(std::span<const Complex>(film->coefficients.data(), 81), film->xmax, kWignerGrid);
  int frame = 0;
  for (auto _ : state) {
    map.Evaluate(kTwoPi / 255 * (++frame % 255), w);
    benchmark::DoNotOptimize(w.data());
  }
}

}  // namespace

BENCHMARK(BM_ComputeDefaultFilm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeLargestFilm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeMomentumLargestFilm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WignerFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WignerNextFrame)->Unit(benchmark::kMillisecond);
// Wall time: the work is on other threads than the one measured.
BENCHMARK(BM_ComputeLargestFilmParallel)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {

// The console's report, keeping the wall time of each benchmark for the comparison at the end.
class TimeKeeper : public benchmark::ConsoleReporter {
 public:
  TimeKeeper() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        milliseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> milliseconds;
};

// How much faster the threads compute the largest film than one thread does, in this run,
// against 0.6 times the threads the machine gives (its processors, at most 8).
void ReportSpeedUp(const TimeKeeper& times) {
  const auto one = times.milliseconds.find("BM_ComputeLargestFilm");
  const auto all = times.milliseconds.find("BM_ComputeLargestFilmParallel");
  if (one == times.milliseconds.end() || all == times.milliseconds.end() || all->second <= 0) {
    return;
  }
  const double target = 0.6 * ThreadCountFor(nullptr, UsableProcessors());
  std::printf("largest film on %d threads: %.2f times as fast as on one (target >= %.2f)\n",
              ComputeThreadCount(), one->second / all->second, std::max(target, 1.0));
}

}  // namespace

}  // namespace filmview

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  filmview::TimeKeeper times;
  benchmark::RunSpecifiedBenchmarks(&times);
  filmview::ReportSpeedUp(times);
  benchmark::Shutdown();
  return 0;
}
