// The views of the density panel: the position density of the film's frames (the default), the
// momentum density |ψ̃(p,t)|² and the Wigner function W(x,p,t) as a coloured map. The two new
// views are computed from the film's coefficients when first shown and kept until the film
// changes; the position frames are never computed again for them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "film/Film.hpp"
#include "film/Moments.hpp"
#include "film/WignerMap.hpp"

namespace filmview {

class Graphics;

enum class DensityView : std::uint8_t { Position, Momentum, Wigner };

/// The view after view in the cycle position → momentum → Wigner → position.
DensityView NextView(DensityView view);

/// The view's German name in CP437 as the title line writes it ("Impuls", "Wigner"); empty for
/// the position view, whose title line stays as it always was.
std::string ViewName(DensityView view);

/// The line of figures of the new views: "<x>= 1.41 <p>= 1.41 δx=0.71 δp=0.71 δx·δp=0.50".
std::string MomentsText(const Moments& moments);

/// The palette index that the Wigner map gives a value of W: white near 0, warm colours up to
/// 1/π, cold ones down to −1/π; values that are not numbers are white.
std::uint8_t WignerColour(double w);

/// Where the Wigner view puts its map inside the density panel: square on the 4:3 screen.
struct WignerLayout {
  int left = 0, top = 0;      // first pixel of the map
  int width = 0, height = 0;  // pixels; height is the grid size
};
WignerLayout MakeWignerLayout(const Film& film);

class DensityViews {
 public:
  DensityViews();
  ~DensityViews();
  DensityViews(const DensityViews&) = delete;
  DensityViews& operator=(const DensityViews&) = delete;

  DensityView view() const { return view_; }
  void SetView(DensityView view) { view_ = view; }

  /// Draws the current frame in the view and advances the current frame. The position view is
  /// DrawCurrentFrame itself; in the others clear draws the whole frame with its figures, and
  /// without clear (later frames of an overlay) the momentum curve or the Wigner view's mean
  /// point only.
  void DrawCurrentFrame(Graphics& graphics, Film& film, bool clear);

  /// Draws the next frame as playback shows it, on the page being drawn, and advances the
  /// current frame: a number-state film's title line comes first, as it names the eigenstate of
  /// that frame.
  void DrawPlayedFrame(Graphics& graphics, Film& film);

  /// Clears the density panel and draws the view's axes, labels and (Wigner) legend.
  void DrawAxes(Graphics& graphics, const Film& film);

  /// The title line, naming the view in the new views.
  void DrawTitle(Graphics& graphics, Film& film);

  /// The momentum film of film, computed if film changed since; nullptr when it gives none.
  const Film* MomentumFilm(const Film& film);

  /// The Wigner function of film's frame at every grid point of the map, row 0 at p = −xmax.
  const std::vector<double>& WignerValues(const Film& film, int frame);

 private:
  struct Key;
  void DrawMomentumFrame(Graphics& graphics, Film& film, bool clear);
  void DrawWignerFrame(Graphics& graphics, Film& film, bool clear);

  DensityView view_ = DensityView::Position;
  std::unique_ptr<Film> momentum_;  // made when the momentum view is first shown
  bool momentumValid_ = false;
  std::unique_ptr<Key> momentumKey_;
  WignerMap wigner_;
  std::unique_ptr<Key> wignerKey_;
  std::vector<double> wignerValues_;
};

}  // namespace filmview
