// What the computation dialog makes of the lines a user types: the numbers each prompt
// accepts, the prompt line's fixed layout, the angle in whole degrees and the film file name;
// and the warning it gives when the coefficients cannot hold the state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "film/States.hpp"  // NormCoverage

namespace filmview {

/// Width of the right-aligned label column of every prompt.
inline constexpr int kPromptLabelWidth = 30;

/// Returns the label right-aligned in the label column; a longer label is kept whole.
std::string AlignPromptLabel(std::string_view cp437Label);

/// Returns the offered real as a prompt shows it between the brackets: "  1.0000".
std::string OfferedReal(long double value);

/// Returns the offered integer as a prompt shows it between the brackets: "      15".
std::string OfferedInteger(long long value);

/// Reads a typed real after leading spaces, a decimal comma read as a point ("1,5" is 1.5);
/// nullopt when anything else is in the line.
std::optional<long double> ReadTypedReal(std::string_view line);

/// Reads a typed integer (decimal or "$" hexadecimal, within signed 32 bits) after leading
/// spaces; nullopt when anything else is in the line.
std::optional<long long> ReadTypedInteger(std::string_view line);

/// Returns the angle in radians as the whole degrees the dialog offers, 0..359: π/4 gives 45,
/// −π/6 gives 330; a value that is not finite gives 0.
std::uint16_t AngleInDegrees(long double radians);

/// Returns whole degrees as typed taken modulo 360 into 0..359: −30 gives 330, 720 gives 0.
std::uint16_t WholeTurnDegrees(long long degrees);

/// Returns whole degrees in radians.
long double DegreesToRadians(std::uint16_t degrees);

/// Returns the lines that warn, before a film of count coefficients is computed, that they
/// hold less than kEnoughNorm of its state's norm, and, when some number of them holds enough,
/// that the next prompt offers it; none when they hold enough.
std::vector<std::string> MissingNormWarning(const NormCoverage& coverage, int count);

/// Returns the name of the film file a typed name stands for, which is written in the current
/// folder: its base name with the extension ".osz", whatever directory and extension were typed.
std::string FilmFileNameFor(std::string_view typed);

/// Whether the film file a typed name stands for has a name the disk can hold: its base name
/// + ".osz" in at most 255 bytes once written as UTF-8.
bool FilmFileNameFits(std::string_view typed);

}  // namespace filmview
