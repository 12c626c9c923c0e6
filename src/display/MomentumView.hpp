// The momentum view: |ψ̃(p,t)|² over [−xmax, xmax] in p below the line of figures, with a mark
// at ⟨p⟩. Its frames are the momentum film of the film shown, computed when first drawn and
// kept until the film changes; the position frames are never computed again for it.
#pragma once

#include <memory>

#include "display/View.hpp"
#include "display/ViewFigures.hpp"  // FilmKey

namespace filmview {

class MomentumView final : public View {
 public:
  std::string_view OptionName() const override { return "momentum"; }
  std::string TitleWord() const override;
  void DrawAxes(Graphics& graphics, const Film& film) override;
  void DrawFrame(Graphics& graphics, const Film& film, FrameWorkers& workers, bool clear) override;
  void DrawTwin(Graphics& graphics, const Film& film, PhasePoint twin) override;
  std::optional<ViewGrid> GridOf(const Film& film, int frame, FrameWorkers& workers) override;

  /// The momentum film of film, computed on workers if film changed since; nullptr when it
  /// gives none.
  const Film* MomentumFilm(const Film& film, FrameWorkers& workers);

 private:
  std::unique_ptr<Film> momentum_;  // made when the view is first drawn
  bool momentumValid_ = false;      // momentum_ holds the frames of the film of key_
  std::unique_ptr<FilmKey> key_;    // the film the momentum film was last computed for
};

}  // namespace filmview
