// The film computation: from the film's coefficient vector, the frames of |ψ(x,t)|² over one
// period, each frame's shape, the two extreme frames and the excitation-number statistics.
#pragma once

#include <cstdint>
#include <functional>  // FrameShown
#include <memory>
#include <span>

#include "film/Film.hpp"
#include "film/FrameWorkers.hpp"  // the threads a computation is lent

namespace filmview {

enum class ComputeStatus { Done, ZeroNorm, BadPointCount, TooManyFrames, TooManyCoefficients };

/// Called after each finished frame, while its levels are still on the preview scale.
using FrameShown = std::function<void(const FrameBuffer&)>;

/// Computes the film's frames, shapes, extreme frames and statistics, sharing the frames out
/// over workers; refuses, changing nothing, input outside its domain.
ComputeStatus Compute(Film& film, bool numberStates, FrameWorkers& workers,
                      const FrameShown& frameShown = {});

/// The density of a state that changes often at one time, on a fixed grid: the builder's
/// picture follows every move of a hand with it. φ_0..φ_80 are sampled once per grid, so that
/// each new state costs one phase and one sum per sample, summed as a film's frames are.
class StateDensity {
 public:
  StateDensity();
  ~StateDensity();
  StateDensity(const StateDensity&) = delete;
  StateDensity& operator=(const StateDensity&) = delete;

  /// Samples the eigenfunctions at maxPoint + 1 points over [−xmax, xmax] (1 ≤ maxPoint ≤ 255,
  /// xmax positive) on workers.
  void SetGrid(long double xmax, std::uint16_t maxPoint, FrameWorkers& workers);
  long double xmax() const { return xmax_; }
  std::uint16_t maxPoint() const { return maxPoint_; }

  /// Writes |ψ(x_j, t)|² of the state c_0..c_N given (at most 81, normalised here; a vector
  /// without a norm gives 0 everywhere) into frame's densities and preview levels, and sets its
  /// maxPoint; SetGrid must have been called.
  void Sample(std::span<const Complex> coefficients, long double t, FrameBuffer& frame) const;

 private:
  std::unique_ptr<EigenSamples> samples_ =
      std::make_unique<EigenSamples>();  // φ_k(x_j) of the grid
  long double xmax_ = 0;                 // the grid's half-width
  std::uint16_t maxPoint_ = 1;           // the grid's highest sample index P
};

/// A short English text for a refusal, for messages.
const char* ComputeStatusText(ComputeStatus status);

}  // namespace filmview
