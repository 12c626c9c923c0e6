#include "film/States.hpp"

#include <algorithm>
#include <cmath>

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
  auto& c = state.coefficients;
  state.kind = Kind::Squeezed;
  const Complex mu(CosH(state.squeezeDegree), 0);
  Complex nu;
  nu.SetCis(2 * state.squeezeAngle);
  nu.Scale(SinH(state.squeezeDegree));

  Complex beta = state.alpha;
  beta.Multiply(mu);
  Complex a = state.alpha;
  a.Conjugate();
  a.Multiply(nu);
  beta.Add(a);

  c[0].SetValue(1, 0);
  c[1].Assign(beta);
  c[1].Divide(mu);
  for (int n = 2; n <= LastIndex(state); ++n) {
    Complex t = c[n - 2];
    t.Scale(-std::sqrt(static_cast<long double>(n - 1)));
    t.Multiply(nu);
    c[n].Assign(beta);
    c[n].Multiply(c[n - 1]);
    c[n].Add(t);
    c[n].Divide(mu);
    c[n].Scale(1 / std::sqrt(static_cast<long double>(n)));
  }

  Normalise(state);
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
