// What one measurement of the shown state can answer and how likely each answer is: the
// energy (outcome n with probability |c_n|²), and position or momentum drawn from a frame's
// levels joined linearly between its grid points, so that a loaded film, whose densities are
// gone, is measured from what it shows. And the picture after an energy measurement: the
// eigenstate's density on the film's grid.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "film/Film.hpp"
#include "measurement/MeasurementRandom.hpp"

namespace filmview {

/// What a measurement asks: the energy, or the position or momentum at the shown time.
enum class Observable : std::uint8_t { Energy, Position, Momentum };

/// The probability of each energy outcome n = 0..80, in the state that frame of the film
/// shows.
using EnergyDistribution = std::array<double, kMaxCoefficientIndex + 1>;

/// Returns |c_n|² of the film's coefficients normalised over n = 0..N (0 above N); for a
/// number-state film 1 at n = frame, the eigenstate that frame shows. All zero when there is
/// no state to measure: a zero or non-finite vector, or a number-state frame beyond N.
EnergyDistribution EnergyProbabilities(const StateRecord& film, int frame);

/// Draws index n with probability weights[n] / Σ weights (weights not negative); nothing when
/// no weight is positive. An index of weight 0 is never drawn.
std::optional<int> DrawIndex(std::span<const double> weights, MeasurementRandom& random);

/// Draws a point of the frame's grid with the density of its levels 0..maxPoint joined
/// linearly between samples, as a fraction of the grid: 0 at sample 0, 1 at sample maxPoint.
/// Nothing for a frame whose levels are all 0.
std::optional<double> DrawOnGrid(const FrameBuffer& frame, MeasurementRandom& random);

/// Returns the value of a grid fraction on [−range, range]: the position or momentum a
/// fraction from DrawOnGrid stands for.
long double GridValue(double fraction, long double range);

/// Returns the frame a collapse to eigenstate n shows: |φ_n|² at the film's P + 1 points of
/// [−xmax, xmax], sampled as the film computation samples, on its own scale (its largest
/// density at level 255). The film is not changed.
FrameBuffer EigenstateFrame(const StateRecord& film, int n);

}  // namespace filmview
