// The Re/Im view: Re ψ(x,t) and Im ψ(x,t) of each frame below the line of figures, summed from
// the film's coefficients, on the film's one scale so that the curves keep their size from frame
// to frame. A number-state film's frame is its eigenstate φ_n, a real function.
#include "display/ReImDrawing.hpp"  // DrawReImFrame, DrawReImLabels
#include "display/TitleLine.hpp"    // DrawDensityAxes
#include "display/View.hpp"
#include "display/ViewFigures.hpp"  // DrawFigures, BelowFigures
#include "film/WaveFunction.hpp"
#include "language/Language.hpp"  // Tr: the texts in the chosen language

namespace filmview {

namespace {

class ReImView final : public View {
 public:
  std::string_view OptionName() const override { return "reim"; }
  std::string TitleWord() const override { return std::string(Tr("Re/Im")); }

  void DrawAxes(Graphics& graphics, const Film& film) override {
    DrawDensityAxes(graphics, film, "", Tr("E"));
    DrawReImLabels(graphics, film.densityRect);
  }

  void DrawFrame(Graphics& graphics, const Film& film, FrameWorkers&, bool clear) override {
    const int frame = film.currentFrame;
    if (clear) DrawFigures(graphics, film, FrameMoments(film, frame));
    wave_.Evaluate(film, frame, samples_);
    DrawReImFrame(graphics, BelowFigures(film.densityRect), samples_, wave_.FilmScale(film), clear);
  }

 private:
  WaveFunction wave_;    // keeps the eigenfunctions and the scale of the film shown
  WaveSamples samples_;  // ψ of the frame drawn last
};

}  // namespace

std::unique_ptr<View> MakeReImView() {
  return std::make_unique<ReImView>();
}

}  // namespace filmview
