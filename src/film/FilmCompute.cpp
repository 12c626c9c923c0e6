#include "film/FilmCompute.hpp"

#include <algorithm>  // std::min
#include <cmath>
#include <cstdint>

#include "film/FrameWorkers.hpp"
#include "film/States.hpp"           // NormSquared, Normalise
#include "numerics/ComplexMath.hpp"  // kWholeRoundingUnit
#include "numerics/DoubleDouble.hpp"
#include "numerics/OscEigen.hpp"  // PhiUpTo
#include "numerics/SplitReal.hpp"

namespace filmview {

namespace {

constexpr int kLastIndex = kMaxCoefficientIndex;

using Coefficients = std::array<Complex, kLastIndex + 1>;

// The phased coefficients a_k of one frame, in both forms.
struct PhasedCoefficients {
  std::array<Complex, kLastIndex + 1> a{};
  std::array<double, kLastIndex + 1> reHigh{}, reLow{}, imHigh{}, imLow{};
  bool splitExact = false;
  bool inDoubleDoubleRange = false;  // every part is zero or within double-double's exact range
};

struct ExactCoefficients {
  const PhasedCoefficients& p;
  long double Re(int k) const { return p.a[k].re; }
  long double Im(int k) const { return p.a[k].im; }
};
struct SplitCoefficients {
  const PhasedCoefficients& p;
  long double Re(int k) const { return Joined(p.reHigh[k], p.reLow[k]); }
  long double Im(int k) const { return Joined(p.imHigh[k], p.imLow[k]); }
};
// In double-double two samples are summed side by side, one to each lane of a pair of doubles
// (SSE2, or WebAssembly's SIMD in the page). The split of each value is its double-double form:
// high is the value rounded, low the rest.
using Double2 = double __attribute__((vector_size(2 * sizeof(double))));
using DoubleDouble2 = DoubleDoubleOf<Double2>;

struct SamplePair {
  int first = 0;   // the sample in lane 0
  int second = 0;  // the sample in lane 1, or first again
};
struct DoubleDoublePairCoefficients {
  const PhasedCoefficients& p;
  DoubleDouble2 Re(int k) const {
    return {Double2{p.reHigh[k], p.reHigh[k]}, Double2{p.reLow[k], p.reLow[k]}};
  }
  DoubleDouble2 Im(int k) const {
    return {Double2{p.imHigh[k], p.imHigh[k]}, Double2{p.imLow[k], p.imLow[k]}};
  }
};
struct DoubleDoublePairRow {
  const double* high0;  // the first sample's high parts
  const double* low0;
  const double* high1;  // the second sample's
  const double* low1;
  DoubleDouble2 operator[](int k) const {
    return {Double2{high0[k], high1[k]}, Double2{low0[k], low1[k]}};
  }
};

// A whole number within the range of int as an int. The coprocessor stores it exactly in any
// rounding mode, so its own store serves without the two switches of the control word that a
// C++ conversion (which truncates) costs; a film converts some hundred thousand levels.
int WholeToInt(long double v) {
#if defined(__x86_64__) || defined(__i386__)
  int i = 0;
  asm("fistpl %0" : "=m"(i) : "t"(v) : "st");
  return i;
#else
  return static_cast<int>(v);
#endif
}

// rnd(v) held to 0..255, NaN as 0. Adding and removing 2^(digits−1) rounds to the nearest
// integer, halfway cases to even, without the cost of saving the floating-point environment.
std::uint8_t ToByte(long double v) {
  if (!(v >= 0)) return 0;
  if (v >= 255.5L) return 255;
  return static_cast<std::uint8_t>(WholeToInt((v + kWholeRoundingUnit) - kWholeRoundingUnit));
}

// rnd(128·ρ) on the preview scale, held at 255 instead of wrapping around.
std::uint8_t PreviewLevel(long double rho) {
  return ToByte(128 * rho);
}

// Where each sample's ψ goes: its density, rounded to single precision, and its preview level.
struct DensitySink {
  FrameBuffer& frame;
  void operator()(int j, long double re, long double im) const {
    const long double rho = Complex(re, im).AbsSquared();
    frame.densities[j] = static_cast<float>(rho);
    frame.levels[j] = PreviewLevel(rho);
  }
  void operator()(SamplePair j, DoubleDouble2 re, DoubleDouble2 im) const {
    const auto lane = [](DoubleDouble2 v, int l) { return ToLongDouble({v.hi[l], v.lo[l]}); };
    (*this)(j.first, lane(re, 0), lane(im, 0));
    (*this)(j.second, lane(re, 1), lane(im, 1));
  }
};

// ψ = Σ_k a_k·φ_k at two samples at once: each term is a copy of a_k scaled by φ_k and added,
// k increasing, exactly as one sample alone would form it.
template <class Coefficients, class Row>
void SumPair(const Coefficients& a, Row phi0, Row phi1, int n, const DensitySink& out, int j0,
             int j1) {
  using Real = decltype(a.Re(0));  // long double or DoubleDouble
  Real re0 = 0, im0 = 0, re1 = 0, im1 = 0;
  for (int k = 0; k <= n; ++k) {
    const Real ar = a.Re(k);
    const Real ai = a.Im(k);
    const Real f0 = phi0[k];
    im0 = im0 + f0 * ai;
    re0 = re0 + f0 * ar;
    const Real f1 = phi1[k];
    im1 = im1 + f1 * ai;
    re1 = re1 + f1 * ar;
  }
  out(j0, re0, im0);
  out(j1, re1, im1);
}

// ψ at sample j and at its mirror image P − j, where φ_k changes by (−1)^k: each product is
// formed once and added to one sum, added to or subtracted from the other, which is exactly
// what adding the mirror's own product would give. The last even term repeats the loop's first
// half on purpose: sharing it through a lambda keeps the four sums out of the coprocessor's
// registers and makes the largest film a quarter slower.
template <class Coefficients, class Row>
void SumMirrored(const Coefficients& a, Row phi, int n, const DensitySink& out, int j, int mirror) {
  using Real = decltype(a.Re(0));  // long double or DoubleDouble
  Real re0 = 0, im0 = 0, re1 = 0, im1 = 0;
  int k = 0;
  for (; k + 1 <= n; k += 2) {
    const Real f0 = phi[k];
    const Real pi0 = f0 * a.Im(k);
    const Real pr0 = f0 * a.Re(k);
    im0 = im0 + pi0;
    re0 = re0 + pr0;
    im1 = im1 + pi0;
    re1 = re1 + pr0;
    const Real f1 = phi[k + 1];
    const Real pi1 = f1 * a.Im(k + 1);
    const Real pr1 = f1 * a.Re(k + 1);
    im0 = im0 + pi1;
    re0 = re0 + pr1;
    im1 = im1 - pi1;
    re1 = re1 - pr1;
  }
  if (k == n) {
    const Real f = phi[k];
    const Real pi = f * a.Im(k);
    const Real pr = f * a.Re(k);
    im0 = im0 + pi;
    re0 = re0 + pr;
    im1 = im1 + pi;
    re1 = re1 + pr;
  }
  out(j, re0, im0);
  out(mirror, re1, im1);
}

template <class Coefficients, class Row, class Sample>
void SumOne(const Coefficients& a, Row phi, int n, const DensitySink& out, Sample j) {
  using Real = decltype(a.Re(0));  // long double or DoubleDouble
  Real re = 0, im = 0;
  for (int k = 0; k <= n; ++k) {
    const Real f = phi[k];
    im = im + f * a.Im(k);
    re = re + f * a.Re(k);
  }
  out(j, re, im);
}

// ψ at every sample of one frame, handed to out.
template <class Coefficients, class RowAt>
void SumFrame(const Coefficients& a, RowAt rowAt, const EigenSamples& e, int n, int points,
              const DensitySink& out) {
  for (int m = 0; m < e.mirroredCount; ++m) {
    const int j = e.mirrored[m];
    SumMirrored(a, rowAt(j), n, out, j, points - j);
  }
  int m = 0;
  for (; m + 1 < e.unpairedCount; m += 2) {
    const int j0 = e.unpaired[m];
    const int j1 = e.unpaired[m + 1];
    SumPair(a, rowAt(j0), rowAt(j1), n, out, j0, j1);
  }
  if (m < e.unpairedCount) SumOne(a, rowAt(e.unpaired[m]), n, out, e.unpaired[m]);
}

// rnd(((j − (d_j − h)/(d_j − d_{j−1})) / P) · 255): the crossing between samples j − 1 and j.
std::uint8_t Crossing(const FrameBuffer& frame, int j, long double h, int points) {
  const long double dj = frame.densities[j];
  const long double dPrev = frame.densities[j - 1];
  return ToByte(((j - (dj - h) / (dj - dPrev)) / points) * 255);
}

FrameShape ShapeOf(const FrameBuffer& frame, long double frameMax, int peakIndex, int points) {
  FrameShape shape;
  shape.peak = static_cast<std::uint8_t>((peakIndex * 255) / points);
  const long double h = frameMax / 2;
  const auto d = [&](int j) -> long double { return frame.densities[j]; };

  int j = 1;
  while (j < points && d(j) < h) ++j;
  if (j == points && d(points) < h && d(points - 1) < h) {
    // Only sample 0 reaches half height: the hump starts at the left edge and falls below
    // half height before sample 1.
    shape.left = 0;
    shape.right = Crossing(frame, 1, h, points);
    return shape;
  }
  shape.left = d(j - 1) < h ? Crossing(frame, j, h, points) : 0;
  while (j < points && d(j) > h) ++j;
  shape.right = d(j) < h ? Crossing(frame, j, h, points) : 255;
  return shape;
}

// Whether sample m's φ_k are sample j's times (−1)^k.
bool IsMirrorImage(const EigenSamples& e, int j, int m, int n) {
  for (int k = 0; k <= n; ++k) {
    if (e.phi[m][k] != (k % 2 == 0 ? e.phi[j][k] : -e.phi[j][k])) return false;
  }
  return true;
}

// Sample m's row as sample j's mirror image, φ_k(−x) = (−1)^k φ_k(x). The eigenfunctions see
// x only through products and sums that change sign with it exactly, and through its square,
// so this is what evaluating them at −x gives, up to the sign of a zero.
void MirrorRow(EigenSamples& e, int j, int m, int n) {
  for (int k = 0; k <= n; ++k) {
    const bool odd = k % 2 == 1;
    e.phi[m][k] = odd ? -e.phi[j][k] : e.phi[j][k];
    e.phiHigh[m][k] = odd ? -e.phiHigh[j][k] : e.phiHigh[j][k];
    e.phiLow[m][k] = odd ? -e.phiLow[j][k] : e.phiLow[j][k];
  }
}

// φ_k(x_j) for k = 0..n and j = 0..points into the film's storage, with their splits and the
// samples that mirror each other. The grid is symmetric about 0 only where its rounding allows.
// Each row is evaluated on its own, on any of the workers.
void SampleEigenfunctions(EigenSamples& e, long double xmax, int n, int points,
                          FrameWorkers& workers) {
  std::array<long double, kMaxSampleIndex + 1> x{};
  for (int j = 0; j <= points; ++j) x[j] = ((xmax * 2) * j) / points + -xmax;
  const auto mirrors = [&](int j) { return points - j < j && x[points - j] == -x[j]; };
  std::array<bool, kMaxSampleIndex + 1> rowExact{}, rowInRange{};
  workers.Run(
      points,
      [&](int j) {
        if (mirrors(j)) return;
        PhiUpTo(static_cast<std::uint8_t>(n), x[j], e.phi[j]);
        bool exact = true, inRange = true;
        for (int k = 0; k <= n; ++k) {
          exact &= SplitExactly(e.phi[j][k], e.phiHigh[j][k], e.phiLow[j][k]);
          inRange &= InDoubleDoubleRange(e.phi[j][k]);
        }
        rowExact[j] = exact;
        rowInRange[j] = inRange;
      },
      [](int) {});
  bool exact = true, inRange = true;
  for (int j = 0; j <= points; ++j) {
    if (mirrors(j)) {
      MirrorRow(e, points - j, j, n);
    } else {
      exact &= rowExact[j];
      inRange &= rowInRange[j];
    }
  }
  e.splitExact = exact;
  e.inDoubleDoubleRange = inRange;
  std::array<bool, kMaxSampleIndex + 1> paired{};
  e.mirroredCount = 0;
  for (int j = 0; j < points - j; ++j) {
    if (!IsMirrorImage(e, j, points - j, n)) continue;
    e.mirrored[e.mirroredCount++] = static_cast<std::uint8_t>(j);
    paired[j] = paired[points - j] = true;
  }
  e.unpairedCount = 0;
  for (int j = 0; j <= points; ++j) {
    if (!paired[j]) e.unpaired[e.unpairedCount++] = static_cast<std::uint8_t>(j);
  }
}

void Phase(const Coefficients& c, int n, long double t, PhasedCoefficients& p) {
  bool exact = true, inRange = true;
  for (int k = 0; k <= n; ++k) {
    p.a[k].Assign(c[k]);
    Complex cis;
    cis.SetCis(-(k * t));
    p.a[k].Multiply(cis);
    exact &= SplitExactly(p.a[k].re, p.reHigh[k], p.reLow[k]);
    exact &= SplitExactly(p.a[k].im, p.imHigh[k], p.imLow[k]);
    inRange &= InDoubleDoubleRange(p.a[k].re) && InDoubleDoubleRange(p.a[k].im);
  }
  p.splitExact = exact;
  p.inDoubleDoubleRange = inRange;
}

// Every sample of the frame in double-double, two side by side, each lane forming its own
// products (the mirror images' sharing would save nothing here).
void SumFrameInPairs(const PhasedCoefficients& p, const EigenSamples& e, int n, int points,
                     const DensitySink& out) {
  const DoubleDoublePairCoefficients a{p};
  for (int j = 0; j <= points; j += 2) {
    const int next = std::min(j + 1, points);
    const DoubleDoublePairRow row{e.phiHigh[j].data(), e.phiLow[j].data(), e.phiHigh[next].data(),
                                  e.phiLow[next].data()};
    SumOne(a, row, n, out, SamplePair{j, next});
  }
}

// The frame in double-double when asked and every value is in its range (a frame at a time:
// the phases can take a part out of it), else in long double.
void SumFrame(const EigenSamples& e, const PhasedCoefficients& p, int n, int points,
              FilmArithmetic arithmetic, const DensitySink& out) {
  if (arithmetic == FilmArithmetic::DoubleDouble && e.inDoubleDoubleRange &&
      p.inDoubleDoubleRange) {
    SumFrameInPairs(p, e, n, points, out);
  } else if (e.splitExact && p.splitExact) {
    const auto rowAt = [&e](int j) { return SplitRow{e.phiHigh[j].data(), e.phiLow[j].data()}; };
    SumFrame(SplitCoefficients{p}, rowAt, e, n, points, out);
  } else {
    const auto rowAt = [&e](int j) { return ExactRow{e.phi[j].data()}; };
    SumFrame(ExactCoefficients{p}, rowAt, e, n, points, out);
  }
}

ComputeStatus CheckDomain(const Film& film, bool numberStates) {
  if (film.maxCoefficient > kMaxCoefficientIndex) return ComputeStatus::TooManyCoefficients;
  if (film.maxPoint == 0 || film.maxPoint > kMaxSampleIndex) return ComputeStatus::BadPointCount;
  if (film.maxFrame > film.maxBuffer) return ComputeStatus::TooManyFrames;
  if (!numberStates) {
    const long double sum = NormSquared(film);
    if (!(sum > 0) || !std::isfinite(sum)) return ComputeStatus::ZeroNorm;
  }
  return ComputeStatus::Done;
}

void SetUnitVector(Coefficients& c, int maxCoefficient, int frame) {
  for (int n = 0; n <= maxCoefficient; ++n) c[n].SetValue(0, 0);
  if (frame <= kMaxCoefficientIndex) c[frame].SetValue(1, 0);
}

void SetUnitVector(Film& film, int frame) {
  film.kind = Kind::NumberStates;
  SetUnitVector(film.coefficients, film.maxCoefficient, frame);
}

// One frame: its densities and preview levels, its shape; returns its largest density.
long double ComputeFrame(Film& film, bool numberStates, FilmArithmetic arithmetic, int i) {
  const int n = film.maxCoefficient;
  const int points = film.maxPoint;
  PhasedCoefficients phased;
  const long double t = (kTwoPi / (film.maxFrame + 1)) * i;
  if (numberStates) {
    // The unit vector of frame i, which the film itself receives when the frame is handed on.
    Coefficients unit{};
    SetUnitVector(unit, n, i);
    Phase(unit, n, t, phased);
  } else {
    Phase(film.coefficients, n, t, phased);
  }
  FrameBuffer& frame = *film.frames[i];
  SumFrame(*film.eigenSamples, phased, n, points, arithmetic, DensitySink{frame});

  long double frameMax = 0;
  int peakIndex = 0;
  for (int j = 0; j <= points; ++j) {
    const long double d = frame.densities[j];
    if (frameMax < d) {
      frameMax = d;
      peakIndex = j;
    }
  }
  film.shapes[i] = ShapeOf(frame, frameMax, peakIndex, points);
  frame.maxPoint = static_cast<std::uint8_t>(points);
  return frameMax;
}

void Requantise(Film& film, long double globalMax, FrameWorkers& workers) {
  workers.Run(
      film.maxFrame,
      [&](int i) {
        FrameBuffer& frame = *film.frames[i];
        for (int j = 0; j <= film.maxPoint; ++j) {
          frame.levels[j] = globalMax > 0 ? ToByte(frame.densities[j] / globalMax * 255) : 0;
        }
      },
      [](int) {});
}

void FindExtremeFrames(Film& film) {
  film.extremePeakFrame = 0;
  film.extremeWidthFrame = 0;
  std::int16_t bestPeak = 0;
  std::int16_t bestWidth = 0;
  for (int i = 0; i <= film.maxFrame; ++i) {
    const FrameShape& s = film.shapes[i];
    const auto d = static_cast<std::int16_t>(std::abs(s.peak - 127));
    const auto w = static_cast<std::int16_t>(s.peak - s.left);
    if (d > bestPeak) {
      film.extremePeakFrame = static_cast<std::uint8_t>(i);
      bestPeak = d;
    }
    if (w > bestWidth) {
      film.extremeWidthFrame = static_cast<std::uint8_t>(i);
      bestWidth = w;
    }
  }
}

void ComputeStatistics(Film& film) {
  long double mean = 0;
  for (int n = 0; n <= film.maxCoefficient; ++n) {
    mean = mean + static_cast<long double>(n) * film.coefficients[n].AbsSquared();
  }
  long double second = 0;
  for (int n = 0; n <= film.maxCoefficient; ++n) {
    second = second + static_cast<long double>(n * n) * film.coefficients[n].AbsSquared();
  }
  film.meanN = mean;
  film.varN = second - mean * mean;
}

}  // namespace

ComputeStatus Compute(Film& film, bool numberStates, FrameWorkers& workers,
                      const FrameShown& frameShown, FilmArithmetic arithmetic) {
  const ComputeStatus domain = CheckDomain(film, numberStates);
  if (domain != ComputeStatus::Done) return domain;

  if (!numberStates) Normalise(film);  // every number-state frame replaces the vector anyway
  SampleEigenfunctions(*film.eigenSamples, film.xmax, film.maxCoefficient, film.maxPoint, workers);

  // Each frame is computed on its own from the film's shared samples, so that every thread
  // count gives the same bits; the film's largest density is taken over the frames' in order.
  std::array<long double, kPoolSize> frameMax{};
  long double globalMax = 0;
  workers.Run(
      film.maxFrame, [&](int i) { frameMax[i] = ComputeFrame(film, numberStates, arithmetic, i); },
      [&](int i) {
        if (numberStates) SetUnitVector(film, i);
        if (globalMax < frameMax[i]) globalMax = frameMax[i];
        if (frameShown) frameShown(*film.frames[i]);
      });

  Requantise(film, globalMax, workers);
  FindExtremeFrames(film);
  ComputeStatistics(film);
  return ComputeStatus::Done;
}

StateDensity::StateDensity() = default;
StateDensity::~StateDensity() = default;

void StateDensity::SetGrid(long double xmax, std::uint16_t maxPoint, FrameWorkers& workers) {
  xmax_ = xmax;
  maxPoint_ = maxPoint;
  SampleEigenfunctions(*samples_, xmax, kLastIndex, maxPoint, workers);
}

void StateDensity::Sample(std::span<const Complex> coefficients, long double t,
                          FrameBuffer& frame) const {
  const int n = std::min<int>(static_cast<int>(coefficients.size()) - 1, kLastIndex);
  Coefficients c{};
  long double sum = 0;
  for (int k = 0; k <= n; ++k) sum = sum + coefficients[k].AbsSquared();
  const long double f = sum > 0 && std::isfinite(sum) ? 1 / std::sqrt(sum) : 0;
  for (int k = 0; k <= n; ++k) {
    c[k].Assign(coefficients[k]);
    c[k].Scale(f);
  }
  PhasedCoefficients phased;
  Phase(c, std::max(n, 0), t, phased);
  frame.maxPoint = static_cast<std::uint8_t>(maxPoint_);
  SumFrame(*samples_, phased, std::max(n, 0), maxPoint_, kFilmArithmetic, DensitySink{frame});
}

const char* ComputeStatusText(ComputeStatus status) {
  switch (status) {
    case ComputeStatus::Done:
      return "film computed";
    case ComputeStatus::ZeroNorm:
      return "the coefficients cannot be normalised: their norm is zero or not finite";
    case ComputeStatus::BadPointCount:
      return "the number of sample points must be between 2 and 256";
    case ComputeStatus::TooManyFrames:
      return "the film has more frames than the frame pool holds";
    case ComputeStatus::TooManyCoefficients:
      return "the film has more than 81 coefficients";
  }
  return "unknown film computation status";
}

}  // namespace filmview
