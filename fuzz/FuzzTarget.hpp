// The common shape of the fuzz targets: each feeds outside bytes to one reader and simply
// returns when the reader refuses them. Built with libFuzzer under clang, or as a
// self-contained smoke run that mutates the target's seeds deterministically.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace filmview {

/// Feeds one input to the reader under test; must never crash, hang or read out of bounds.
void FuzzOne(const std::uint8_t* data, std::size_t size);

/// Well-formed inputs from which the smoke run starts its mutations.
std::vector<std::string> FuzzSeeds();

}  // namespace filmview
