/*
 * Draws repeated measurement outcomes from one frame's distribution and collects them in
 * histograms, one for energy and one for grid observables. Each histogram belongs to the
 * distribution saved beside it: measuring a different one clears the old counts first, so outcomes
 * of different states never mix. Both kinds of measurement share the random engine and the latest
 * outcome.
 */
#include "measurement/Measurements.hpp"

#include <algorithm>
#include <cmath>
#include <span>

namespace filmview {

void EnergyHistogram::Add(int n) {
  ++counts_[n];
  ++preparations_;
}

void EnergyHistogram::Clear() {
  counts_.fill(0);
  preparations_ = 0;
}

double EnergyHistogram::Frequency(int n) const {
  return preparations_ == 0 ? 0 : static_cast<double>(counts_[n]) / preparations_;
}

void GridHistogram::Add(double fraction) {
  // Clamping keeps the bin index computed in Binned from going negative.
  outcomes_.push_back(std::clamp(fraction, 0.0, 1.0));
}

std::vector<std::uint64_t> GridHistogram::Binned(int bins) const {
  std::vector<std::uint64_t> counts(static_cast<std::size_t>(std::max(bins, 1)), 0);
  const double last = static_cast<double>(counts.size() - 1);
  for (const double f : outcomes_) {
    // The last bin includes its upper edge: with 4 bins, 0.5 goes to bin 2, and 1.0, which would
    // give 4, goes to bin 3.
    ++counts[static_cast<std::size_t>(std::min(std::floor(f * counts.size()), last))];
  }
  return counts;
}

std::optional<Outcome> Measurements::MeasureEnergy(const StateRecord& film, int frame, int count) {
  const EnergyDistribution p = EnergyProbabilities(film, frame);
  // Returning before the histogram is touched keeps earlier counts when nothing can be drawn.
  if (std::all_of(p.begin(), p.end(), [](double v) { return v == 0; })) return std::nullopt;
  if (!CountsEnergyOf(film, frame)) {
    energy_.Clear();
    energyOf_ = p;
  }
  for (int i = 0; i < count; ++i) {
    const int n = *DrawIndex(p, random_);
    energy_.Add(n);
    latest_ = Outcome{Observable::Energy, n, 0, static_cast<long double>(n)};
  }
  return latest_;
}

std::optional<Outcome> Measurements::MeasureOnGrid(Observable which, const FrameBuffer& frame,
                                                   long double range, int count) {
  // Points run from 0 to maxPoint inclusive, hence the extra one.
  const auto levels = std::span(frame.levels).first(frame.maxPoint + 1u);
  if (frame.maxPoint < 1 || std::all_of(levels.begin(), levels.end(), [](int l) { return l == 0; }))
    return std::nullopt;
  if (!HoldsGridOf(which, frame)) {
    grid_.Clear();
    gridObservable_ = which;
    gridPoints_ = frame.maxPoint;
    std::copy(levels.begin(), levels.end(), gridOf_.begin());
  }
  for (int i = 0; i < count; ++i) {
    const double f = *DrawOnGrid(frame, random_);
    grid_.Add(f);
    // The histogram keeps the fraction, not the scaled value, so a different range does not clear
    // it.
    latest_ = Outcome{which, 0, f, GridValue(f, range)};
  }
  return latest_;
}

bool Measurements::CountsEnergyOf(const StateRecord& film, int frame) const {
  // Probabilities are compared, not frame numbers, so frames with exactly equal distributions add
  // to the same counts.
  return energy_.preparations() > 0 && EnergyProbabilities(film, frame) == energyOf_;
}

bool Measurements::HoldsGridOf(Observable which, const FrameBuffer& frame) const {
  const auto levels = std::span(frame.levels).first(frame.maxPoint + 1u);
  return grid_.preparations() > 0 && which == gridObservable_ && frame.maxPoint == gridPoints_ &&
         std::equal(levels.begin(), levels.end(), gridOf_.begin());
}

// The engine is not reseeded, so later draws continue its sequence.
void Measurements::Clear() {
  energy_.Clear();
  grid_.Clear();
  gridPoints_ = -1;
  latest_.reset();
}

std::optional<Observable> Measurements::gridObservable() const {
  // The stored observable outlives a clear, so the count decides whether it still means anything.
  if (grid_.preparations() == 0) return std::nullopt;
  return gridObservable_;
}

}  // namespace filmview
