// The Wigner function W(x,p,t) of a film's state on a square grid of phase space. The
// oscillator turns W rigidly, so in polar coordinates W = Σ_d Re(R_d(r)·e^{−id(θ+t)}): the
// radial parts R_d come once per state from the normalised Laguerre recurrence (stable where
// the power series of the eigenfunctions is not), and each time t is then one short sum per
// point, shared by the eight points that the grid's symmetries map onto each other.
#pragma once

#include <span>
#include <vector>

#include "film/Film.hpp"
#include "film/FrameWorkers.hpp"

namespace filmview {

class FrameWorkers;

class WignerMap {
 public:
  /// Prepares the map of Σ c_n φ_n (normalised here) at the centres of size × size equal cells
  /// covering [−xmax, xmax]²; size is even. A vector without a positive, finite norm, or a
  /// width that is not positive and finite, gives a map of zeros. The grid points' radial
  /// parts are shared out over workers when there are any.
  void Prepare(std::span<const Complex> coefficients, long double xmax, int size,
               FrameWorkers* workers = nullptr);

  /// Prepare as it was, one grid point's recurrences after another on this thread: the same
  /// map, kept to compare speed and values with.
  void PrepareOneByOne(std::span<const Complex> coefficients, long double xmax, int size);

  /// W at time t at every grid point: out[row · size + column] for x = Coordinate(column) and
  /// p = Coordinate(row); out holds at least size² values.
  void Evaluate(double t, std::span<double> out) const;
  /// The same, the grid's points shared out over workers' threads (each point is written by
  /// one thread), so that playback's own thread keeps a share only.
  void Evaluate(double t, std::span<double> out, FrameWorkers& workers) const;

  int size() const { return size_; }
  /// The coordinate of grid index i, the same on both axes.
  double Coordinate(int i) const { return (2 * i + 1 - size_) * step_; }
  /// The area of one cell, for sums that stand for integrals over the plane.
  double CellArea() const { return 4 * step_ * step_; }

 private:
  // One point (a, b) with a ≥ b > 0 in odd multiples of step_, standing for its eight images.
  struct Orbit {
    int a = 0;
    int b = 0;
    double qRe = 1;  // e^{−iθ} of the point
    double qIm = 0;
  };

  void PrepareRadialParts(std::span<const Complex> coefficients, long double xmax, int size,
                          FrameWorkers* workers, bool together);

  int size_ = 0;
  double step_ = 0;  // half a cell
  int stride_ = 0;   // radial parts kept per orbit: d = 0..stride_ − 1, zero past the last used
  std::vector<Orbit> orbits_;
  std::vector<double> radialRe_;  // R_d of orbit k at [k · stride_ + d]
  std::vector<double> radialIm_;

  // e^{−idt} for d = 0..stride_ − 1.
  void Phases(double t, std::vector<double>& eRe, std::vector<double>& eIm) const;
  // W at the images of orbits [first, last).
  void EvaluateOrbits(std::size_t first, std::size_t last, const std::vector<double>& eRe,
                      const std::vector<double>& eIm, std::span<double> out) const;
};

}  // namespace filmview
