// Speed of the film computation for the player's default film and for the largest film the
// frame pool and the coefficient array allow, on one thread; and the largest film on as many
// threads as the player takes (ComputeThreadCount: the processors, at most 8, or
// FILMVIEW_THREADS), with its speed-up over one thread as counters, so that every output
// format of the benchmark library carries it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>  // steady_clock: the wall time of the one-thread runs and of the timed loop
#include <cstdio>
#include <map>
#include <memory>
#include <span>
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

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The mean wall time of computing the film on one thread, over half a second of runs.
double OneThreadSeconds(Film& film) {
  FrameWorkers one(1);
  const auto start = Clock::now();
  int runs = 0;
  do {
    Compute(film, false, one);
    ++runs;
  } while (runs < 3 || SecondsSince(start) < 0.5);
  return SecondsSince(start) / runs;
}

// The largest film on the player's threads. Its counters: how many times as fast as on one
// thread (timed here on the same film), and the target, 0.6 times the threads the machine
// gives (its processors, at most 8), at least 1.
void BM_ComputeLargestFilmParallel(benchmark::State& state) {
  auto film = SqueezedFilm(80, 254, 255);
  const double one = OneThreadSeconds(*film);
  FrameWorkers workers(ComputeThreadCount());
  const auto start = Clock::now();
  for (auto _ : state) {
    if (Compute(*film, false, workers) != ComputeStatus::Done) state.SkipWithError("refused");
    benchmark::DoNotOptimize(film->frames[0]->levels);
  }
  const double all = SecondsSince(start) / static_cast<double>(state.iterations());
  state.counters["threads"] = workers.Threads();
  state.counters["speedup"] = one / all;
  state.counters["target"] = std::max(0.6 * ThreadCountFor(nullptr, UsableProcessors()), 1.0);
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

// Seconds that work takes once.
double SecondsOf(const auto& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The first frame of a state with the grid points' recurrences run together on threads (1: on
// the calling thread alone); in the same iterations the preparation it replaces, one point's
// recurrences after another, so that x_faster holds under any load (target: at most 15 ms on
// one quiet core, from about 75 ms). Each map is kept from one state to the next, as the view
// keeps its own.
void RunWignerFirstFrame(benchmark::State& state, int threads) {
  auto film = SqueezedFilm(80, 254, 255);
  const std::span<const Complex> c(film->coefficients.data(), 81);
  std::vector<double> w(kWignerGrid * kWignerGrid);
  FrameWorkers workers(threads);
  WignerMap map, oldMap;
  double seconds = 0, oldSeconds = 0;
  for (auto _ : state) {
    const double taken = SecondsOf([&] {
      map.Prepare(c, film->xmax, kWignerGrid, &workers);
      map.Evaluate(0, w);
    });
    state.SetIterationTime(taken);
    seconds += taken;
    oldSeconds += SecondsOf([&] {
      oldMap.PrepareOneByOne(c, film->xmax, kWignerGrid);
      oldMap.Evaluate(0, w);
    });
    benchmark::DoNotOptimize(w.data());
  }
  state.counters["threads"] = workers.Threads();
  state.counters["x_faster"] = oldSeconds / seconds;
  state.counters["old_ms"] = 1e3 * oldSeconds / static_cast<double>(state.iterations());
  if (threads == 1) state.counters["target_ms"] = 15;
}

void BM_WignerFirstFrame(benchmark::State& state) {
  RunWignerFirstFrame(state, 1);
}

void BM_WignerFirstFrameParallel(benchmark::State& state) {
  RunWignerFirstFrame(state, ComputeThreadCount());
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
BENCHMARK(BM_WignerFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_WignerFirstFrameParallel)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_WignerNextFrame)->Unit(benchmark::kMillisecond);
// Wall time: the work is on other threads than the one measured.
BENCHMARK(BM_ComputeLargestFilmParallel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace filmview

BENCHMARK_MAIN();
