// Speed of the density panel: one frame of the player's film drawn, panel cleared first, as
// playback does for every frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "display/DensityPanel.hpp"
#include "display/DensityViews.hpp"
#include "display/PanelLayout.hpp"  // the film's areas
#include "display/WignerView.hpp"   // the view table's Wigner view
#include "film/FilmCompute.hpp"
#include "film/States.hpp"
#include "numerics/OscEigen.hpp"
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

// One frame of playback in the Wigner view of the largest state (N 80, 255 frames) once the
// state is prepared: the map at the frame's time, coloured, with its figures and marks.
void BM_WignerViewFrame(benchmark::State& state) {
  InitOscEigen();
  Film film(kFilmPanels, 6.0L, 80, 254, 255);
  MakeSqueezedState(film);
  FrameWorkers workers(1);
  if (Compute(film, false, workers) != ComputeStatus::Done) state.SkipWithError("refused");
  Graphics graphics;
  DensityViews views(workers);
  views.Show(*FindView("wigner"));
  views.DrawCurrentFrame(graphics, film, true);  // prepares the state
  for (auto _ : state) {
    views.DrawCurrentFrame(graphics, film, true);
    benchmark::DoNotOptimize(graphics.PagePixels(0).data());
  }
}
BENCHMARK(BM_WignerViewFrame)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace filmview
