#include "film/WignerMap.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "film/FrameWorkers.hpp"

namespace filmview {

namespace {

// The density matrix ρ_{n+d,n} = a_{n+d}·conj(a_n) of the normalised vector, by diagonal d.
struct Diagonals {
  // Stays −1 for a vector that cannot be normalised, which Prepare takes as the sign to leave a
  // map of zeros.
  int last = -1;               // highest coefficient index
  std::vector<double> re, im;  // [d · (last + 1) + n]
  std::vector<bool> used;      // whether diagonal d has a term that is not zero

  double Re(int d, int n) const { return re[d * (last + 1) + n]; }
  double Im(int d, int n) const { return im[d * (last + 1) + n]; }
};

Diagonals MakeDiagonals(std::span<const Complex> c) {
  Diagonals rho;
  long double norm = 0;
  for (const Complex& v : c) norm += v.AbsSquared();
  // Written as !(norm > 0) so that a NaN norm is refused too.
  if (c.empty() || !(norm > 0) || !std::isfinite(norm)) return rho;
  const long double scale = 1 / std::sqrt(norm);
  const int last = static_cast<int>(c.size()) - 1;
  std::vector<double> aRe(c.size()), aIm(c.size());
  for (int n = 0; n <= last; ++n) {
    // The product is formed in long double and narrowed afterwards, when the normalised parts are
    // at most about 1 in size.
    aRe[n] = static_cast<double>(c[n].re * scale);
    aIm[n] = static_cast<double>(c[n].im * scale);
  }
  rho.last = last;
  rho.re.assign((last + 1) * (last + 1), 0.0);
  rho.im.assign((last + 1) * (last + 1), 0.0);
  rho.used.assign(last + 1, false);
  for (int d = 0; d <= last; ++d) {
    // Diagonal d has last + 1 − d terms; the rest of its row stays zero. For last = 2, row 1 holds
    // n = 0 and 1.
    for (int n = 0; n + d <= last; ++n) {
      const double re = aRe[n + d] * aRe[n] + aIm[n + d] * aIm[n];
      const double im = aIm[n + d] * aRe[n] - aRe[n + d] * aIm[n];
      rho.re[d * (last + 1) + n] = re;
      rho.im[d * (last + 1) + n] = im;
      // The coefficients (1, 0, 1) use diagonals 0 and 2 but not 1, so Prepare can skip the
      // recurrence there.
      if (re != 0 || im != 0) rho.used[d] = true;
    }
  }
  return rho;
}

// The coefficients of the recurrence of g_n = (−1)^n √(n!/(n+d)!) (√2 r)^d L_n^(d)(2r²)
// e^{−r²}/π: g_{n+1} = (y·α − A)·g_n − β·g_{n−1} with y = 2r².
struct Recurrence {
  std::vector<double> alpha, a, beta;  // [d · (last + 1) + n]
};

Recurrence MakeRecurrence(int last) {
  Recurrence rec;
  const auto count = static_cast<std::size_t>((last + 1) * (last + 1));
  rec.alpha.assign(count, 0.0);
  rec.a.assign(count, 0.0);
  rec.beta.assign(count, 0.0);
  for (int d = 0; d <= last; ++d) {
    // For d = 0, n = 0 this gives α = 1, A = 1 and β = 0, hence g_1 = (y − 1)·g_0. β is zero at n
    // = 0 for every d, so the recurrence needs no real g_{−1}.
    for (int n = 0; n + d <= last; ++n) {
      const double alpha = 1 / std::sqrt(static_cast<double>(n + 1) * (n + d + 1));
      const int i = d * (last + 1) + n;
      rec.alpha[i] = alpha;
      rec.a[i] = (2 * n + 1 + d) * alpha;
      rec.beta[i] = std::sqrt(static_cast<double>(n) * (n + d)) * alpha;
    }
  }
  return rec;
}

// Re((−i)^m · (re + i·im)) for m = 0..3.
double TurnedRe(int m, double re, double im) {
  // The mask lets callers pass a product of turns: m = 9 acts as m = 1.
  switch (m & 3) {
    case 1:
      return im;
    case 2:
      return -re;
    case 3:
      return -im;
    default:
      return re;
  }
}

// The radial parts of several orbits at once: their recurrences are independent chains that
// share their coefficients, so that the processor overlaps them, several lanes to a SIMD
// register (SSE2, AVX where the processor has it, WebAssembly's 128-bit SIMD in the page).
// Each lane does the operations of one orbit alone in the same order, and none of these
// instruction sets fuses a multiply with an add, so the values are those of one orbit after
// another.
using Double2 = double __attribute__((vector_size(2 * sizeof(double))));
using Double4 = double __attribute__((vector_size(4 * sizeof(double))));

struct RadialInput {
  const Diagonals& rho;
  const Recurrence& rec;
  int highest = 0;  // the highest diagonal used
  int stride = 0;   // radial parts kept per orbit
};

// Orbit k's r² and r.
struct OrbitRadius {
  double r2 = 0;
  double r = 0;
};

// kCount registers of V, each holding lanes of as many orbits.
template <class V, int kCount>
struct LaneGroup {
  static constexpr int kWidth = sizeof(V) / sizeof(double);
  static constexpr int kLanes = kWidth * kCount;
  V v[kCount];

