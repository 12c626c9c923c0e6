// Position and momentum of a film's frames: the means and spreads of x and p, from the
// coefficient vector through the ladder operators, without any grid.
#pragma once

#include <span>

#include "film/Film.hpp"

namespace filmview {

/// Means and standard deviations of x and p in one state, oscillator units (ħ = m = ω = 1).
struct Moments {
  long double meanX = 0;
  long double meanP = 0;
  long double deltaX = 0;
  long double deltaP = 0;
  bool valid = false;  // false for a vector without a positive, finite norm

  long double Product() const { return deltaX * deltaP; }
};

/// The sums over a coefficient vector from which its moments at any time follow: ⟨a⟩, ⟨a²⟩ and
/// ⟨a†a⟩ at t = 0, each still times the squared norm.
struct LadderSums {
  Complex lower;           // Σ √n c*_{n−1} c_n
  Complex lowerTwice;      // Σ √(n(n−1)) c*_{n−2} c_n
  long double number = 0;  // Σ n |c_n|²
  long double norm = 0;    // Σ |c_n|²
};

/// The ladder sums of the coefficients given; one pass over them.
LadderSums LadderSumsOf(std::span<const Complex> coefficients);

/// The moments at time t of the state whose ladder sums are given: ⟨a⟩ turns with e^{−it} and
/// ⟨a²⟩ with e^{−2it}, ⟨a†a⟩ stays. Costs two SetCis, whatever the length of the vector.
Moments MomentsAt(const LadderSums& sums, long double t);

/// The moments of Σ c_n e^{−int} φ_n for the coefficients given (normalised here), from ⟨a⟩,
/// ⟨a²⟩ and ⟨a†a⟩, which turn with e^{−it} and e^{−2it}.
Moments MomentsOf(std::span<const Complex> coefficients, long double t);

/// The time of frame i of the film: 2π·i/(F + 1), as the film computation phases it.
long double FrameTime(const StateRecord& film, int frame);

/// The moments of the state frame i of the film shows: for number-state films eigenstate i
/// (none beyond N), else the film's coefficients at t = 2π·i/(F + 1).
Moments FrameMoments(const StateRecord& film, int frame);

/// The smallest and largest of some values; invalid when there was none.
struct ValueRange {
  long double smallest = 0;
  long double largest = 0;
  bool valid = false;
};
using ProductRange = ValueRange;

/// The smallest and largest Δx·Δp over the film's F + 1 frames (invalid frames left out).
ProductRange UncertaintyRange(const StateRecord& film);

}  // namespace filmview
