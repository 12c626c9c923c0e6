/*
 * Draws energy outcomes from three fixed states, then grid outcomes from three fixed frames, and
 * writes one line of text for each. A single generator runs through all six, so changing the
 * number or order of earlier draws shifts the later outcomes too.
 */
#include "OutcomeSequence.hpp"

#include <cstring>  // memcpy: a fraction's bits, printed without formatting a real
#include <sstream>

#include "measurement/Outcomes.hpp"

namespace filmview {

namespace {

// States by their coefficients alone, as any build reads them.
GeneratorRecord StateOf(std::initializer_list<Complex> coefficients) {
  // The second argument is the highest coefficient index, 1 for two coefficients. The list must
  // not be empty: the cast would turn 0 − 1 into 255.
  GeneratorRecord state(6, static_cast<std::uint8_t>(coefficients.size() - 1), 15, 127);
  state.kind = Kind::CoefficientFile;
  int n = 0;
  for (const Complex& c : coefficients) state.coefficients[n++] = c;
  return state;
}

std::uint64_t Bits(double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

FrameBuffer FrameOf(int points, int (*level)(int j)) {
  FrameBuffer frame(static_cast<std::uint8_t>(points));
  // A frame of n points has n + 1 samples, 0 to n inclusive.
  for (int j = 0; j <= points; ++j) frame.levels[j] = static_cast<std::uint8_t>(level(j));
  return frame;
}

}  // namespace

std::string OutcomeSequence(std::uint64_t seed) {
  MeasurementRandom random(seed);
  std::ostringstream out;
  const GeneratorRecord states[] = {
      StateOf({Complex(1, 0), Complex(1, 0)}),
      StateOf({Complex(0.3L, 0.1L), Complex(-0.2L, 0.5L), Complex(0, 0), Complex(0.7L, -0.1L)}),
      StateOf({Complex(1, 0), Complex(0.5L, 0), Complex(0.25L, 0), Complex(0.125L, 0),
               Complex(0.0625L, 0), Complex(0.03125L, 0)}),
  };
  for (const GeneratorRecord& state : states) {
    const EnergyDistribution p = EnergyProbabilities(state, 0);
    out << "energy";
    // A draw without an outcome prints −1, so the line keeps its 24 entries.
    for (int i = 0; i < 24; ++i) out << ' ' << DrawIndex(p, random).value_or(-1);
    out << '\n';
  }
  // The level functions stay within 0 to 255, so the cast in FrameOf loses nothing. The third
  // rises to 254 at j = 127, still has 254 at 128 and falls to 0 at 255.
  const FrameBuffer frames[] = {
      FrameOf(2, [](int j) { return j == 1 ? 255 : 0; }),
      FrameOf(127, [](int j) { return (j * 37) % 256; }),
      FrameOf(255, [](int j) { return j < 128 ? j * 2 : 510 - j * 2; }),
  };
  for (const FrameBuffer& frame : frames) {
    out << "grid";
    for (int i = 0; i < 8; ++i) {
      out << ' ' << Bits(DrawOnGrid(frame, random).value_or(-1));
    }
    out << '\n';
  }
  return out.str();
}

}  // namespace filmview
