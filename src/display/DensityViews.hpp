// The views of the density panel, one of each row of the view table, and the one shown: the
// position density of the film's frames (the default) or a view computed from its
// coefficients. The views compute on the program's frame workers, lent for the whole run.
#pragma once

#include <memory>
#include <vector>

#include "display/View.hpp"
#include "film/Film.hpp"
#include "film/FrameWorkers.hpp"

namespace filmview {

class Graphics;

class DensityViews {
 public:
  /// The views, the first shown, computing on workers, which outlive them.
  explicit DensityViews(FrameWorkers& workers);
  DensityViews(const DensityViews&) = delete;
  DensityViews& operator=(const DensityViews&) = delete;

  /// The place in the view table of the view shown.
  ViewIndex shown() const { return shown_; }
  /// The view shown.
  View& view() { return *views_[shown_]; }
  /// Shows the view at index of the view table from now on; an index past the table is ignored.
  void Show(ViewIndex index);
  /// Shows the next view of the table, the first after the last.
  void ShowNext();

  /// Draws the current frame in the view shown and advances the current frame. With clear the
  /// whole frame with its figures, without (later frames of an overlay) what piles up only.
  void DrawCurrentFrame(Graphics& graphics, Film& film, bool clear);

  /// Draws the next frame as playback shows it, on the page being drawn, and advances the
  /// current frame: a number-state film's title line comes first, as it names the eigenstate of
  /// that frame.
  void DrawPlayedFrame(Graphics& graphics, Film& film);

  /// Clears the density panel and draws the view's axes, labels and legend.
  void DrawAxes(Graphics& graphics, const Film& film);

  /// The title line, with the view's word right-aligned before the statistics.
  void DrawTitle(Graphics& graphics, Film& film);

 private:
  FrameWorkers& workers_;                     // the threads the views compute on
  std::vector<std::unique_ptr<View>> views_;  // one of each row of the view table
  ViewIndex shown_ = kFirstView;              // the view the panel shows
};

}  // namespace filmview
