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

/// The moments of Σ c_n e^{−int} φ_n for the coefficients given (normalised here), from ⟨a⟩,
/// ⟨a²⟩ and ⟨a†a⟩, which turn with e^{−it} and e^{−2it}.
Moments MomentsOf(std::span<const Complex> coefficients, long double t);

/// The moments of the state frame i of the film shows: for number-state films eigenstate i
/// (none beyond N), else the film's coefficients at t = 2π·i/(F + 1).
Moments FrameMoments(const StateRecord& film, int frame);

/// The smallest and largest Δx·Δp over the film's F + 1 frames (invalid frames left out).
struct ProductRange {
  long double smallest = 0;
  long double largest = 0;
  bool valid = false;
};
ProductRange UncertaintyRange(const StateRecord& film);

}  // namespace filmview
