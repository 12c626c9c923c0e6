// The position view, the density panel as it always was: the film's own frames of |ψ(x,t)|²
// between the position and density axes.
#include "display/DensityPanel.hpp"  // Draw
#include "display/TitleLine.hpp"     // DrawDensityAxes
#include "display/View.hpp"

namespace filmview {

namespace {

class PositionView final : public View {
 public:
  std::string_view OptionName() const override { return "position"; }
  std::string TitleWord() const override { return {}; }
  void DrawAxes(Graphics& graphics, const Film& film) override { DrawDensityAxes(graphics, film); }
  void DrawFrame(Graphics& graphics, const Film& film, FrameWorkers&, bool clear) override {
    const int frame = film.currentFrame;
    if (frame <= film.maxBuffer && film.frames[frame]) {
      Draw(graphics, *film.frames[frame], film.densityRect, clear);
    }
  }
  std::optional<ViewGrid> GridOf(const Film& film, int frame, FrameWorkers&) override {
    if (frame > film.maxBuffer || !film.frames[frame]) return std::nullopt;
    return ViewGrid{Observable::Position, film.frames[frame].get(), film.xmax, film.densityRect};
  }
};

}  // namespace

std::unique_ptr<View> MakePositionView() {
  return std::make_unique<PositionView>();
}

}  // namespace filmview
