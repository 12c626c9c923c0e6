// The Wigner view: W(x,p,t) as a coloured map, square on the 4:3 screen, below the line of
// figures, with its legend beside it, the phase panel's pointer and ellipse over it and a
// cross at the mean. The map is prepared from the film's coefficients when first drawn and
// kept until the film changes (for number-state films, until the frame does).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "display/View.hpp"
#include "display/ViewFigures.hpp"  // FilmKey
#include "film/WignerMap.hpp"

namespace filmview {

/// The palette index that the Wigner map gives a value of W: white near 0, warm colours up to
/// 1/π, cold ones down to −1/π; values that are not numbers are white.
std::uint8_t WignerColour(double w);

/// Where the Wigner view puts its map inside the density panel: square on the 4:3 screen.
struct WignerLayout {
  int left = 0, top = 0;      // first pixel of the map
  int width = 0, height = 0;  // pixels; height is the grid size
};
WignerLayout MakeWignerLayout(const Film& film);

class WignerView final : public View {
 public:
  std::string_view OptionName() const override { return "wigner"; }
  std::string TitleWord() const override;
  void DrawAxes(Graphics& graphics, const Film& film) override;
  void DrawFrame(Graphics& graphics, const Film& film, FrameWorkers& workers, bool clear) override;
  void DrawTwin(Graphics& graphics, const Film& film, PhasePoint twin) override;
  void EraseTwin(Graphics&, const Film&) override {}  // each frame's map covers the dot

  /// The Wigner function of film's frame at every grid point of the map, row 0 at p = −xmax.
  const std::vector<double>& WignerValues(const Film& film, int frame, FrameWorkers& workers);

 private:
  WignerMap wigner_;              // prepared for the film of key_
  std::unique_ptr<FilmKey> key_;  // the film (and frame) the map was last prepared for
  std::vector<double> values_;    // the map's values at the frame drawn last
};

}  // namespace filmview
