// The measurements made of the shown state since the histograms were last cleared: the random
// numbers, the energy outcomes counted per n, the position or momentum outcomes, and the
// latest outcome, which the screen marks. A histogram holds the outcomes of one distribution:
// a measurement of another (another frame's position, another film's energy) starts it afresh,
// so that it always piles up towards the curve or the bars shown beside it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "film/Film.hpp"
#include "measurement/MeasurementRandom.hpp"
#include "measurement/Outcomes.hpp"

namespace filmview {

/// One outcome of a measurement.
struct Outcome {
  Observable observable = Observable::Energy;
  int n = 0;              // the eigenstate found, for the energy
  double fraction = 0;    // where on the grid, 0..1, for position and momentum
  long double value = 0;  // n, or the position or momentum found
};

/// The energy outcomes: how often each n was found, out of how many preparations.
class EnergyHistogram {
 public:
  void Add(int n);  // n in 0..80
  void Clear();
  std::uint64_t Count(int n) const { return counts_[n]; }
  std::uint64_t preparations() const { return preparations_; }
  /// The relative frequency of n; 0 before the first preparation.
  double Frequency(int n) const;

 private:
  std::array<std::uint64_t, kMaxCoefficientIndex + 1> counts_{};  // outcomes per n
  std::uint64_t preparations_ = 0;                                // Σ counts_
};

/// The position or momentum outcomes as fractions 0..1 of the grid, kept whole so that the
/// screen bins them by its own columns.
class GridHistogram {
 public:
  void Add(double fraction);
  void Clear() { outcomes_.clear(); }
  std::uint64_t preparations() const { return outcomes_.size(); }
  const std::vector<double>& outcomes() const { return outcomes_; }
  /// The outcomes counted in bins equal bins of the grid (bins > 0); fraction 1 is in the last.
  std::vector<std::uint64_t> Binned(int bins) const;

 private:
  std::vector<double> outcomes_;  // every outcome since the last clearing, in order
};

class Measurements {
 public:
  explicit Measurements(std::uint64_t seed) : random_(seed) {}

  /// Measures the energy of count fresh preparations of the state frame of the film shows,
  /// counting each outcome; returns the last, or nothing (and counts nothing) when the frame
  /// shows no state.
  std::optional<Outcome> MeasureEnergy(const StateRecord& film, int frame, int count = 1);

  /// Measures position or momentum (which) of count preparations whose distribution is the
  /// frame's levels on [−range, range]; returns the last outcome, or nothing for an empty frame.
  std::optional<Outcome> MeasureOnGrid(Observable which, const FrameBuffer& frame,
                                       long double range, int count = 1);

  /// Empties both histograms and forgets the latest outcome; the random numbers go on.
  void Clear();

  const EnergyHistogram& energy() const { return energy_; }
  const GridHistogram& grid() const { return grid_; }
  /// What the grid histogram's outcomes measured (position or momentum); nothing while empty.
  std::optional<Observable> gridObservable() const;
  /// Whether the energy histogram counts outcomes of the state frame of the film shows: what a
  /// number-state film's other frames, or another film, must not be shown beside.
  bool CountsEnergyOf(const StateRecord& film, int frame) const;
  /// Whether the grid histogram holds outcomes of which drawn from these levels: the frame the
  /// histogram belongs over.
  bool HoldsGridOf(Observable which, const FrameBuffer& frame) const;
  /// The latest outcome since the last clearing.
  const std::optional<Outcome>& latest() const { return latest_; }

 private:
  MeasurementRandom random_;                          // every outcome's numbers, from the one seed
  EnergyHistogram energy_;                            // energy outcomes of energyOf_
  EnergyDistribution energyOf_{};                     // the distribution energy_ counts
  GridHistogram grid_;                                // position or momentum outcomes of gridOf_
  Observable gridObservable_ = Observable::Position;  // what grid_ measured
  std::array<std::uint8_t, kMaxSampleIndex + 1> gridOf_{};  // the levels grid_ was drawn from
  int gridPoints_ = -1;                                     // their highest index
  std::optional<Outcome> latest_;                           // marked on the screen
};

}  // namespace filmview
