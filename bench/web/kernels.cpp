// The page's numerical kernels in node, built as the page builds them (WebAssembly, 128-bit
// SIMD where asked): the Wigner map's first frame of the largest state against the preparation
// it replaces, and the largest film on one thread in double-double against long double. The best of
// a few runs each, beside its target; the ratio is taken in the same run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>  // std::memcmp: the same bits
#include <span>
#include <vector>

#include "film/FilmCompute.hpp"
#include "film/FrameWorkers.hpp"
#include "film/States.hpp"
#include "film/WignerMap.hpp"
#include "numerics/OscEigen.hpp"

namespace {

using namespace filmview;

constexpr int kRuns = 5;
constexpr int kWignerGrid = 194;  // the player's grid

double BestMs(const auto& work) {
  double best = 1e300;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto end = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
  }
  return best;
}

}  // namespace

int main() {
  InitOscEigen();
  Film film(kDensityRect, kCoefficientRect, kTimeRect, kPhaseRect, kTitleRect, 6.0L, 80, 254, 255);
  MakeSqueezedState(film);  // α = 1 + 1i, s = 0.5, θ = 0
  const std::span<const Complex> c(film.coefficients.data(), 81);
  std::vector<double> w(kWignerGrid * kWignerGrid), oldW(w.size());
  WignerMap map, oldMap;
  const double together = BestMs([&] {
    map.Prepare(c, film.xmax, kWignerGrid);
    map.Evaluate(0, w);
  });
  const double alone = BestMs([&] {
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
  Film quad(kDensityRect, kCoefficientRect, kTimeRect, kPhaseRect, kTitleRect, 6.0L, 80, 254, 255);
  MakeSqueezedState(quad);
  film.workers = std::make_unique<FrameWorkers>(1);
  quad.workers = std::make_unique<FrameWorkers>(1);
  const double pairs =
      BestMs([&] { (void)Compute(film, false, {}, FilmArithmetic::DoubleDouble); });
  const double longDouble =
      BestMs([&] { (void)Compute(quad, false, {}, FilmArithmetic::LongDouble); });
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
