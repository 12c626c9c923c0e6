// The momentum density of a film: |ψ̃(p,t)|² over [−xmax, xmax] in p, as a film of its own. The
// eigenfunctions are their own Fourier transforms up to (−i)^n, so it is the film computation
// once more with each coefficient turned by (−i)^n.
#pragma once

#include "film/Film.hpp"
#include "film/FilmCompute.hpp"

namespace filmview {

/// Returns coefficient c multiplied by (−i)^n, exactly: parts swapped and signs changed.
Complex TurnedCoefficient(Complex c, int n);

/// Computes into target the momentum frames of source's state, quantised against their own
/// largest density like any film; number-state films give |φ_n(p)|². Source is not changed;
/// target's state fields become source's with turned coefficients. The frames are shared out
/// over workers.
ComputeStatus ComputeMomentumFilm(const Film& source, Film& target, FrameWorkers& workers);

}  // namespace filmview