  double Get(int lane) const { return v[lane / kWidth][lane % kWidth]; }
  void Set(int lane, double value) { v[lane / kWidth][lane % kWidth] = value; }
};

// One diagonal's sums Σ_n ρ_{n+d,n}·g_n for the lanes, from their g_0: a stretch of the
// recurrence alone (few registers, so that it runs at the processor's pace), then the terms of
// that stretch, in the order of n.
template <class V, int kCount>
[[gnu::always_inline]] inline void DiagonalSums(const RadialInput& in, int d,
                                                const LaneGroup<V, kCount>& y,
                                                const LaneGroup<V, kCount>& g0,
                                                LaneGroup<V, kCount>& sumRe,
                                                LaneGroup<V, kCount>& sumIm) {
  constexpr int kStretch = 32;
  const Diagonals& rho = in.rho;
  const Recurrence& rec = in.rec;
  const int base = d * (rho.last + 1);
  const int steps = rho.last - d;
  LaneGroup<V, kCount> previous{}, g = g0, chain[kStretch];
#pragma GCC unroll 4
  for (int j = 0; j < kCount; ++j) {
    sumRe.v[j] = rho.re[base] * g.v[j];
    sumIm.v[j] = rho.im[base] * g.v[j];
  }
  for (int from = 0; from < steps; from += kStretch) {
    const int count = std::min(kStretch, steps - from);
    for (int k = 0; k < count; ++k) {
      const int i = base + from + k;
      const double alpha = rec.alpha[i], a = rec.a[i], beta = rec.beta[i];
#pragma GCC unroll 4
      for (int j = 0; j < kCount; ++j) {
        const V next = (y.v[j] * alpha - a) * g.v[j] - beta * previous.v[j];
        previous.v[j] = g.v[j];
        g.v[j] = next;
      }
      chain[k] = g;
    }
    for (int k = 0; k < count; ++k) {
      const int i = base + from + k + 1;
      const double re = rho.re[i], im = rho.im[i];
#pragma GCC unroll 4
      for (int j = 0; j < kCount; ++j) {
        sumRe.v[j] += re * chain[k].v[j];
        sumIm.v[j] += im * chain[k].v[j];
      }
    }
  }
}

// The radial parts of count (at most kLanes) orbits from radii into out, stride apart.
template <class V, int kCount>
[[gnu::always_inline]] inline void RadialGroup(const RadialInput& in, const OrbitRadius* radii,
                                               int count, double* outRe, double* outIm) {
  using Lanes = LaneGroup<V, kCount>;
  Lanes y{}, rise{}, g0{};
  for (int l = 0; l < Lanes::kLanes; ++l) {
    const OrbitRadius& o = radii[std::min(l, count - 1)];  // spare lanes repeat the last orbit
    y.Set(l, 2 * o.r2);
    rise.Set(l, std::numbers::sqrt2 * o.r);
    g0.Set(l, std::exp(-o.r2) / std::numbers::pi);
  }
  for (int d = 0; d < in.stride; ++d) {
    Lanes sumRe{}, sumIm{};
    if (d > 0) {
      for (int j = 0; j < kCount; ++j) g0.v[j] *= rise.v[j] / std::sqrt(static_cast<double>(d));
    }
    if (d <= in.highest && in.rho.used[d]) {
      DiagonalSums(in, d, y, g0, sumRe, sumIm);
      if (d > 0) {  // ρ_{n,n+d} is the conjugate and adds the same real part
        for (int j = 0; j < kCount; ++j) {
          sumRe.v[j] *= 2;
          sumIm.v[j] *= 2;
        }
      }
    }
    for (int l = 0; l < count; ++l) {
      const bool zero = g0.Get(l) == 0;  // one orbit alone skips the series there
      outRe[static_cast<std::ptrdiff_t>(l) * in.stride + d] = zero ? 0 : sumRe.Get(l);
      outIm[static_cast<std::ptrdiff_t>(l) * in.stride + d] = zero ? 0 : sumIm.Get(l);
    }
  }
}

// A way to compute lanes orbits' radial parts in one call.
struct RadialKernel {
  void (*parts)(const RadialInput&, const OrbitRadius*, int, double*, double*) = nullptr;
  int lanes = 0;
};

void RadialParts128(const RadialInput& in, const OrbitRadius* radii, int count, double* outRe,
                    double* outIm) {
  RadialGroup<Double2, 4>(in, radii, count, outRe, outIm);
}

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("avx")]] void RadialPartsAvx(const RadialInput& in, const OrbitRadius* radii,
                                           int count, double* outRe, double* outIm) {
  RadialGroup<Double4, 4>(in, radii, count, outRe, outIm);
}
#endif

