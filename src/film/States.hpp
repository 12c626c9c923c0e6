// The coefficient vectors of oscillator states: coherent and squeezed states, and the
// normalised superposition of two of them. The operations read the state's parameters (α, s,
// θ, N) from the record's fields and serve the player's film and the generator's record alike.
#pragma once

#include "film/Film.hpp"

namespace filmview {

/// kind := coherent; c_0..c_N := e^{−|α|²/2} α^n / √(n!), not renormalised.
void MakeCoherentState(StateRecord& state);

/// kind := squeezed; c_0..c_N := the squeezed coherent state of α, s and θ, normalised over
/// 0..N (c_1 is written even when N = 0).
void MakeSqueezedState(StateRecord& state);

/// The share of the norm of a whole coherent or squeezed state (its expansion over every n)
/// that the coefficients c_0..c_N hold.
struct NormCoverage {
  long double held = 1;  // Σ |c_n|² over n = 0..N, as a share of the whole state's norm
  int needed = 0;        // the fewest coefficients (N + 1) that hold kEnoughNorm; 0: not even 81
};

/// The share of the norm below which the coefficients of a film misrepresent its state.
inline constexpr long double kEnoughNorm = 0.99L;

/// Returns how much of the state of the record's kind, α, s, θ and N its coefficients hold;
/// a kind other than coherent and squeezed is held whole. Leaves the record as it is.
NormCoverage CoverageOf(const StateRecord& state);

/// Returns Σ |c_n|² over n = 0..N, summed in order.
long double NormSquared(const StateRecord& state);

/// Scales c_0..c_N to unit norm; their norm must be positive and finite.
void Normalise(StateRecord& state);

/// Copies all 81 coefficients into savedCoefficients.
void CopyToSaved(StateRecord& state);

/// c_n := c_n + saved_n for n = 0..N, normalised to 1, kind := coefficient file; returns false
/// and changes nothing when the two vectors cancel entirely (or the sum is not finite).
bool AddSavedAndNormalise(StateRecord& state);

}  // namespace filmview
