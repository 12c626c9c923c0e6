// The views of the density panel, one of each row of the view table, and the one shown: the
// position density of the film's frames (the default) or a view computed from its
// coefficients. The views compute on the program's frame workers, lent for the whole run.
// Beside them, what follows the frame shown into the other panels: the traces in the time
// panel's rectangle and the classical twin, each switched on and off, both off at start.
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

  /// Whether the time panel's rectangle shows the traces, for films with time.
  bool tracesShown() const { return traces_; }
  void ShowTraces(bool shown) { traces_ = shown; }
  /// Whether the classical twin is drawn beside the state.
  bool twinShown() const { return twin_; }
  void ShowTwin(bool shown) { twin_ = shown; }

  /// Draws the current frame in the view shown and advances the current frame. With clear the
  /// whole frame with its figures, without (later frames of an overlay) what piles up only; the
  /// twin's marks of an overlay's frames pile up too.
  void DrawCurrentFrame(Graphics& graphics, Film& film, bool clear);

  /// Draws the next frame as playback shows it, on the page being drawn, and advances the
  /// current frame: a number-state film's title line comes first, as it names the eigenstate of
  /// that frame.
  void DrawPlayedFrame(Graphics& graphics, Film& film);

  /// Clears the density panel and draws the view's axes, labels and legend.
  void DrawAxes(Graphics& graphics, const Film& film);

  /// The title line, with the view's word right-aligned before the statistics.
  void DrawTitle(Graphics& graphics, Film& film);

  /// The time panel's rectangle and the phase panel as the film and the switches have them,
  /// at the current frame: the time and phase panels of their own, or the traces and the twin's dot
  /// instead.
  void DrawSidePanels(Graphics& graphics, const Film& film);

 private:
  FrameWorkers& workers_;                     // the threads the views compute on
  std::vector<std::unique_ptr<View>> views_;  // one of each row of the view table
  ViewIndex shown_ = kFirstView;              // the view the panel shows
  bool traces_ = false;                       // the traces instead of the time panel
  bool twin_ = false;                         // the classical twin beside the state

  // What moves with the frame outside the density panel: the trace panel's cursor, the dot.
  void DrawMovingPanels(Graphics& graphics, const Film& film, int frame);
};

}  // namespace filmview
