// The page's numerical kernels in node, built as the page builds them (WebAssembly, 128-bit
// SIMD where asked): the Wigner map's first frame of the largest state against the preparation
// it replaces, and the largest film on one thread in double-double against long double. The
// best of a few runs each, by turns, beside its target; the ratio is taken in the same run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>  // std::memcmp: the same bits
#include <span>
#include <utility>  // std::pair
#include <vector>

#include "display/PanelLayout.hpp"  // kFilmPanels: the player's film
#include "film/FilmCompute.hpp"
#include "film/FrameWorkers.hpp"
#include "film/States.hpp"
#include "film/WignerMap.hpp"
#include "numerics/OscEigen.hpp"

namespace {

using namespace filmview;

constexpr int kRuns = 7;
constexpr int kWignerGrid = 194;  // the player's grid

double Ms(const auto& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// The best times of two pieces of work run by turns, so that a load that comes and goes
// weighs on both alike.
std::pair<double, double> BestByTurns(const auto& first, const auto& second) {
  std::pair<double, double> best{1e300, 1e300};
  for (int i = 0; i < kRuns; ++i) {
    best.first = std::min(best.first, Ms(first));
    best.second = std::min(best.second, Ms(second));
  }
  return best;
}

}  // namespace

int main() {
  InitOscEigen();
  Film film(kFilmPanels, 6.0L, 80, 254, 255);
  MakeSqueezedState(film);  // α = 1 + 1i, s = 0.5, θ = 0
  const std::span<const Complex> c(film.coefficients.data(), 81);
  std::vector<double> w(kWignerGrid * kWignerGrid), oldW(w.size());
  WignerMap map, oldMap;
  const auto [together, alone] = BestByTurns(
      [&] {
        map.Prepare(c, film.xmax, kWignerGrid);
        map.Evaluate(0, w);
      },
      [&] {
        oldMap.PrepareOneByOne(c, film.xmax, kWignerGrid);
        oldMap.Evaluate(0, oldW);
      });
  map.Evaluate(0, w);
  int differ = 0;
  for (std::size_t i = 0; i < w.size(); ++i)
    differ += std::memcmp(&w[i], &oldW[i], sizeof(double)) != 0;
  std::printf(
      "node: Wigner first frame of the largest state: %.1f ms (target <= 15 on a quiet "
      "core), one point after another %.1f ms, %.2f times as fast; %d of %zu values differ\n",
      together, alone, alone / together, differ, w.size());
  // The largest film in long double (113-bit software quad here) and in double-double, which
  // the page computes in: at least 3 times as fast, with the same levels and shapes.
  Film quad(kFilmPanels, 6.0L, 80, 254, 255);
  MakeSqueezedState(quad);
  FrameWorkers workers(1);
  const auto [pairs, longDouble] =
      BestByTurns([&] { (void)Compute(film, false, workers, {}, FilmArithmetic::DoubleDouble); },
                  [&] { (void)Compute(quad, false, workers, {}, FilmArithmetic::LongDouble); });
  int levels = 0, shapes = 0;
  for (int i = 0; i <= film.maxFrame; ++i) {
    shapes += std::memcmp(&film.shapes[i], &quad.shapes[i], sizeof(FrameShape)) != 0;
    for (int j = 0; j <= film.maxPoint; ++j)
      levels += film.frames[i]->levels[j] != quad.frames[i]->levels[j];
  }
  std::printf(
      "node: largest film (N 80, F 254, P 255) on one thread: double-double %.0f ms, long double "
      "(quad) %.0f ms, %.2f times as fast (target >= 3); %d levels and %d shapes differ\n",
      pairs, longDouble, longDouble / pairs, levels, shapes);
  return 0;
}
