// The normalised energy eigenfunctions φ_n of the harmonic oscillator, which the film
// computation sums at every sample of every frame. The normalised Hermite coefficients of
// H_0..H_70 are tabulated once at start-up; φ_n for n ≤ 70 is then one power series and one
// exponential. For n above 70 the series cancels too heavily, so φ_n comes from the stable
// three-term recurrence of the normalised functions instead.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace filmview {

inline constexpr int kHermiteMaxRow = 70;   // rows 0..70 of the table
inline constexpr int kHermiteColumns = 72;  // columns 0..71; column 71 is always 0
inline constexpr int kEigenMaxIndex = 80;   // highest index a film uses

/// Row n, column k: the coefficient of x^k in H_n(x), divided by √(2^n · n!).
using HermiteRows = std::array<std::array<long double, kHermiteColumns>, kHermiteMaxRow + 1>;

/// Builds the Hermite table and sets the length scale to 1; called once at start-up.
void InitOscEigen();

/// Fills the Hermite table from the recurrence H_n = 2x·H_{n−1} − H′_{n−1}, then normalises it.
void FillHermiteTable();

/// Sets the factor λ applied to x before evaluation, and PhiNorm := √(λ / √π).
void SetLengthScale(long double lambda);

/// φ_n at x: the tabulated power series for n ≤ 70, the three-term recurrence above 70.
long double Phi(std::uint8_t n, long double x);

/// Writes Phi(k, x) for k = 0..maxN into out[0..maxN], bit for bit what Phi returns, sharing
/// the exponential; out must hold at least maxN + 1 values.
void PhiUpTo(std::uint8_t maxN, long double x, std::span<long double> out);

/// The table of normalised Hermite coefficients.
const HermiteRows& HermiteTable();

/// λ, the factor applied to x before evaluation; 1 after start-up.
long double LengthScale();

/// √(λ / √π); π^(−1/4) after start-up.
long double PhiNorm();

}  // namespace filmview
