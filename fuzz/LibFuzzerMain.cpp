/*
 * Passes each libFuzzer input to the FuzzOne linked with it.
 */
#include "FuzzTarget.hpp"

namespace filmview {}  // namespace filmview

using namespace filmview;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzOne(data, size);
  return 0;
}
