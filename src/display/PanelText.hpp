// The composed texts of the player's screen, in code page 437: the state and statistics of the
// title line and the film descriptions of the catalog panel. Every number in them goes through
// the one fixed-width formatter.
#pragma once

#include <string>

#include "film/Film.hpp"
#include "numerics/ComplexMath.hpp"

namespace filmview {

struct CatalogEntry;

/// Returns α as the title line writes it: parts of magnitude 0.05 or less are left out, so
/// 1 + 1i reads " 1.0+i1.0", 2 reads " 2.0", −0.5i reads "-i0.5" and 0.03 + 0.02i reads " 0.0".
std::string TitleAmplitudeText(Complex alpha);

/// Returns α as the catalog writes it, both parts always: 3 reads " 3.0-i0.0".
std::string CatalogAmplitudeText(Complex alpha);

/// Returns a squeezing angle in radians as whole degrees in width 3: "  0", " 45", "-30".
std::string DegreesText(long double angle);

/// Returns the state part of the title line for the film's kind; a number-state film names the
/// eigenstate of its current frame, an unknown kind gives the empty text.
std::string TitleStateText(const StateRecord& state);

/// Returns the statistics part of the title line: "<N>=2.0 Var(N)=2.0".
std::string StatisticsText(long double meanN, long double varN);

/// Returns the catalog panel's description of an entry: " coherent  1.0+i1.0", " number", …
std::string CatalogDescription(const CatalogEntry& entry);

}  // namespace filmview
