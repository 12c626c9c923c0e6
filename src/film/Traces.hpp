// The film's motion over its period: ⟨x⟩, ⟨p⟩ and Δx·Δp of every frame, and the classical
// particle that starts where the state's mean does. For the oscillator the two agree at every
// time: the means move on the classical orbit whatever the state.
#pragma once

#include <span>
#include <vector>

#include "film/Film.hpp"
#include "film/Moments.hpp"  // ValueRange

namespace filmview {

/// ⟨x⟩, ⟨p⟩ and Δx·Δp of frames 0..F, in frame order; NaN for a frame without a state (a
/// number-state frame beyond N, coefficients without a positive, finite norm).
struct FilmTraces {
  std::vector<long double> meanX;
  std::vector<long double> meanP;
  std::vector<long double> product;
};

/// The traces of the film's F + 1 frames, each frame's moments as FrameMoments gives them.
FilmTraces TracesOf(const StateRecord& film);

/// The smallest and largest of values, NaNs left out; invalid when every value is NaN.
ValueRange RangeOf(std::span<const long double> values);

/// A point (x, p) of the phase plane; invalid where there is no state to place.
struct PhasePoint {
  long double x = 0;
  long double p = 0;
  bool valid = false;
};

/// Where a classical particle of the oscillator that starts at `start` is at time t:
/// x(t) = x₀ cos t + p₀ sin t, p(t) = p₀ cos t − x₀ sin t.
PhasePoint ClassicalOrbit(PhasePoint start, long double t);

/// The film's classical twin at frame 0..F: the particle started at frame 0's ⟨x⟩ and ⟨p⟩ and
/// moved on for the frame's time. A number-state film has no time: each frame's twin rests at
/// that eigenstate's own mean.
PhasePoint ClassicalTwin(const StateRecord& film, int frame);

/// Frame i's time as a share of the period, i / (F + 1): 0.25 for frame 4 of 16.
long double PeriodFraction(const StateRecord& film, int frame);

}  // namespace filmview
