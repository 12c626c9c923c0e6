// A new film in the one film record: the state just stored in it computed into frames, which
// are shown as they come, and written as its film file. When the computation refuses the
// state, the film takes back the state it held before, so that its state and its frames
// always belong together. Start-up, the computation dialog and coefficient files all make
// their films this way.
#pragma once

#include <string>

#include "film/Film.hpp"
#include "film/FilmCompute.hpp"  // ComputeStatus, FrameShown
#include "system/Result.hpp"

namespace filmview {

/// What saving a new film does with a film file of its name that is already there.
enum class ExistingFilm {
  Replace,  // the film asked for replaces it (the dialog after "J", a coefficient file)
  Keep,     // a film nobody asked to keep there leaves it as it is (start-up's default film,
            // the film file of an export's coefficient file)
};

/// A film computed from its new state.
struct ComputedFilm {
  Status saved;  // the film file was written; else the CP437 line saying why not
};

/// Computes the film from the state now in it (number states frame by frame when its kind
/// says so) on workers, calling frameShown after each frame, and saves it under its file name.
/// Refused, with the CP437 line saying why, when the computation refuses the state: the film then
/// holds before again, the state it held before the new one was stored. A computed film that cannot
/// be saved, or that existing keeps from replacing a regular file, stays computed; its saved
/// status says why.
Result<ComputedFilm> ComputeAndSaveFilm(Film& film, const StateRecord& before,
                                        FrameWorkers& workers, const FrameShown& frameShown = {},
                                        ExistingFilm existing = ExistingFilm::Replace);

/// Returns the CP437 line that says why a film was not computed.
std::string NotComputedMessage(ComputeStatus status);

}  // namespace filmview
