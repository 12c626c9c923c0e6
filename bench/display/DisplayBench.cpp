// Speed of the density panel: one frame of the player's film drawn, panel cleared first, as
// playback does for every frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "display/DensityPanel.hpp"
#include "platform/Graphics.hpp"

namespace filmview {

namespace {

void BM_DrawFrame(benchmark::State& state) {
  Graphics graphics;
  FrameBuffer frame(127);
  for (int i = 0; i <= 127; ++i) {
    // A wave packet off centre: the usual mix of steep and flat segments.
    const double x = (i - 80) / 12.0;
    frame.levels[i] = static_cast<std::uint8_t>(255 * std::exp(-x * x));
  }
  const PanelRect density = Inside(kDensityRect, kDensityMargin);
  for (auto _ : state) {
    Draw(graphics, frame, density, true);
    benchmark::DoNotOptimize(graphics.PagePixels(0).data());
  }
}
BENCHMARK(BM_DrawFrame);

}  // namespace

}  // namespace filmview
