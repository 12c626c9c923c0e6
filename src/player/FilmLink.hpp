// The shown film as a page's link carries it: the parameters a new state is computed from
// (kind, α, s, θ, half-width and the counts the dialog asks for), or a coefficient-file film's
// title, half-width, counts, panels and coefficients. One "key=value" line each, UTF-8; the page
// turns them into its address and back into a coefficient file or the dialog's answers.
#pragma once

#include <string>

#include "film/Film.hpp"  // StateRecord

namespace filmview {

/// The lines of the film's link; empty when its kind is none a link can carry.
std::string FilmLinkLines(const StateRecord& film);

}  // namespace filmview
