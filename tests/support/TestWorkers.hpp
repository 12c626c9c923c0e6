// The frame workers that tests lend to computations: one pool for the whole test program, as
// the player has one for its run, started when first asked for. A child forked after that
// has none of its threads and must make its own.
#pragma once

#include "film/FrameWorkers.hpp"

namespace filmview {

/// The test program's pool, of ComputeThreadCount threads.
inline FrameWorkers& TestWorkers() {
  static FrameWorkers workers(ComputeThreadCount());
  return workers;
}

}  // namespace filmview