// AVX where this processor has it, else two lanes to a register (portable: every compiler's
// vectors of two doubles, SSE2 or WebAssembly SIMD).
RadialKernel ChooseRadialKernel() {
#if defined(__x86_64__) && defined(__GNUC__)
  if (__builtin_cpu_supports("avx")) return {RadialPartsAvx, LaneGroup<Double4, 4>::kLanes};
#endif
  return {RadialParts128, LaneGroup<Double2, 4>::kLanes};
}

// The same for one orbit: the preparation as it was, kept to compare speed and values with.
void RadialPartsAlone(const RadialInput& in, const OrbitRadius& o, double* outRe, double* outIm) {
  const Diagonals& rho = in.rho;
  const Recurrence& rec = in.rec;
  const double y = 2 * o.r2;
  const double rise = std::numbers::sqrt2 * o.r;
  double g0 = std::exp(-o.r2) / std::numbers::pi;  // g_0 for d = 0
  for (int d = 0; d < in.stride; ++d) {
    if (d > 0) g0 *= rise / std::sqrt(static_cast<double>(d));
    double sumRe = 0, sumIm = 0;
    if (d <= in.highest && rho.used[d] && g0 != 0) {
      const int base = d * (rho.last + 1);
      double previous = 0, g = g0;
      sumRe = rho.re[base] * g;
      sumIm = rho.im[base] * g;
      for (int n = 0; n + d < rho.last; ++n) {
        const int i = base + n;
        const double next = (y * rec.alpha[i] - rec.a[i]) * g - rec.beta[i] * previous;
        previous = g;
        g = next;
        sumRe += rho.re[i + 1] * g;
        sumIm += rho.im[i + 1] * g;
      }
      if (d > 0) {
        sumRe *= 2;
        sumIm *= 2;
      }
    }
    outRe[d] = sumRe;
    outIm[d] = sumIm;
  }
}

// Orbits handed to a worker at a time: whole groups of 8 and of 16 lanes.
constexpr int kOrbitsPerTask = 48;

}  // namespace

void WignerMap::Prepare(std::span<const Complex> coefficients, long double xmax, int size,
                        FrameWorkers* workers) {
  PrepareRadialParts(coefficients, xmax, size, workers, true);
}

void WignerMap::PrepareOneByOne(std::span<const Complex> coefficients, long double xmax, int size) {
  PrepareRadialParts(coefficients, xmax, size, nullptr, false);
}

void WignerMap::PrepareRadialParts(std::span<const Complex> coefficients, long double xmax,
                                   int size, FrameWorkers* workers, bool together) {
  size_ = std::max(0, size / 2 * 2);
  step_ = std::isfinite(xmax) && xmax > 0 ? static_cast<double>(xmax) / size_ : 0;
  orbits_.clear();
  radialRe_.clear();
  radialIm_.clear();
  stride_ = 0;
  const Diagonals rho = MakeDiagonals(coefficients);
  if (rho.last < 0 || step_ == 0 || !std::isfinite(step_)) return;
  int highest = 0;
  for (int d = 0; d <= rho.last; ++d) {
    if (rho.used[d]) highest = d;
  }
  stride_ = (highest + 4) / 4 * 4;  // whole groups of four for the sums by d mod 4
  const Recurrence rec = MakeRecurrence(rho.last);
  const int half = size_ / 2;
  std::vector<OrbitRadius> radii;
  for (int ib = 0; ib < half; ++ib) {
    for (int ia = ib; ia < half; ++ia) {
      Orbit orbit;
      orbit.a = 2 * ia + 1;
      orbit.b = 2 * ib + 1;
      const double x = orbit.a * step_;
      const double p = orbit.b * step_;
      const double r2 = x * x + p * p;
      const double r = std::sqrt(r2);
      orbit.qRe = x / r;
      orbit.qIm = -p / r;
      orbits_.push_back(orbit);
      radii.push_back({r2, r});
    }
  }
  const auto count = static_cast<int>(orbits_.size());
  radialRe_.assign(static_cast<std::size_t>(count) * stride_, 0.0);
  radialIm_.assign(radialRe_.size(), 0.0);
  const RadialInput in{rho, rec, highest, stride_};
  const auto part = [&](int k) { return static_cast<std::ptrdiff_t>(k) * stride_; };
  if (!together) {
    for (int k = 0; k < count; ++k)
      RadialPartsAlone(in, radii[k], radialRe_.data() + part(k), radialIm_.data() + part(k));
    return;
  }
  static const RadialKernel kernel = ChooseRadialKernel();
  const auto task = [&](int t) {
    const int end = std::min(count, (t + 1) * kOrbitsPerTask);
    for (int k = t * kOrbitsPerTask; k < end; k += kernel.lanes)
      kernel.parts(in, &radii[k], std::min(kernel.lanes, end - k), radialRe_.data() + part(k),
                   radialIm_.data() + part(k));
  };
  const int lastTask = (count - 1) / kOrbitsPerTask;
  if (workers != nullptr && workers->Threads() > 1) {
    workers->Run(lastTask, task, [](int) {});
  } else {
    for (int t = 0; t <= lastTask; ++t) task(t);
  }
}

