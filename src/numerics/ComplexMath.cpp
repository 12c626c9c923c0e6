/*
 * Forms each hyperbolic function from two separate library exponentials, keeping no state between
 * calls.
 */
#include "numerics/ComplexMath.hpp"

#include <cmath>

namespace filmview {

long double SinH(long double x) {
  const long double ePlus = std::exp(x);
  const long double eMinus = std::exp(-x);
  return (ePlus - eMinus) / 2;
}

long double CosH(long double x) {
  const long double ePlus = std::exp(x);
  const long double eMinus = std::exp(-x);
  // Negating x only swaps the two summands, so the result is even to the last bit.
  return (ePlus + eMinus) / 2;
}

}  // namespace filmview
