/*
 * Keeps one complex coefficient per level, which presets, clock dragging and key steps edit in
 * place. After a change to coefficients, grid or time, Refresh recomputes the figures and the
 * sampled density, so readers see values that match. Selecting a level or turning the page leaves
 * the state alone and skips that work. Edited coefficients are not normalised; the mean and
 * variance are divided by the norm instead.
 */
#include "display/StateBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <span>

#include "film/States.hpp"  // MakeCoherentState, the cat's two halves

namespace filmview {

namespace {

constexpr int kLastLevel = kMaxCoefficientIndex;
constexpr long double kLeastScaleTop = 0.6L;  // above |φ_0|²'s peak 1/√π, so |0⟩ fits whole

long double Length(const Complex& c) {
  return std::sqrt(c.AbsSquared());
}

long double Angle(const Complex& c) {
  // The test for zero also catches a negative zero, for which atan2 could return π. A coefficient
  // grown again from 0 by StepLength therefore starts along the positive real axis.
  return c.re == 0 && c.im == 0 ? 0 : std::atan2(c.im, c.re);
}

Complex Polar(long double length, long double angle) {
  Complex c;
  c.SetCis(angle);
  c.Scale(length);
  return c;
}

int Wrapped(int level) {
  // The remainder of a negative number is negative in C++, so the count is added before a second
  // remainder: -1 becomes kLastLevel, and kLastLevel + 1 becomes 0.
  return (level % (kLastLevel + 1) + kLastLevel + 1) % (kLastLevel + 1);
}

}  // namespace

void StateBuilder::SetGrid(long double xmax, std::uint16_t maxPoint, FrameWorkers& workers) {
  grid_.SetGrid(xmax, maxPoint, workers);
  Refresh();
}

void StateBuilder::SetTime(long double t) {
  time_ = t;
  Refresh();
}

// Coefficients beyond kLastLevel are dropped. For a number-state film the shown frame's number is
// taken as the level. Other films, or a frame out of range, leave the state empty.
void StateBuilder::StartFrom(const StateRecord& film, int shownFrame) {
  c_ = {};
  if (CarriesCoefficients(film.kind) && film.kind != Kind::None) {
    const int last = std::min<int>(film.maxCoefficient, kLastLevel);
    std::copy_n(film.coefficients.begin(), last + 1, c_.begin());
  } else if (film.kind == Kind::NumberStates && shownFrame >= 0 && shownFrame <= kLastLevel) {
    c_[shownFrame].SetValue(1, 0);
  }
  SelectLevel(0);
  Refresh();
}

void StateBuilder::Clear() {
  c_ = {};
  SelectLevel(0);
  Refresh();
}

void StateBuilder::SetNumberState(int n) {
  n = std::clamp(n, 0, kLastLevel);
  c_ = {};
  c_[n].SetValue(1, 0);
  SelectLevel(n);
  Refresh();
}

void StateBuilder::SetZeroPlusOne() {
  c_ = {};
  const long double half = 1 / std::sqrt(2.0L);
  c_[0].SetValue(half, 0);
  c_[1].SetValue(half, 0);
  SelectLevel(0);
  Refresh();
}

bool StateBuilder::SetCat(Complex alpha, CatParity parity) {
  GeneratorRecord half(1, kLastLevel, 0, 1);
  half.alpha = alpha;
  MakeCoherentState(half);  // |α⟩; |−α⟩ has the same coefficients with (−1)^n
  // Adding |−α⟩ doubles the even coefficients and cancels the odd ones; subtracting it does the
  // reverse. The loop therefore visits one parity and leaves the other at zero.
  const int kept = parity == CatParity::Even ? 0 : 1;
  Vector cat{};
  for (int n = kept; n <= kLastLevel; n += 2) {
    cat[n].Assign(half.coefficients[n]);
    cat[n].Scale(2);
  }
  GeneratorRecord sum(1, kLastLevel, 0, 1);
  sum.coefficients = cat;
  const long double norm = NormSquared(sum);
  // An odd cat with α = 0 has no coefficients left and cannot be normalised. The work so far was
  // done on local records, so a refusal leaves the builder's state as it was.
  if (!(norm > 0) || !std::isfinite(norm)) return false;
  Normalise(sum);
  c_ = sum.coefficients;
  SelectLevel(kept);
  Refresh();
  return true;
}

bool StateBuilder::Press(int x, int y) {
  const std::optional<int> slot = ClockSlotAt(x, y);
  if (!slot) return false;
  const int level = FirstLevelOfPage(page_) + *slot;
  // The last page may have fewer levels than clocks, and a press on a surplus clock is refused.
  if (level > kLastLevel) return false;
  held_ = level;
  selected_ = level;
  SetFromPoint(level, x, y);
  return true;
}

void StateBuilder::Move(int x, int y) {
  // The held level, not the pointer's position, decides which coefficient changes, so a drag may
  // leave its clock or cross another.
  if (held_) SetFromPoint(*held_, x, y);
}

void StateBuilder::Release(int x, int y) {
  // The final point must be applied before held_ is reset, since Move does nothing without it.
  Move(x, y);
  held_.reset();
}

// The offset from the clock's centre becomes the coefficient, with the radius as length 1. Half a
// radius to the right gives 0.5; kClockRadiusY rows straight up give i. Points outside keep their
// angle at length 1, and points near the centre give an exact 0.
void StateBuilder::SetFromPoint(int level, int x, int y) {
  const PicturePoint centre = ClockCentre(level % kClocksPerPage);
  const long double dx = x - centre.x;
  // The picture's y runs downwards, and its rows are taller than its columns are wide.
  const long double dy = static_cast<long double>(centre.y - y) * kClockRadius / kClockRadiusY;
  const long double r = std::sqrt(dx * dx + dy * dy) / kClockRadius;
  if (r < kDeadCentre) {
    c_[level].SetValue(0, 0);
  } else {
    c_[level] = Polar(std::min(r, 1.0L), std::atan2(dy, dx));
  }
  Refresh();
}

void StateBuilder::SelectLevel(int level) {
  selected_ = std::clamp(level, 0, kLastLevel);
  page_ = PageOfLevel(selected_);
}

void StateBuilder::SelectNext() {
  SelectLevel(Wrapped(selected_ + 1));
}

void StateBuilder::SelectPrevious() {
  SelectLevel(Wrapped(selected_ - 1));
}

void StateBuilder::StepLength(int direction) {
  Complex& c = c_[selected_];
  // A length above 1, as a film may bring, drops to 1 at the first step unless the step itself
  // brings it lower. Reaching 0 loses the phase.
  long double length = Length(c) + direction * kLengthStep;
  // Steps down from a multiple of the step end on 0 exactly, not on a rounding error.
  if (length < kLengthStep / 2) length = 0;
  c = Polar(std::min(length, 1.0L), Angle(c));
  Refresh();
}

void StateBuilder::StepPhase(int direction) {
  Complex& c = c_[selected_];
  Complex turn;
  turn.SetCis(direction * kPhaseStepDegrees * (kTwoPi / 360));
  // Multiplying by a number of length 1 turns the phase and keeps the length; a zero coefficient
  // stays zero.
  c.Multiply(turn);
  Refresh();
}

void StateBuilder::ClearSelected() {
  c_[selected_].SetValue(0, 0);
  Refresh();
}

void StateBuilder::TurnPage(int direction) {
  const int page = std::clamp(page_ + direction, 0, kBuilderPages - 1);
  if (page == page_) return;
  // The selection keeps its place on the page, so the fourth clock stays the fourth. At either end
  // the early return leaves it untouched.
  SelectLevel(FirstLevelOfPage(page) + selected_ % kClocksPerPage);
  page_ = page;  // a short last page keeps its last level chosen
}

int StateBuilder::HighestLevel() const {
  for (int n = kLastLevel; n >= 0; --n) {
    if (c_[n].re != 0 || c_[n].im != 0) return n;
  }
  return -1;
}

void StateBuilder::Refresh() {
  long double norm = 0, mean = 0, second = 0;
  for (int n = 0; n <= kLastLevel; ++n) {
    const long double p = c_[n].AbsSquared();
    norm = norm + p;
    mean = mean + n * p;
    second = second + static_cast<long double>(n * n) * p;
  }
  figures_.norm = norm;
  const bool hasNorm = norm > 0 && std::isfinite(norm);
  figures_.meanN = hasNorm ? mean / norm : 0;
  figures_.varN = hasNorm ? second / norm - figures_.meanN * figures_.meanN : 0;

  // An empty state still passes one zero coefficient, so the sampler never gets an empty span.
  const int last = std::max(HighestLevel(), 0);
  grid_.Sample(std::span<const Complex>(c_.data(), last + 1), time_, density_);
  const int points = grid_.maxPoint();
  float peak = 0;
  for (int j = 0; j <= points; ++j) peak = std::max(peak, density_.densities[j]);
  // Low curves keep a fixed scale and higher ones shrink to fit: at top 0.6 a density of 0.2 gets
  // level 85, and a peak above 0.6 gets 255.
  scaleTop_ = std::max<long double>(kLeastScaleTop, peak);
  for (int j = 0; j <= points; ++j) {
    const long double level = std::round(density_.densities[j] / scaleTop_ * 255);
    // A damaged film's wild coefficients give no density: drawn as none.
    density_.levels[j] =
        std::isnan(level) ? 0 : static_cast<std::uint8_t>(std::clamp(level, 0.0L, 255.0L));
  }
}

}  // namespace filmview
