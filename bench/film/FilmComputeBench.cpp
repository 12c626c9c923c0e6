// Speed of the film computation for the player's default film and for the largest film the
// frame pool and the coefficient array allow.
#include <benchmark/benchmark.h>

#include <memory>

#include "film/FilmCompute.hpp"
#include "film/States.hpp"
#include "numerics/OscEigen.hpp"

namespace filmview {

namespace {

std::unique_ptr<Film> SqueezedFilm(int n, int frames, int points) {
  InitOscEigen();
  auto film =
      std::make_unique<Film>(kDensityRect, kCoefficientRect, kTimeRect, kPhaseRect, kTitleRect,
                             6.0L, static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(frames),
                             static_cast<std::uint16_t>(points));
  MakeSqueezedState(*film);  // α = 1 + 1i, s = 0.5, θ = 0
  return film;
}

void RunCompute(benchmark::State& state, int n, int frames, int points) {
  auto film = SqueezedFilm(n, frames, points);
  for (auto _ : state) {
    if (Compute(*film, false) != ComputeStatus::Done) state.SkipWithError("refused");
    benchmark::DoNotOptimize(film->frames[0]->levels);
  }
}

void BM_ComputeDefaultFilm(benchmark::State& state) {
  RunCompute(state, 59, 15, 127);
}
void BM_ComputeLargestFilm(benchmark::State& state) {
  RunCompute(state, 80, 254, 255);
}

}  // namespace

BENCHMARK(BM_ComputeDefaultFilm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeLargestFilm)->Unit(benchmark::kMillisecond);

}  // namespace filmview

using namespace filmview;

BENCHMARK_MAIN();
