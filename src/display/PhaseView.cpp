// The phase view: each frame's density below the line of figures, filled under its curve with
// the colour of arg ψ(x,t), ψ summed from the film's coefficients. A number-state film's frame
// is its eigenstate φ_n, whose colour shows its sign.
#include "display/PhaseDrawing.hpp"  // DrawPhaseFrame, DrawPhaseLegend
#include "display/TitleLine.hpp"     // DrawDensityAxes
#include "display/View.hpp"
#include "display/ViewFigures.hpp"  // DrawFigures, BelowFigures
#include "film/WaveFunction.hpp"
#include "language/Language.hpp"  // Tr: the texts in the chosen language
#include "platform/Graphics.hpp"

namespace filmview {

namespace {

class PhaseView final : public View {
 public:
  std::string_view OptionName() const override { return "phase"; }
  std::string TitleWord() const override { return std::string(Tr("Phase")); }

  void DrawAxes(Graphics& graphics, const Film& film) override {
    DrawDensityAxes(graphics, film);
    DrawPhaseLegend(graphics, film.densityRect);
  }

  void DrawFrame(Graphics& graphics, const Film& film, FrameWorkers&, bool clear) override {
    const int frame = film.currentFrame;
    const PanelRect area = BelowFigures(film.densityRect);
    if (clear) DrawFigures(graphics, film, FrameMoments(film, frame));
    if (frame > film.maxBuffer || !film.frames[frame]) {
      graphics.SetColor(Colour::White);
      if (clear) graphics.Bar(area.x1, area.y1, area.x2 + 1, area.y2 + 1);
      return;
    }
    wave_.Evaluate(film, frame, samples_);
    DrawPhaseFrame(graphics, area, *film.frames[frame], samples_, clear);
  }

 private:
  WaveFunction wave_;    // keeps the eigenfunctions of the film shown
  WaveSamples samples_;  // ψ of the frame drawn last
};

}  // namespace

std::unique_ptr<View> MakePhaseView() {
  return std::make_unique<PhaseView>();
}

}  // namespace filmview
