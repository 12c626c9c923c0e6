#include "display/DensityViews.hpp"

#include <string>

#include "display/DensityPanel.hpp"  // SkipFrame
#include "display/PanelLayout.hpp"   // TitleWordRight
#include "display/ShapePanels.hpp"   // DrawTimePanel, DrawPhasePanel
#include "display/TitleLine.hpp"     // DrawTitleLine
#include "display/TracePanel.hpp"    // DrawTracePanel
#include "display/TwinMarks.hpp"     // DrawTwinMarker, DrawTwinDot
#include "film/Traces.hpp"           // ClassicalTwin
#include "platform/Graphics.hpp"

namespace filmview {

DensityViews::DensityViews(FrameWorkers& workers) : workers_(workers), views_(MakeViews()) {}

void DensityViews::Show(ViewIndex index) {
  if (index < views_.size()) shown_ = index;
}

void DensityViews::ShowNext() {
  shown_ = (shown_ + 1) % views_.size();
}

void View::DrawTwin(Graphics& graphics, const Film& film, PhasePoint twin) {
  if (twin.valid) DrawTwinMarker(graphics, film.densityRect, film.xmax, twin.x);
}

void DensityViews::DrawCurrentFrame(Graphics& graphics, Film& film, bool clear) {
  if (film.currentFrame > film.maxFrame) film.currentFrame = 0;
  if (twin_ && clear) view().EraseTwin(graphics, film);
  view().DrawFrame(graphics, film, workers_, clear);
  if (twin_) view().DrawTwin(graphics, film, ClassicalTwin(film, film.currentFrame));
  SkipFrame(film);
}

void DensityViews::DrawPlayedFrame(Graphics& graphics, Film& film) {
  // A current frame that a longer film left beyond this one's last starts the ring again
  // before the title names it.
  if (film.currentFrame > film.maxFrame) film.currentFrame = 0;
  if (film.kind == Kind::NumberStates) DrawTitle(graphics, film);
  if (traces_ || twin_) DrawMovingPanels(graphics, film, film.currentFrame);
  DrawCurrentFrame(graphics, film, /*clear=*/true);
}

void DensityViews::DrawSidePanels(Graphics& graphics, const Film& film) {
  if (!traces_ || !HasTime(film.kind)) DrawTimePanel(graphics, film);
  if (!twin_ || !ShowsPanel(film.kind, film.showPhasePanel)) DrawPhasePanel(graphics, film);
  DrawMovingPanels(graphics, film, film.currentFrame > film.maxFrame ? 0 : film.currentFrame);
}

void DensityViews::DrawMovingPanels(Graphics& graphics, const Film& film, int frame) {
  if (traces_ && HasTime(film.kind)) DrawTracePanel(graphics, film.timeRect, film, frame);
  if (twin_ && ShowsPanel(film.kind, film.showPhasePanel)) {
    // The pointer and the ellipse of t = 0 stay; the dot moves with the frame.
    DrawPhasePanel(graphics, film);
    const PanelRect& r = film.phaseRect;
    DrawTwinDot(graphics, MakePhasePlane(film), {r.x1, r.y1, r.x2, r.y2},
                ClassicalTwin(film, frame));
  }
}

void DensityViews::DrawAxes(Graphics& graphics, const Film& film) {
  view().DrawAxes(graphics, film);
}

void DensityViews::DrawTitle(Graphics& graphics, Film& film) {
  DrawTitleLine(graphics, film);
  const std::string word = view().TitleWord();
  if (word.empty()) return;
  const PanelRect& r = film.titleRect;
  graphics.SetTextStyle(kTitleTextSize);
  // Right-aligned before the statistics; a long state text gives way under it.
  const int right = TitleWordRight(r);
  const int left = right - graphics.TextWidth(word) - 6;
  graphics.SetColor(Colour::White);
  graphics.Bar(left, r.y1, right, r.y2);
  graphics.SetColor(Colour::Black);
  graphics.OutTextXY(left + 6, r.y1, word);
}

}  // namespace filmview
