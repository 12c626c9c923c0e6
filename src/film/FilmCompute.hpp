// The film computation: from the film's coefficient vector, the frames of |ψ(x,t)|² over one
// period, each frame's shape, the two extreme frames and the excitation-number statistics.
#pragma once

#include <functional>  // FrameShown
#include <limits>

#include "film/Film.hpp"

namespace filmview {

enum class ComputeStatus { Done, ZeroNorm, BadPointCount, TooManyFrames, TooManyCoefficients };

/// Called after each finished frame, while its levels are still on the preview scale.
using FrameShown = std::function<void(const FrameBuffer&)>;

/// The arithmetic of the sums over the eigenfunctions: long double throughout, or double-double
/// (about 106 bits in pairs of doubles), which gives the same levels and shapes and is several
/// times faster where long double is a quad done in software. Frames whose values leave the
/// range that double-double keeps exact are summed in long double all the same.
enum class FilmArithmetic { LongDouble, DoubleDouble };

/// This build's: double-double where long double has more bits than the x87's 64 (a software
/// quad, as in the web page), else long double, so that x87 films stay as they are to the bit.
inline constexpr FilmArithmetic kFilmArithmetic = std::numeric_limits<long double>::digits > 64
                                                      ? FilmArithmetic::DoubleDouble
                                                      : FilmArithmetic::LongDouble;

/// Computes the film's frames, shapes, extreme frames and statistics; refuses, changing nothing,
/// input outside its domain.
ComputeStatus Compute(Film& film, bool numberStates, const FrameShown& frameShown = {},
                      FilmArithmetic arithmetic = kFilmArithmetic);

/// A short English text for a refusal, for messages.
const char* ComputeStatusText(ComputeStatus status);

}  // namespace filmview
