// The builder of a superposition by hand: the vector c_0..c_80 that its phasor clocks show (a
// hand's length is |c_n|, its angle the phase), the level the keys work on, the page of clocks
// shown, the clock a pointer holds, and what the state built looks like at once: its density at
// one time on a film's grid and its figures. Nothing here draws or writes a file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "display/BuilderLayout.hpp"  // where the clocks lie
#include "film/Film.hpp"
#include "film/FilmCompute.hpp"  // StateDensity
#include "film/FrameWorkers.hpp"

namespace filmview {

/// Which of the two cats of ±α: |α⟩ + |−α⟩ (even levels only) or |α⟩ − |−α⟩ (odd levels only).
enum class CatParity { Even, Odd };

/// The figures of the state built: its norm as the clocks show it, and the excitation number's
/// mean and variance once it is normalised (both 0 without a norm).
struct BuilderFigures {
  long double norm = 0;  // Σ |c_n|², before normalising
  long double meanN = 0;
  long double varN = 0;
};

class StateBuilder {
 public:
  using Vector = std::array<Complex, kMaxCoefficientIndex + 1>;

  static constexpr long double kLengthStep = 0.05L;  // one Up or Down
  static constexpr int kPhaseStepDegrees = 15;       // one < or >
  static constexpr long double kDeadCentre = 0.1L;   // of the radius: a press there clears

  /// Samples the density's grid, the shown film's: P + 1 points over [−xmax, xmax], on workers.
  void SetGrid(long double xmax, std::uint16_t maxPoint, FrameWorkers& workers);
  /// The time the density is shown at, in the film's units (one period is 2π).
  void SetTime(long double t);

  /// Starts from the state a film shows: its coefficients for the kinds that keep them, |n⟩ of
  /// the frame shown for a number-state film (nothing beyond level 80); level 0 chosen.
  void StartFrom(const StateRecord& film, int shownFrame);

  // Presets; each replaces the whole vector and chooses the level it sets first.
  void Clear();
  void SetNumberState(int n);  // |n⟩, n held to 0..80
  void SetZeroPlusOne();       // (|0⟩ + |1⟩)/√2
  /// The cat of ±α of that parity over levels 0..80, normalised there; false, changing nothing,
  /// when it has no norm there (the odd cat of α = 0, or an α too large).
  bool SetCat(Complex alpha, CatParity parity);

  /// A press at a point of the picture: on a clock of the page shown, that clock is held and
  /// chosen and its level set from the point (see SetFromPoint); true when on a clock.
  bool Press(int x, int y);
  /// A move while a clock is held sets its level from the point, wherever the pointer is.
  void Move(int x, int y);
  /// A release sets the held clock as a move does and lets it go.
  void Release(int x, int y);

  // The keyboard path.
  void SelectLevel(int level);     // held to 0..80; the page follows
  void SelectNext();               // Right, and Enter: the next level, after 80 level 0
  void SelectPrevious();           // Left: the level before, before 0 level 80
  void StepLength(int direction);  // Up +1, Down −1: |c| by kLengthStep, held to 0..1
  void StepPhase(int direction);   // > +1, < −1: the phase by kPhaseStepDegrees
  void ClearSelected();            // 0
  void TurnPage(int direction);    // the page of clocks shown, the chosen level with it

  const Vector& coefficients() const { return c_; }
  int selected() const { return selected_; }
  int page() const { return page_; }
  std::optional<int> held() const { return held_; }
  /// The highest level that is not zero, −1 when every level is.
  int HighestLevel() const;
  BuilderFigures Figures() const { return figures_; }
  /// The density at the time set, 0..255 on the scale DensityScaleTop gives.
  const FrameBuffer& density() const { return density_; }
  /// The density that level 255 of density() stands for: 0.6, or the state's peak above it.
  long double DensityScaleTop() const { return scaleTop_; }
  const StateDensity& grid() const { return grid_; }

  /// Sets level from a point relative to its clock on the page shown (its rim an ellipse of
  /// kClockRadius across and kClockRadiusY high, round on the screen): length 1 at the rim, held
  /// at 1 beyond it, angle counter-clockwise from the right; within kDeadCentre of the radius
  /// from the centre the level becomes 0.
  void SetFromPoint(int level, int x, int y);

 private:
  void Refresh();

  Vector c_{};                   // the state as the clocks show it, not normalised
  int selected_ = 0;             // the level the keys work on
  int page_ = 0;                 // the page of clocks shown
  std::optional<int> held_;      // the level a pointer holds between press and release
  long double time_ = 0;         // the time the density is shown at
  StateDensity grid_;            // φ_k on the shown film's grid
  FrameBuffer density_{0};       // |ψ|² of the normalised state at time_, on scaleTop_
  long double scaleTop_ = 0.6L;  // the density that level 255 stands for
  BuilderFigures figures_;       // of the state as it stands
};

}  // namespace filmview
