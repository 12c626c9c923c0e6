#include "display/DensityViews.hpp"

#include <string>

#include "display/DensityPanel.hpp"  // SkipFrame
#include "display/PanelLayout.hpp"   // TitleWordRight
#include "display/TitleLine.hpp"     // DrawTitleLine
#include "platform/Graphics.hpp"

namespace filmview {

DensityViews::DensityViews(FrameWorkers& workers) : workers_(workers), views_(MakeViews()) {}

void DensityViews::Show(ViewIndex index) {
  if (index < views_.size()) shown_ = index;
}

void DensityViews::ShowNext() {
  shown_ = (shown_ + 1) % views_.size();
}

void DensityViews::DrawCurrentFrame(Graphics& graphics, Film& film, bool clear) {
  if (film.currentFrame > film.maxFrame) film.currentFrame = 0;
  view().DrawFrame(graphics, film, workers_, clear);
  SkipFrame(film);
}

void DensityViews::DrawPlayedFrame(Graphics& graphics, Film& film) {
  // A current frame that a longer film left beyond this one's last starts the ring again
  // before the title names it.
  if (film.currentFrame > film.maxFrame) film.currentFrame = 0;
  if (film.kind == Kind::NumberStates) DrawTitle(graphics, film);
  DrawCurrentFrame(graphics, film, /*clear=*/true);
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
