// Speed of the builder: one update as a dragged hand makes it (the held level set from the
// pointer, the density of the state N = 20 at one time on 255 points, the figures), the same
// with the screen's changed parts drawn, and opening the builder on a grid.
#include <benchmark/benchmark.h>

#include <cmath>

#include "display/BuilderLayout.hpp"
#include "display/BuilderScreen.hpp"
#include "display/StateBuilder.hpp"
#include "film/FrameWorkers.hpp"
#include "numerics/OscEigen.hpp"
#include "platform/Graphics.hpp"

namespace filmview {

namespace {

constexpr int kLevels = 20;
constexpr int kMaxPoint = 255;

// Levels 0..20 set at points around their clocks, level 20 held.
void BuildTwentyLevels(StateBuilder& builder) {
  for (int n = 0; n < kLevels; ++n) {
    const PicturePoint c = ClockCentre(n);
    builder.SetFromPoint(n, c.x + (n % 7) - 3, c.y - kClockRadius / 2 + n % 5);
  }
  const PicturePoint c = ClockCentre(kLevels);
  builder.Press(c.x + kClockRadius, c.y);
}

// The pointer's next point: round the held clock, one degree on.
PicturePoint NextPoint(int i) {
  const PicturePoint c = ClockCentre(kLevels);
  const double angle = i * 0.0174533;
  return {c.x + static_cast<int>(18 * std::cos(angle)),
          c.y - static_cast<int>(18 * std::sin(angle))};
}

void BM_BuilderUpdate(benchmark::State& state) {
  InitOscEigen();
  FrameWorkers workers(1);
  StateBuilder builder;
  builder.SetGrid(6, kMaxPoint, workers);
  builder.SetTime(1);
  BuildTwentyLevels(builder);
  int i = 0;
  for (auto _ : state) {
    const PicturePoint p = NextPoint(++i);
    builder.Move(p.x, p.y);
    benchmark::DoNotOptimize(builder.density().levels.data());
  }
}
BENCHMARK(BM_BuilderUpdate);

void BM_BuilderUpdateDrawn(benchmark::State& state) {
  InitOscEigen();
  FrameWorkers workers(1);
  StateBuilder builder;
  builder.SetGrid(6, kMaxPoint, workers);
  BuildTwentyLevels(builder);
  Graphics graphics;
  int i = 0;
  for (auto _ : state) {
    const PicturePoint p = NextPoint(++i);
    builder.Move(p.x, p.y);
    DrawBuilderState(graphics, builder);
    DrawBuilderClocks(graphics, builder);
    benchmark::DoNotOptimize(graphics.PagePixels(0).data());
  }
}
BENCHMARK(BM_BuilderUpdateDrawn);

void BM_BuilderOpen(benchmark::State& state) {
  InitOscEigen();
  FrameWorkers workers(1);
  StateBuilder builder;
  for (auto _ : state) {
    builder.SetGrid(6, kMaxPoint, workers);
    benchmark::DoNotOptimize(builder.density().levels.data());
  }
}
BENCHMARK(BM_BuilderOpen);

}  // namespace

}  // namespace filmview
