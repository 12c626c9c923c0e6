/*
 * Draws the momentum density of a film from a second film that is computed on demand and cached.
 * Both drawing a frame and handing out its grid go through MomentumFilm, which recomputes only
 * when the key of the film differs from the stored one. Figures and mean come from the moments of
 * the film passed in, the curve from the cached film.
 */
#include "display/MomentumView.hpp"

#include "display/DensityPanel.hpp"  // Draw
#include "display/TitleLine.hpp"     // DrawDensityAxes
#include "display/TwinMarks.hpp"     // DrawTwinMarker
#include "film/MomentumFilm.hpp"     // ComputeMomentumFilm
#include "language/Language.hpp"     // Tr: the texts in the chosen language
#include "platform/Graphics.hpp"

namespace filmview {

std::string MomentumView::TitleWord() const {
  return std::string(Tr("Impuls"));
}

void MomentumView::DrawAxes(Graphics& graphics, const Film& film) {
  DrawDensityAxes(graphics, film, Tr("p(I)"), Tr("I"));  // I for Impuls, as E for Elongation
}

const Film* MomentumView::MomentumFilm(const Film& film, FrameWorkers& workers) {
  const FilmKey key = FilmKey::Of(film, -1);
  if (!key_ || !(*key_ == key)) {
    if (!momentum_) {
      momentum_ = std::make_unique<Film>(film.Panels(), film.xmax, film.maxCoefficient,
                                         film.maxFrame, film.maxPoint);
    }
    momentumValid_ = ComputeMomentumFilm(film, *momentum_, workers) == ComputeStatus::Done;
    // The key is stored after a failed computation too, so later frames of the same film get
    // nullptr at once instead of computing again.
    key_ = std::make_unique<FilmKey>(key);
  }
  return momentumValid_ ? momentum_.get() : nullptr;
}

void MomentumView::DrawFrame(Graphics& graphics, const Film& film, FrameWorkers& workers,
                             bool clear) {
  const int frame = film.currentFrame;
  // With kFilmPanels the density area spans rows 25 to 230, which leaves 37 to 230 for the curve.
  const PanelRect rect = BelowFigures(film.densityRect);
  const Film* momentum = MomentumFilm(film, workers);
  const Moments m = FrameMoments(film, frame);
  if (clear) DrawFigures(graphics, film, m);
  // The figures are already drawn here; without a frame, only the curve's area is blanked, and
  // only when clear is set.
  if (momentum == nullptr || frame > momentum->maxBuffer || !momentum->frames[frame]) {
    graphics.SetColor(Colour::White);
    if (clear) graphics.Bar(rect.x1, rect.y1, rect.x2 + 1, rect.y2 + 1);
    return;
  }
  Draw(graphics, *momentum->frames[frame], rect, clear);
  int column = 0;
  // Overlay frames, drawn without clear, add no further mean marks.
  if (clear && m.valid && ColumnOf(m.meanP, film.xmax, rect.x1, rect.x2 - rect.x1, column)) {
    graphics.SetColor(Colour::Green);
    graphics.SetLineStyle(LineThickness::Thick);
    graphics.Line(column, rect.y2 - 8, column, rect.y2);
  }
}

// The twin's momentum on the momentum axis.
void MomentumView::DrawTwin(Graphics& graphics, const Film& film, PhasePoint twin) {
  if (twin.valid) DrawTwinMarker(graphics, film.densityRect, film.xmax, twin.p);
}

std::optional<ViewGrid> MomentumView::GridOf(const Film& film, int frame, FrameWorkers& workers) {
  const Film* momentum = MomentumFilm(film, workers);
  if (momentum == nullptr || frame > momentum->maxBuffer || !momentum->frames[frame])
    return std::nullopt;
  // The grid borrows the frame, which momentum_ continues to own.
  return ViewGrid{Observable::Momentum, momentum->frames[frame].get(), film.xmax,
                  BelowFigures(film.densityRect)};
}

std::unique_ptr<View> MakeMomentumView() {
  return std::make_unique<MomentumView>();
}

}  // namespace filmview
