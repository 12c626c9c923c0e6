// The outcomes one seed gives for a few fixed states and frames, as text, which every build —
// native and the web page's — must reproduce byte for byte: the fixture that holds --seed to
// the same outcomes everywhere.
#pragma once

#include <cstdint>
#include <string>

namespace filmview {

/// Energy outcomes of three states and grid outcomes of three frames (as the bits of each
/// fraction, so that no formatting of reals enters), one line each.
std::string OutcomeSequence(std::uint64_t seed);

}  // namespace filmview
