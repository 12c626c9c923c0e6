// Speed of the density panel: one frame of the player's film drawn, panel cleared first, as
// playback does for every frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "display/DensityPanel.hpp"
#include "display/DensityViews.hpp"
#include "display/PanelLayout.hpp"  // the film's areas
#include "display/PhaseDrawing.hpp"
#include "display/ReImDrawing.hpp"
#include "display/ShapePanels.hpp"  // MakePhasePlane
#include "display/TracePanel.hpp"
#include "display/TwinMarks.hpp"
#include "display/WignerView.hpp"  // the view table's Wigner view
#include "film/FilmCompute.hpp"
#include "film/States.hpp"
#include "film/Traces.hpp"
#include "film/WaveFunction.hpp"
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

// The largest film the player makes: 81 coefficients, 255 frames of 256 samples.
std::unique_ptr<Film> LargestFilm(benchmark::State& state) {
  InitOscEigen();
  auto film = std::make_unique<Film>(kFilmPanels, 6.0L, 80, 254, 255);
  MakeSqueezedState(*film);
  FrameWorkers workers(1);
  if (Compute(*film, false, workers) != ComputeStatus::Done) state.SkipWithError("refused");
  return film;
}

PanelRect ViewArea(const Film& film) {
  PanelRect area = film.densityRect;
  area.y1 = static_cast<std::int16_t>(area.y1 + 12);  // below the line of figures
  return area;
}

// One frame of the Re/Im view once the film's eigenfunctions and scale are kept: ψ of the
// frame, then its curves, the frame advancing as playback advances it.
void BM_ReImViewFrame(benchmark::State& state) {
  const auto film = LargestFilm(state);
  Graphics graphics;
  WaveFunction wave;
  WaveSamples samples;
  const long double scale = wave.FilmScale(*film);
  int frame = 0;
  for (auto _ : state) {
    wave.Evaluate(*film, frame, samples);
    DrawReImFrame(graphics, ViewArea(*film), samples, scale, true);
    frame = frame == film->maxFrame ? 0 : frame + 1;
    benchmark::DoNotOptimize(graphics.PagePixels(0).data());
  }
}
BENCHMARK(BM_ReImViewFrame)->Unit(benchmark::kMillisecond);

// What showing the Re/Im view first costs: the eigenfunctions at the samples and the largest
// |ψ| over all 255 frames.
void BM_ReImFilmScale(benchmark::State& state) {
  const auto film = LargestFilm(state);
  for (auto _ : state) {
    WaveFunction wave;
    benchmark::DoNotOptimize(wave.FilmScale(*film));
  }
}
BENCHMARK(BM_ReImFilmScale)->Unit(benchmark::kMillisecond);

void BM_PhaseViewFrame(benchmark::State& state) {
  const auto film = LargestFilm(state);
  Graphics graphics;
  WaveFunction wave;
  WaveSamples samples;
  int frame = 0;
  for (auto _ : state) {
    wave.Evaluate(*film, frame, samples);
    DrawPhaseFrame(graphics, ViewArea(*film), *film->frames[frame], samples, true);
    frame = frame == film->maxFrame ? 0 : frame + 1;
    benchmark::DoNotOptimize(graphics.PagePixels(0).data());
  }
}
BENCHMARK(BM_PhaseViewFrame)->Unit(benchmark::kMillisecond);

// One frame of playback in a view of the table for the largest film, once the view keeps what
// it computes for the film: its figures, ψ of the frame and its drawing, the frame advancing as
// playback advances it.
void BM_ViewFrame(benchmark::State& state, const char* view) {
  const auto film = LargestFilm(state);
  FrameWorkers workers(1);
  Graphics graphics;
  DensityViews views(workers);
  views.Show(*FindView(view));
  views.DrawCurrentFrame(graphics, *film, true);  // keeps the eigenfunctions and the scale
  for (auto _ : state) {
    views.DrawCurrentFrame(graphics, *film, true);
    benchmark::DoNotOptimize(graphics.PagePixels(0).data());
  }
}
BENCHMARK_CAPTURE(BM_ViewFrame, reim, "reim")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ViewFrame, phase, "phase")->Unit(benchmark::kMillisecond);

// The trace panel redrawn for the next frame: the curves over the period and the cursor.
void BM_TracePanel(benchmark::State& state) {
  const auto film = LargestFilm(state);
  Graphics graphics;
  int frame = 0;
  for (auto _ : state) {
    DrawTracePanel(graphics, film->timeRect, *film, frame);
    frame = frame == film->maxFrame ? 0 : frame + 1;
    benchmark::DoNotOptimize(graphics.PagePixels(0).data());
  }
}
BENCHMARK(BM_TracePanel)->Unit(benchmark::kMillisecond);

// The twin of the next frame: its place, the marker below the axis, the phase panel redrawn
// under its dot.
void BM_ClassicalTwin(benchmark::State& state) {
  const auto film = LargestFilm(state);
  Graphics graphics;
  const PanelRect& r = film->phaseRect;
  int frame = 0;
  for (auto _ : state) {
    const PhasePoint twin = ClassicalTwin(*film, frame);
    DrawTwinMarker(graphics, film->densityRect, film->xmax, twin.x);
    DrawPhasePanel(graphics, *film);
    DrawTwinDot(graphics, MakePhasePlane(*film), {r.x1, r.y1, r.x2, r.y2}, twin);
    frame = frame == film->maxFrame ? 0 : frame + 1;
    benchmark::DoNotOptimize(graphics.PagePixels(0).data());
  }
}
BENCHMARK(BM_ClassicalTwin)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace filmview
