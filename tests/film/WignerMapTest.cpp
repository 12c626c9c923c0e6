#include "film/WignerMap.hpp"

#include <gtest/gtest.h>

#include <bit>  // std::bit_cast
#include <cmath>
#include <complex>
#include <cstring>
#include <numeric>
#include <vector>

#include "TestWorkers.hpp"  // the test program's frame workers
#include "film/FrameWorkers.hpp"
#include "film/States.hpp"

namespace filmview {

namespace {

constexpr int kSize = 194;  // the grid the Wigner view draws
constexpr long double kWidth = 6;

using Vector = std::vector<Complex>;

// Weight up to n = 80 and phases of every kind: what the power series would lose.
Vector WideVector() {
  Vector c(81);
  for (int n = 0; n <= 80; ++n) {
    const long double weight = std::exp(-static_cast<long double>((n - 66) * (n - 66)) / 60);
    c[n] = Complex(weight * std::cos(0.3L * n), weight * std::sin(0.7L * n));
  }
  return c;
}

// |2.5⟩ + |−2.5⟩ up to n = 80: two blobs and negative fringes between them.
Vector CatVector() {
  Vector c(81);
  long double f = 1;
  for (int n = 0; n <= 80; ++n) {
    if (n > 0) f = f * 2.5L / std::sqrt(static_cast<long double>(n));
    c[n] = Complex(n % 2 == 0 ? 2 * f : 0, 0);
  }
  return c;
}

Vector Coefficients(const StateRecord& r) {
  return Vector(r.coefficients.begin(), r.coefficients.begin() + r.maxCoefficient + 1);
}

std::vector<double> MapAt(const Vector& c, double t, int size = kSize) {
  WignerMap map;
  map.Prepare(c, kWidth, size);
  std::vector<double> w(static_cast<std::size_t>(size) * size);
  map.Evaluate(t, w);
  return w;
}

struct ReferencePoint {
  int column;  // x index
  int row;     // p index
  double w;    // W from the defining integral
};

// Values of (1/π)∫ψ*(x+y)ψ(x−y)e^{2ipy}dy for ψ from the same vectors, by quadrature at 30
// digits (mpmath), rounded to 17 digits: the wide vector on a grid of half-width 13, where
// its ring of radius about 11.5 lies, the cat state on the player's grid of half-width 6.
const ReferencePoint kWidePoints[] = {
    {183, 97, -0.053496098053693132},
    {158, 158, 0.049665200712357552},
    {97, 12, -6.1050134169537054e-7},
};
const ReferencePoint kCatPoints[] = {
    {97, 97, 0.31013452576308640},     {97, 104, -0.25396032490269444},
    {154, 97, 0.15893195777561697},    {40, 90, 0.13517303440972639},
    {150, 60, 0.00092431127012786},    {120, 130, -0.00023034997023079},
    {60, 61, 0.00023496826242051},     {96, 140, 0.00022456034719032},
    {10, 180, 1.5333577285335692e-14},
};

TEST(WignerMap, GridPoints_MatchIndependentIntegral) {
  for (const auto& [name, vector, width, points] :
       {std::tuple{"wide", WideVector(), 13.0L, std::span<const ReferencePoint>(kWidePoints)},
        std::tuple{"cat", CatVector(), kWidth, std::span<const ReferencePoint>(kCatPoints)}}) {
    WignerMap map;
    map.Prepare(vector, width, kSize);
    std::vector<double> w(kSize * kSize);
    map.Evaluate(0, w);
    for (const ReferencePoint& p : points) {
      EXPECT_NEAR(w[p.row * kSize + p.column], p.w, 1e-8)
          << name << " at column " << p.column << ", row " << p.row;
    }
  }
}

// W of the coherent state of α at time t is a Gaussian around √2·α·e^{−it}, at every point.
TEST(WignerMap, CoherentState_GaussianOnWholeGrid) {
  GeneratorRecord r(kWidth, 80, 15, 127);
  r.alpha = Complex(1.5L, 0.5L);
  MakeCoherentState(r);
  WignerMap map;
  map.Prepare(Coefficients(r), kWidth, kSize);
  std::vector<double> w(kSize * kSize);
  for (double t : {0.0, 0.7, 2.0, 4.5}) {
    map.Evaluate(t, w);
    const std::complex<double> centre =
        std::sqrt(2.0) * std::complex<double>(1.5, 0.5) * std::polar(1.0, -t);
    double worst = 0;
    for (int row = 0; row < kSize; ++row) {
      for (int column = 0; column < kSize; ++column) {
        const double dx = map.Coordinate(column) - centre.real();
        const double dp = map.Coordinate(row) - centre.imag();
        const double exact = std::exp(-dx * dx - dp * dp) / std::numbers::pi;
        worst = std::max(worst, std::fabs(w[row * kSize + column] - exact));
      }
    }
    EXPECT_LT(worst, 1e-10) << "t = " << t;
  }
}

// A quarter period turns the map by 90°: (x, p) at t = π/2 holds what (−p, x) held at t = 0.
TEST(WignerMap, QuarterPeriod_TurnsMapRigidly) {
  const Vector c = WideVector();
  const std::vector<double> start = MapAt(c, 0);
  const std::vector<double> later = MapAt(c, std::numbers::pi / 2);
  double worst = 0;
  for (int row = 0; row < kSize; ++row) {
    for (int column = 0; column < kSize; ++column) {
      // W(x, p, π/2) = W(−p, x, 0)
      const double turned = start[column * kSize + (kSize - 1 - row)];
      worst = std::max(worst, std::fabs(later[row * kSize + column] - turned));
    }
  }
  EXPECT_LT(worst, 1e-10);
}

// On a grid of half-width 10 both states lie well inside; the cell sum is the integral.
TEST(WignerMap, StatesInsideGrid_IntegrateToOne) {
  GeneratorRecord squeezed(kWidth, 80, 15, 127);  // the default film's state, α = 1 + 1i
  MakeSqueezedState(squeezed);
  constexpr long double kWideGrid = 10;
  for (const auto& [name, vector] :
       {std::pair{"squeezed", Coefficients(squeezed)}, std::pair{"cat", CatVector()}}) {
    WignerMap map;
    map.Prepare(vector, kWideGrid, kSize);
    std::vector<double> w(kSize * kSize);
    for (double t : {0.0, 1.0}) {
      map.Evaluate(t, w);
      const double sum = std::accumulate(w.begin(), w.end(), 0.0) * map.CellArea();
      EXPECT_NEAR(sum, 1.0, 1e-6) << name << " at t = " << t;
    }
  }
}

// The grid points' recurrences run together, on one thread or shared out over workers, give
// the map bit for bit as one point after another did: with orbit counts that fill no whole
// group of lanes, and a grid so wide that e^{−r²} is zero for some lanes of a group only.
TEST(WignerMap, PointsTogether_SameBitsAsOneByOne) {
  Vector ground(1), five(6);
  ground[0] = Complex(1, 0);
  five[5] = Complex(0, 1);
  const struct {
    const char* name;
    Vector c;
    long double width;
    int size;
  } cases[] = {
      {"wide", WideVector(), 13, kSize},       {"cat", CatVector(), kWidth, kSize},
      {"cat far out", CatVector(), 60, 50},    {"|5>", five, kWidth, 10},
      {"|0> on one orbit", ground, kWidth, 2},
  };
  for (const auto& c : cases) {
    WignerMap alone;
    alone.PrepareOneByOne(c.c, c.width, c.size);
    std::vector<double> expected(static_cast<std::size_t>(c.size) * c.size);
    alone.Evaluate(0.4, expected);
    for (const int threads : {1, 3}) {
      FrameWorkers workers(threads);
      WignerMap together;
      together.Prepare(c.c, c.width, c.size, &workers);
      std::vector<double> w(expected.size());
      together.Evaluate(0.4, w);
      int differ = 0;
      for (std::size_t i = 0; i < w.size(); ++i)
        differ += std::bit_cast<std::uint64_t>(w[i]) != std::bit_cast<std::uint64_t>(expected[i]);
      EXPECT_EQ(differ, 0) << c.name << " on " << threads << " threads";
    }
  }
}

TEST(WignerMap, NoNormOrNoWidth_GivesZeros) {
  const std::vector<Vector> vectors = {Vector(5), Vector{Complex(NAN, 0), Complex(1, 0)}, {}};
  for (const Vector& c : vectors) {
    const std::vector<double> w = MapAt(c, 0.3, 8);
    EXPECT_TRUE(std::all_of(w.begin(), w.end(), [](double v) { return v == 0; }));
  }
  for (long double width : {0.0L, -1.0L, static_cast<long double>(INFINITY)}) {
    WignerMap map;
    map.Prepare(CatVector(), width, 8);
    std::vector<double> w(64, 7.0);
    map.Evaluate(0, w);
    EXPECT_TRUE(std::all_of(w.begin(), w.end(), [](double v) { return v == 0; }));
  }
}

// Shared out over threads, every point is the value the one thread computes, bit for bit, and
// every point is written: for grids the threads split unevenly, and for an empty state.
TEST(WignerMap, OnWorkers_SameValuesAsOneThread) {
  const struct {
    const char* name;
    Vector c;
    int size;
  } cases[] = {{"wide", WideVector(), kSize}, {"cat", CatVector(), 38}, {"empty", Vector{}, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WignerMap map;
    map.Prepare(c.c, kWidth, c.size);
    for (const double t : {0.0, 1.3}) {
      std::vector<double> one(static_cast<std::size_t>(c.size) * c.size);
      std::vector<double> shared(one.size(), NAN);
      map.Evaluate(t, one);
      map.Evaluate(t, shared, TestWorkers());
      EXPECT_EQ(0, std::memcmp(one.data(), shared.data(), one.size() * sizeof(double)));
    }
  }
}

}  // namespace

}  // namespace filmview
