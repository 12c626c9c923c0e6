/*
 * Sums ψ at a film's samples from a table of eigenfunction values kept between calls. Evaluate and
 * FilmScale both go through Prepare first, which renews what no longer fits the film's key; the
 * row length n_ + 1, the table and the norm belong together only after that call. FilmScale
 * evaluates every frame once and keeps the result.
 */
#include "film/WaveFunction.hpp"

#include <algorithm>

#include "film/Moments.hpp"       // FrameTime
#include "film/States.hpp"        // NormSquared
#include "numerics/OscEigen.hpp"  // PhiUpTo, the eigenfunctions of the density

namespace filmview {

void WaveFunction::Prepare(const StateRecord& film) {
  const FilmKey key = FilmKey::Of(film, -1);
  if (prepared_ && key == key_) return;
  const int n = std::min<int>(film.maxCoefficient, kMaxCoefficientIndex);
  // At least 1, since points is the divisor in the sample formula below.
  const int points = std::clamp<int>(film.maxPoint, 1, kMaxSampleIndex);
  // Compared before key_, n_ and points_ are overwritten. When N, the samples and xmax are
  // unchanged, the eigenfunction table stays and just the norm and scale are renewed.
  const bool sameSamples = prepared_ && n == n_ && points == points_ && key.xmax == key_.xmax;
  key_ = key;
  n_ = n;
  points_ = points;
  prepared_ = true;
  scale_ = -1;
  const long double sum = NormSquared(film);
  // 0 marks a vector without a usable norm; SumAt then reports the frame invalid.
  norm_ = sum > 0 && std::isfinite(sum) ? 1 / std::sqrt(sum) : 0;
  if (sameSamples) return;
  const int row = n + 1;
  phi_.assign(static_cast<std::size_t>(points + 1) * row, 0);
  for (int j = 0; j <= points; ++j) {
    // The sample points exactly as the film computation forms them.
    const long double x = ((film.xmax * 2) * j) / points + -film.xmax;
    PhiUpTo(static_cast<std::uint8_t>(n), x,
            std::span<long double>(phi_.data() + static_cast<std::size_t>(j) * row, row));
  }
}

void WaveFunction::Evaluate(const StateRecord& film, int frame, WaveSamples& out) {
  Prepare(film);
  out.maxPoint = points_;
  // Cleared here because an invalid frame returns without writing samples, and out may still hold
  // an earlier frame.
  out.re.fill(0);
  out.im.fill(0);
  if (film.kind == Kind::NumberStates) {
    EigenstateAt(frame, out);
  } else {
    SumAt(film, FrameTime(film, frame), out);
  }
}

void WaveFunction::EigenstateAt(int n, WaveSamples& out) const {
  // Frame n is eigenstate n at t = 0, a real function; beyond the coefficients it is empty.
  out.valid = n >= 0 && n <= n_;
  if (!out.valid) return;
  const std::size_t row = n_ + 1;
  for (int j = 0; j <= out.maxPoint; ++j) out.re[j] = phi_[j * row + n];
}

void WaveFunction::SumAt(const StateRecord& film, long double t, WaveSamples& out) const {
  out.valid = norm_ > 0;
  if (!out.valid) return;
  const int n = n_;
  // The coefficients phased once for the frame, as the density's are: c_k e^{−ikt}, normalised.
  std::array<Complex, kMaxCoefficientIndex + 1> a;
  for (int k = 0; k <= n; ++k) {
    a[k].Assign(film.coefficients[k]);
    Complex cis;
    cis.SetCis(-(k * t));
    a[k].Multiply(cis);
    a[k].Scale(norm_);
  }
  for (int j = 0; j <= out.maxPoint; ++j) {
    const long double* phi = phi_.data() + static_cast<std::size_t>(j) * (n + 1);
    long double re = 0, im = 0;
    for (int k = 0; k <= n; ++k) {
      im = im + phi[k] * a[k].im;
      re = re + phi[k] * a[k].re;
    }
    out.re[j] = re;
    out.im[j] = im;
  }
}

long double WaveFunction::FilmScale(const StateRecord& film) {
  Prepare(film);
  // A stored 0 is a result too, for a film without a state; only a negative value means not yet
  // computed.
  if (scale_ >= 0) return scale_;
  long double largest = 0;
  WaveSamples wave;
  for (int i = 0; i <= film.maxFrame; ++i) {
    // Calls Prepare again, which returns early on the unchanged key.
    Evaluate(film, i, wave);
    for (int j = 0; j <= wave.maxPoint; ++j) {
      largest = std::max(largest, wave.re[j] * wave.re[j] + wave.im[j] * wave.im[j]);
    }
  }
  scale_ = std::sqrt(largest);
  return scale_;
}

}  // namespace filmview
