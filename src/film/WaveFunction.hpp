// The wave function ψ(x,t) of a film's frames at the film's own samples, summed from its
// coefficients over the same eigenfunctions as its density: what the views of ψ itself (its
// real and imaginary parts) and of its phase draw.
#pragma once

#include <array>
#include <cmath>
#include <vector>

#include "film/Film.hpp"
#include "film/FilmKey.hpp"  // FilmKey: when the kept values must be computed again

namespace filmview {

/// ψ of one frame at samples j = 0..maxPoint, x_j = −xmax + 2·xmax·j/P as the density's.
struct WaveSamples {
  std::array<long double, kMaxSampleIndex + 1> re{};
  std::array<long double, kMaxSampleIndex + 1> im{};
  int maxPoint = 0;    // samples 0..maxPoint hold values
  bool valid = false;  // false: the frame has no state, and every value is 0

  /// |ψ| at sample j.
  long double Abs(int j) const { return std::hypot(re[j], im[j]); }
  /// arg ψ at sample j, in [−π, π]; 0 where ψ is 0.
  long double Arg(int j) const { return std::atan2(im[j], re[j]); }
};

/// Evaluates ψ for the frames of a film. Keeps the eigenfunctions at the film's samples, and the
/// film's largest |ψ|, until the film's state changes, so that a frame costs one sum per sample.
class WaveFunction {
 public:
  /// Fills out with ψ of frame 0..F: for a film with time its coefficients (normalised here) at
  /// the frame's time; for a number-state film eigenstate i at t = 0, none beyond N.
  void Evaluate(const StateRecord& film, int frame, WaveSamples& out);

  /// The largest |ψ| over every sample of every frame, so that a view scaled by it keeps one
  /// scale over the film; 0 when no frame has a state.
  long double FilmScale(const StateRecord& film);

 private:
  void Prepare(const StateRecord& film);
  void EigenstateAt(int n, WaveSamples& out) const;
  void SumAt(const StateRecord& film, long double t, WaveSamples& out) const;

  FilmKey key_;                   // the state the kept values belong to
  int n_ = -1;                    // its highest coefficient index, at most 80
  int points_ = -1;               // its highest sample index, 1 to 255
  bool prepared_ = false;         // key_, phi_ and norm_ describe a film
  std::vector<long double> phi_;  // φ_k(x_j) at [j · (N + 1) + k]
  long double norm_ = 0;          // 1/√(Σ|c_n|²), 0 for a vector without a norm
  long double scale_ = -1;        // the film's largest |ψ|; negative until first asked for
};

}  // namespace filmview
