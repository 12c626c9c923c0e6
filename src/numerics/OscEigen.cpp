#include "numerics/OscEigen.hpp"

#include <algorithm>
#include <cmath>

#include "numerics/ComplexMath.hpp"  // kPi
#include "numerics/SplitReal.hpp"

namespace filmview {

namespace {

constexpr int kRecurrenceSize = 256;  // any 8-bit index

struct EigenState {
  HermiteRows table{};          // normalised Hermite coefficients of rows 0..70
  long double lengthScale = 1;  // λ applied to x
  long double phiNorm = 0;      // √(λ / √π)
  // √(2/n) and √((n−1)/n), the factors of the three-term recurrence at index n
  std::array<long double, kRecurrenceSize> stepUp{};
  std::array<long double, kRecurrenceSize> stepBack{};
  // the table as high + low doubles, whose x87 sum restores each entry exactly and loads
  // several times faster than an extended real
  std::array<std::array<double, kHermiteColumns>, kHermiteMaxRow + 1> high{};
  std::array<std::array<double, kHermiteColumns>, kHermiteMaxRow + 1> low{};
  bool splitExact = false;  // every entry is restored exactly from high + low
};

void SplitTable(EigenState& s) {
  bool exact = true;
  for (int n = 0; n <= kHermiteMaxRow; ++n) {
    for (int k = 0; k < kHermiteColumns; ++k) {
      exact &= SplitExactly(s.table[n][k], s.high[n][k], s.low[n][k]);
    }
  }
  s.splitExact = exact;
}

void BuildTable(HermiteRows& t) {
  for (auto& row : t) row.fill(0);
  t[0][0] = 1;
  for (int n = 1; n <= kHermiteMaxRow; ++n) {
    t[n][0] = -t[n - 1][1];
    for (int k = 1; k <= kHermiteMaxRow; ++k) {
      t[n][k] = 2 * t[n - 1][k - 1] - static_cast<long double>(k + 1) * t[n - 1][k + 1];
    }
  }
  // Only now: the recurrence above reads the plain coefficients of the previous row.
  long double f = 1;
  for (int n = 1; n <= kHermiteMaxRow; ++n) {
    f = f / std::sqrt(static_cast<long double>(2 * n));
    for (int k = 0; k <= n; ++k) t[n][k] = t[n][k] * f;
  }
}

EigenState MakeState() {
  EigenState s;
  BuildTable(s.table);
  SplitTable(s);
  s.phiNorm = std::sqrt(s.lengthScale / std::sqrt(kPi));
  for (int n = 1; n < kRecurrenceSize; ++n) {
    const long double ln = n;
    s.stepUp[n] = std::sqrt(2 / ln);
    s.stepBack[n] = std::sqrt((ln - 1) / ln);
  }
  return s;
}

// Built on first use, so that Phi is sound even before InitOscEigen.
EigenState& State() {
  static EigenState state = MakeState();
  return state;
}

// p_n(u) by Horner's rule over row n, zero columns included.
template <class Row>
long double Horner(Row row, int n, long double u) {
  long double p = row[n];
  for (int k = n - 1; k >= 0; --k) p = p * u + row[k];
  return p;
}

// The same sums, skipping the additions of the zero columns between two entries of a row's
// parity: p·u ± 0 differs from p·u only in the sign of a zero, which the next non-zero entry
// absorbs, so (p·u)·u + T[k] is bit for bit the two Horner steps. Odd rows end on column 0,
// which is a (signed) zero; that last step is kept so that a zero result has the same sign.
template <class Row>
long double ParityStep(long double p, Row row, int k, long double u) {
  return (p * u) * u + row[k];
}

// Rows r, r + 2, r + 4, r + 6 (one parity) in lockstep, each chain a separate Horner sum.
template <class Row>
void Horner4(const Row* rows, int r, long double u, long double* out) {
  const Row r0 = rows[0], r1 = rows[2], r2 = rows[4], r3 = rows[6];
  long double p3 = r3[r + 6];
  p3 = ParityStep(p3, r3, r + 4, u);
  long double p2 = r2[r + 4];
  p3 = ParityStep(p3, r3, r + 2, u);
  p2 = ParityStep(p2, r2, r + 2, u);
  long double p1 = r1[r + 2];
  p3 = ParityStep(p3, r3, r, u);
  p2 = ParityStep(p2, r2, r, u);
  p1 = ParityStep(p1, r1, r, u);
  long double p0 = r0[r];
  for (int k = r - 2; k >= 0; k -= 2) {
    p0 = ParityStep(p0, r0, k, u);
    p1 = ParityStep(p1, r1, k, u);
    p2 = ParityStep(p2, r2, k, u);
    p3 = ParityStep(p3, r3, k, u);
  }
  if (r % 2 == 1) {
    p0 = p0 * u + r0[0];
    p1 = p1 * u + r1[0];
    p2 = p2 * u + r2[0];
    p3 = p3 * u + r3[0];
  }
  out[0] = p0;
  out[2] = p1;
  out[4] = p2;
  out[6] = p3;
}

template <class Row>
long double HornerByParity(Row row, int n, long double u) {
  long double p = row[n];
  for (int k = n - 2; k >= 0; k -= 2) p = ParityStep(p, row, k, u);
  return n % 2 == 1 ? p * u + row[0] : p;
}

// Rows 0..last into out, in groups of four rows of one parity; the long rows go in groups,
// the few short rows left over alone.
template <class Row>
void SeriesUpTo(const std::array<Row, kHermiteMaxRow + 1>& rows, int last, long double u,
                long double* out) {
  for (int top : {last, last - 1}) {
    int r = top - 6;
    for (; r >= 0; r -= 8) Horner4(&rows[r], r, u, &out[r]);
    for (r += 6; r >= 0; r -= 2) out[r] = HornerByParity(rows[r], r, u);
  }
}

// The rows of the table in the fastest exact form.
template <class Use>
void WithRows(const EigenState& s, Use use) {
  if (s.splitExact) {
    std::array<SplitRow, kHermiteMaxRow + 1> rows;
    for (int n = 0; n <= kHermiteMaxRow; ++n) rows[n] = {s.high[n].data(), s.low[n].data()};
    use(rows);
  } else {
    std::array<ExactRow, kHermiteMaxRow + 1> rows;
    for (int n = 0; n <= kHermiteMaxRow; ++n) rows[n] = {s.table[n].data()};
    use(rows);
  }
}

// The normalised polynomial factor h_n(u) of φ_n by the forward three-term recurrence, which
// follows the growing solution and so stays accurate where the power series cancels.
// Writes h_0..h_maxN into h when h is given.
long double Recurrence(const EigenState& s, int maxN, long double u, long double* h) {
  long double back = 1;
  long double here = std::sqrt(2.0L) * u;
  if (h != nullptr) {
    h[0] = back;
    if (maxN >= 1) h[1] = here;
  }
  if (maxN == 0) return back;
  for (int n = 2; n <= maxN; ++n) {
    const long double next = (s.stepUp[n] * u) * here - s.stepBack[n] * back;
    back = here;
    here = next;
    if (h != nullptr) h[n] = here;
  }
  return here;
}

long double Gaussian(long double u) {
  return std::exp(-(u * u) / 2);
}

}  // namespace

void InitOscEigen() {
  FillHermiteTable();
  SetLengthScale(1);
}

void FillHermiteTable() {
  BuildTable(State().table);
  SplitTable(State());
}

void SetLengthScale(long double lambda) {
  EigenState& s = State();
  s.lengthScale = lambda;
  s.phiNorm = std::sqrt(lambda / std::sqrt(kPi));
}

long double Phi(std::uint8_t n, long double x) {
  const EigenState& s = State();
  const long double u = s.lengthScale * x;
  const long double p = n <= kHermiteMaxRow ? Horner(ExactRow{s.table[n].data()}, n, u)
                                            : Recurrence(s, n, u, nullptr);
  return (s.phiNorm * p) * Gaussian(u);
}

void PhiUpTo(std::uint8_t maxN, long double x, std::span<long double> out) {
  const EigenState& s = State();
  const long double u = s.lengthScale * x;
  const long double g = Gaussian(u);
  const int lastSeries = std::min<int>(maxN, kHermiteMaxRow);
  WithRows(s, [&](const auto& rows) { SeriesUpTo(rows, lastSeries, u, out.data()); });
  int n = 0;
  if (maxN > kHermiteMaxRow) {
    std::array<long double, kRecurrenceSize> h;
    Recurrence(s, maxN, u, h.data());
    for (n = kHermiteMaxRow + 1; n <= maxN; ++n) out[n] = h[n];
  }
  for (n = 0; n <= maxN; ++n) out[n] = (s.phiNorm * out[n]) * g;
}

const HermiteRows& HermiteTable() {
  return State().table;
}

long double LengthScale() {
  return State().lengthScale;
}

long double PhiNorm() {
  return State().phiNorm;
}

}  // namespace filmview
