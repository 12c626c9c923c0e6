// The film computation: from the film's coefficient vector, the frames of |ψ(x,t)|² over one
// period, each frame's shape, the two extreme frames and the excitation-number statistics.
#pragma once

#include <functional>  // FrameShown

#include "film/Film.hpp"
#include "film/FrameWorkers.hpp"  // the threads a computation is lent

namespace filmview {

enum class ComputeStatus { Done, ZeroNorm, BadPointCount, TooManyFrames, TooManyCoefficients };

/// Called after each finished frame, while its levels are still on the preview scale.
using FrameShown = std::function<void(const FrameBuffer&)>;

/// Computes the film's frames, shapes, extreme frames and statistics, sharing the frames out
/// over workers; refuses, changing nothing, input outside its domain.
ComputeStatus Compute(Film& film, bool numberStates, FrameWorkers& workers,
                      const FrameShown& frameShown = {});

/// A short English text for a refusal, for messages.
const char* ComputeStatusText(ComputeStatus status);

}  // namespace filmview
