// The player's measurements: the keys M, X, R and U, the eigenstate an energy outcome shows
// until the next key, and the histograms drawn beside the bars and over the curve they belong
// to.
#include "display/CoefficientPanel.hpp"  // DrawCoefficientPanel
#include "display/MeasurementMarks.hpp"  // the histograms, the outcomes' marks, the collapsed state
#include "display/TitleLine.hpp"         // DrawDensityAxes: where a view draws no curve of x
#include "language/Language.hpp"         // Tr: the texts in the chosen language
#include "platform/Graphics.hpp"
#include "player/Player.hpp"

namespace filmview {

namespace {

constexpr int kRepeatedPreparations = 100;  // what R adds to the histogram at once

}  // namespace

void Player::SeedMeasurements(std::uint64_t seed) {
  measurements_ = Measurements(seed);
}

std::uint8_t Player::FrameShown() const {
  return FrameDrawnLast(film_.currentFrame, film_.maxFrame);
}

void Player::DrawPlayedFrame() {
  Graphics& graphics = screen_.graphics();
  views_.DrawPlayedFrame(graphics, film_);
  // A number-state film's frames are different states: the energy histogram stands beside the
  // frame it counts only. Under a message strip the panel waits for the strip's end.
  if (film_.kind == Kind::NumberStates && measurements_.energy().preparations() > 0 &&
      stripLines_ == 0)
    DrawCoefficients(graphics);
  DrawGridMarks(graphics);
}

void Player::DrawGridMarks(Graphics& graphics) {
  const auto grid = views_.view().GridOf(film_, FrameShown(), workers_);
  if (!grid || !measurements_.HoldsGridOf(grid->observable, *grid->frame)) return;
  DrawGridHistogram(graphics, grid->rect, *grid->frame, measurements_.grid());
  const auto& latest = measurements_.latest();
  if (latest && latest->observable == grid->observable)
    DrawGridOutcome(graphics, grid->rect, latest->fraction);
}

void Player::DrawCoefficients(Graphics& graphics) {
  DrawCoefficientPanel(graphics, film_);
  if (!measurements_.CountsEnergyOf(film_, FrameShown())) return;
  DrawEnergyHistogram(graphics, film_, measurements_.energy());
  const auto& latest = measurements_.latest();
  if (latest && latest->observable == Observable::Energy)
    DrawEnergyOutcome(graphics, film_, latest->n);
}

void Player::MeasureEnergy(int count) {
  const std::optional<Outcome> outcome = measurements_.MeasureEnergy(film_, FrameShown(), count);
  if (!outcome) return;  // a film without a state: nothing to measure
  collapsed_ = true;
  screen_.DrawOnHiddenPage();
  screen_.DrawOnBothPages([&](Graphics& graphics) { DrawCollapsedPanels(graphics, *outcome); });
}

// The eigenstate is drawn in the view's axes where the view draws a density, else in the
// position's: |φ_n|² looks the same over x and over p.
void Player::DrawCollapsedPanels(Graphics& graphics, const Outcome& outcome) {
  DrawOutcomeTitle(graphics, film_.titleRect, outcome);
  const auto grid = views_.view().GridOf(film_, FrameShown(), workers_);
  if (grid) {
    views_.DrawAxes(graphics, film_);
  } else {
    DrawDensityAxes(graphics, film_);
  }
  DrawCollapsedState(graphics, grid ? grid->rect : film_.densityRect, film_, outcome.n);
  DrawCoefficients(graphics);
}

void Player::EndCollapse() {
  if (!collapsed_) return;
  collapsed_ = false;
  RedrawPanels();
  DrawOverlay();
}

void Player::MeasureOnGrid(int count) {
  const std::uint8_t frame = FrameShown();
  const auto grid = views_.view().GridOf(film_, frame, workers_);
  if (!grid) {
    Report({std::string(Tr("X misst in der Orts- oder Impulsdichte, D wechselt die Darstellung"))});
    return;
  }
  if (!measurements_.MeasureOnGrid(grid->observable, *grid->frame, grid->range, count)) return;
  // The film stops at the time measured, so that the histogram stays over its curve; the
  // pass draws that frame again with it.
  SetModeUnlessNumberStates(PlayMode::SingleStep);
  film_.currentFrame = frame;
}

void Player::RepeatMeasurement() {
  const auto& latest = measurements_.latest();
  if (!latest) {
    Report({std::string(Tr("R wiederholt die letzte Messung: erst M oder X"))});
  } else if (latest->observable == Observable::Energy) {
    MeasureEnergy(kRepeatedPreparations);
  } else {
    MeasureOnGrid(kRepeatedPreparations);
  }
}

void Player::ClearMeasurements() {
  measurements_.Clear();
  RedrawAsShown();
}

void Player::RedrawAsShown() {
  RedrawPanels();
  // Single-step mode draws a frame after every key: the frame shown last.
  if (state_.playMode == PlayMode::SingleStep) film_.currentFrame = FrameShown();
  DrawOverlay();
}

}  // namespace filmview
