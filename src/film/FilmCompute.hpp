// The film computation: from the film's coefficient vector, the frames of |ψ(x,t)|² over one
// period, each frame's shape, the two extreme frames and the excitation-number statistics.
#pragma once

#include <cstdint>
#include <functional>  // FrameShown
#include <limits>
#include <memory>
#include <span>

#include "film/Film.hpp"
#include "film/FrameWorkers.hpp"  // the threads a computation is lent

namespace filmview {

enum class ComputeStatus { Done, ZeroNorm, BadPointCount, TooManyFrames, TooManyCoefficients };

/// Called after each finished frame, while its levels are still on the preview scale.
using FrameShown = std::function<void(const FrameBuffer&)>;

/// The arithmetic of the sums over the eigenfunctions: long double throughout, or double-double
/// (about 106 bits in pairs of doubles), which gives the same levels and shapes and is several
/// times faster where long double is a quad done in software. Frames whose values leave the
/// range that double-double keeps exact are summed in long double all the same.
enum class FilmArithmetic { LongDouble, DoubleDouble };

/// This build's: double-double where long double has more bits than the x87's 64 (a software
/// quad, as in the web page), else long double, so that x87 films stay as they are to the bit.
inline constexpr FilmArithmetic kFilmArithmetic = std::numeric_limits<long double>::digits > 64
                                                      ? FilmArithmetic::DoubleDouble
                                                      : FilmArithmetic::LongDouble;

/// Computes the film's frames, shapes, extreme frames and statistics, sharing the frames out
/// over workers; refuses, changing nothing, input outside its domain.
ComputeStatus Compute(Film& film, bool numberStates, FrameWorkers& workers,
                      const FrameShown& frameShown = {},
                      FilmArithmetic arithmetic = kFilmArithmetic);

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
