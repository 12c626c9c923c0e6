/*
 * Samples the moments of each frame into traces, with NaN standing for an invalid frame so that
 * index i stays frame i, and rotates a starting mean through the phase plane as its classical
 * counterpart. RangeOf skips the same NaN marks. ClassicalTwin takes its start from FrameMoments
 * and its time from FrameTime, so it keeps step with the traces.
 */
#include "film/Traces.hpp"

#include <cmath>
#include <limits>

namespace filmview {

namespace {

constexpr long double kNoValue = std::numeric_limits<long double>::quiet_NaN();

PhasePoint MeanOf(const Moments& m) {
  return m.valid ? PhasePoint{m.meanX, m.meanP, true} : PhasePoint{};
}

}  // namespace

FilmTraces TracesOf(const StateRecord& film) {
  FilmTraces traces;
  const int frames = film.maxFrame + 1;
  traces.meanX.reserve(frames);
  traces.meanP.reserve(frames);
  traces.product.reserve(frames);
  for (int i = 0; i < frames; ++i) {
    const Moments m = FrameMoments(film, i);
    traces.meanX.push_back(m.valid ? m.meanX : kNoValue);
    traces.meanP.push_back(m.valid ? m.meanP : kNoValue);
    traces.product.push_back(m.valid ? m.Product() : kNoValue);
  }
  return traces;
}

ValueRange RangeOf(std::span<const long double> values) {
  ValueRange range;
  for (const long double v : values) {
    // Without this a leading NaN would become both ends and stay there, since comparisons with NaN
    // are false.
    if (std::isnan(v)) continue;
    if (!range.valid || v < range.smallest) range.smallest = v;
    if (!range.valid || v > range.largest) range.largest = v;
    range.valid = true;
  }
  return range;
}

PhasePoint ClassicalOrbit(PhasePoint start, long double t) {
  if (!start.valid) return start;
  const long double c = std::cos(t);
  const long double s = std::sin(t);
  // A clockwise turn in the (x, p) plane: from (1, 0), t = π/2 gives (0, −1).
  return {start.x * c + start.p * s, start.p * c - start.x * s, true};
}

PhasePoint ClassicalTwin(const StateRecord& film, int frame) {
  if (!HasTime(film.kind)) return MeanOf(FrameMoments(film, frame));
  return ClassicalOrbit(MeanOf(FrameMoments(film, 0)), FrameTime(film, frame));
}

long double PeriodFraction(const StateRecord& film, int frame) {
  return static_cast<long double>(frame) / (film.maxFrame + 1);
}

}  // namespace filmview
