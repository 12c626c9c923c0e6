#include "film/States.hpp"

#include <algorithm>
#include <cmath>

#include "numerics/ComplexMath.hpp"  // SinH, CosH

namespace filmview {

namespace {

// N, held to the array's bounds so that a record with a corrupted count cannot write past them.
int LastIndex(const StateRecord& state) {
  return std::min<int>(state.maxCoefficient, kMaxCoefficientIndex);
}

// Scales c_0..c_N by 1/√S; S must be positive and finite.
void ScaleToUnitNorm(StateRecord& state, long double sum) {
  const long double f = 1 / std::sqrt(sum);
  for (int n = 0; n <= LastIndex(state); ++n) state.coefficients[n].Scale(f);
}

// The squeezed state of α, s and θ is exp(β a†/μ − ν a†²/(2μ)) |0⟩ up to its norm.
struct SqueezeTerms {
  Complex mu;    // cosh s
  Complex nu;    // e^{2iθ} sinh s
  Complex beta;  // μ α + ν α*
};

SqueezeTerms SqueezeTermsOf(const StateRecord& state) {
  SqueezeTerms terms{Complex(CosH(state.squeezeDegree), 0), Complex(), state.alpha};
  terms.nu.SetCis(2 * state.squeezeAngle);
  terms.nu.Scale(SinH(state.squeezeDegree));
  terms.beta.Multiply(terms.mu);
  Complex a = state.alpha;
  a.Conjugate();
  a.Multiply(terms.nu);
  terms.beta.Add(a);
  return terms;
}

// c_0 := c0, c_1..c_N by the recurrence μ √n c_n = β c_{n−1} − ν √(n−1) c_{n−2}, unnormalised
// (c_1 is written even when N = 0).
void SqueezedSeries(StateRecord& state, const SqueezeTerms& terms, long double c0) {
  auto& c = state.coefficients;
  c[0].SetValue(c0, 0);
  c[1].Assign(terms.beta);
  c[1].Scale(c0);
  c[1].Divide(terms.mu);
  for (int n = 2; n <= LastIndex(state); ++n) {
    Complex t = c[n - 2];
    t.Scale(-std::sqrt(static_cast<long double>(n - 1)));
    t.Multiply(terms.nu);
    c[n].Assign(terms.beta);
    c[n].Multiply(c[n - 1]);
    c[n].Add(t);
    c[n].Divide(terms.mu);
    c[n].Scale(1 / std::sqrt(static_cast<long double>(n)));
  }
}

// ln Σ_n |c_n|² of the series from c_0 = 1 over every n, a Gaussian integral in the
// Bargmann picture: ln μ + |β|² − Re(ν* β²)/μ.
long double SqueezedLogNorm(const SqueezeTerms& terms) {
  Complex b2 = terms.beta;
  b2.Multiply(terms.beta);
  Complex nuBar = terms.nu;
  nuBar.Conjugate();
  b2.Multiply(nuBar);
  return std::log(terms.mu.re) + terms.beta.AbsSquared() - b2.re / terms.mu.re;
}

}  // namespace

void MakeCoherentState(StateRecord& state) {
  auto& c = state.coefficients;
  state.kind = Kind::Coherent;
  c[0].SetValue(std::exp(-state.alpha.AbsSquared() / 2), 0);
  for (int n = 1; n <= LastIndex(state); ++n) {
    c[n].Assign(state.alpha);
    c[n].Multiply(c[n - 1]);
    c[n].Scale(1 / std::sqrt(static_cast<long double>(n)));
  }
}

void MakeSqueezedState(StateRecord& state) {
  state.kind = Kind::Squeezed;
  SqueezedSeries(state, SqueezeTermsOf(state), 1);
  Normalise(state);
}

NormCoverage CoverageOf(const StateRecord& state) {
  if (state.kind != Kind::Coherent && state.kind != Kind::Squeezed) return {};
  StateRecord whole = state;
  whole.maxCoefficient = kMaxCoefficientIndex;
  if (state.kind == Kind::Coherent) {
    MakeCoherentState(whole);  // c_0 = e^{−|α|²/2}: the whole expansion has norm 1
  } else {
    // Started from the c_0 of the normalised state, the series is that state's expansion.
    const SqueezeTerms terms = SqueezeTermsOf(state);
    SqueezedSeries(whole, terms, std::exp(-SqueezedLogNorm(terms) / 2));
  }
  NormCoverage coverage{0, 0};
  long double sum = 0;
  for (int n = 0; n <= kMaxCoefficientIndex; ++n) {
    sum = sum + whole.coefficients[n].AbsSquared();
    if (n == LastIndex(state)) coverage.held = std::min(sum, 1.0L);
    if (coverage.needed == 0 && sum >= kEnoughNorm) coverage.needed = n + 1;
  }
  return coverage;
}

long double NormSquared(const StateRecord& state) {
  long double sum = 0;
  for (int n = 0; n <= LastIndex(state); ++n) sum = sum + state.coefficients[n].AbsSquared();
  return sum;
}

void Normalise(StateRecord& state) {
  ScaleToUnitNorm(state, NormSquared(state));
}

void CopyToSaved(StateRecord& state) {
  state.savedCoefficients = state.coefficients;
}

bool AddSavedAndNormalise(StateRecord& state) {
  std::array<Complex, kMaxCoefficientIndex + 1> sum = state.coefficients;
  long double s = 0;
  for (int n = 0; n <= LastIndex(state); ++n) {
    sum[n].Add(state.savedCoefficients[n]);
    s = s + sum[n].AbsSquared();
  }
  if (!(s > 0) || !std::isfinite(s)) return false;
  state.coefficients = sum;
  ScaleToUnitNorm(state, s);
  state.kind = Kind::CoefficientFile;
  return true;
}

}  // namespace filmview