void WignerMap::Phases(double t, std::vector<double>& eRe, std::vector<double>& eIm) const {
  eRe.resize(stride_);
  eIm.resize(stride_);
  for (int d = 0; d < stride_; ++d) {
    eRe[d] = std::cos(d * t);
    eIm[d] = -std::sin(d * t);
  }
}

void WignerMap::Evaluate(double t, std::span<double> out) const {
  std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(size_) * size_, 0.0);
  if (stride_ == 0) return;
  std::vector<double> eRe, eIm;
  Phases(t, eRe, eIm);
  EvaluateOrbits(0, orbits_.size(), eRe, eIm, out);
}

void WignerMap::Evaluate(double t, std::span<double> out, FrameWorkers& workers) const {
  std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(size_) * size_, 0.0);
  if (stride_ == 0) return;
  std::vector<double> eRe, eIm;
  Phases(t, eRe, eIm);
  // A few parts per thread, so that a thread held up elsewhere delays little.
  const std::size_t parts = static_cast<std::size_t>(4 * workers.Threads());
  const std::size_t each = (orbits_.size() + parts - 1) / parts;
  workers.Run(
      static_cast<int>(parts) - 1,
      [&](int i) {
        const std::size_t first = std::min(orbits_.size(), i * each);
        EvaluateOrbits(first, std::min(orbits_.size(), first + each), eRe, eIm, out);
      },
      [](int) {});
}

void WignerMap::EvaluateOrbits(std::size_t first, std::size_t last, const std::vector<double>& eRe,
                               const std::vector<double>& eIm, std::span<double> out) const {
  const int m = size_;
  const auto index = [m](int odd) { return (odd + m - 1) / 2; };
  const auto put = [&](int x, int p, double value) { out[index(p) * m + index(x)] = value; };
  for (std::size_t k = first; k < last; ++k) {
    const Orbit& o = orbits_[k];
    const double* rRe = &radialRe_[k * stride_];
    const double* rIm = &radialIm_[k * stride_];
    // Σ over d ≡ j (mod 4) of u_d·q^d and of u_d·conj(q)^d, u_d = R_d·e^{−idt}.
    double plusRe[4] = {}, plusIm[4] = {}, minusRe[4] = {}, minusIm[4] = {};
    double qdRe = 1, qdIm = 0;
    for (int d = 0; d < stride_; d += 4) {
      for (int j = 0; j < 4; ++j) {
        const double ur = rRe[d + j] * eRe[d + j] - rIm[d + j] * eIm[d + j];
        const double ui = rRe[d + j] * eIm[d + j] + rIm[d + j] * eRe[d + j];
        const double rc = ur * qdRe, rs = ur * qdIm, ic = ui * qdRe, is = ui * qdIm;
        plusRe[j] += rc - is;
        plusIm[j] += rs + ic;
        minusRe[j] += rc + is;
        minusIm[j] += ic - rs;
        const double nextRe = qdRe * o.qRe - qdIm * o.qIm;
        qdIm = qdRe * o.qIm + qdIm * o.qRe;
        qdRe = nextRe;
      }
    }
    // θ + kπ/2 and −θ + kπ/2 turn the term of d by (−i)^{dk}.
    const auto plus = [&](int turn) {
      double w = 0;
      for (int j = 0; j < 4; ++j) w += TurnedRe(j * turn, plusRe[j], plusIm[j]);
      return w;
    };
    const auto minus = [&](int turn) {
      double w = 0;
      for (int j = 0; j < 4; ++j) w += TurnedRe(j * turn, minusRe[j], minusIm[j]);
      return w;
    };
    const int a = o.a, b = o.b;
    put(a, b, plus(0));
    put(-b, a, plus(1));
    put(-a, -b, plus(2));
    put(b, -a, plus(3));
    put(a, -b, minus(0));
    put(b, a, minus(1));
    put(-a, b, minus(2));
    put(-b, -a, minus(3));
  }
}

}  // namespace filmview
