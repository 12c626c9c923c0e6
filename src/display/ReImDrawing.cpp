#include "display/ReImDrawing.hpp"

#include <cmath>

#include "display/PanelLayout.hpp"       // the label margin WithMargin gives back
#include "display/ScreenArithmetic.hpp"  // RoundClipped
#include "film/WaveFunction.hpp"
#include "language/Language.hpp"  // Tr: the texts in the chosen language
#include "platform/Graphics.hpp"

namespace filmview {

namespace {

constexpr int kLabelRows = 12;  // from one label to the next in the margin

// The column of sample i, as the density curve places it.
int SampleColumn(PanelRect area, int i, int last) {
  return area.x1 + (area.x2 - area.x1) * i / last;
}

// One polyline over the samples, value(j) giving each sample's value.
template <class Value>
void DrawCurve(Graphics& graphics, PanelRect area, int last, long double scale, Value value) {
  graphics.MoveTo(area.x1, ReImRow(area, scale, value(0)));
  for (int j = 1; j <= last; ++j) {
    graphics.LineTo(SampleColumn(area, j, last), ReImRow(area, scale, value(j)));
  }
}

}  // namespace

int ReImRow(PanelRect area, long double scale, long double v) {
  const int middle = (area.y1 + area.y2) / 2;
  if (!(scale > 0) || !std::isfinite(scale)) return middle;
  const long double half = (area.y2 - area.y1) / 2.0L;
  return middle - RoundClipped(v / scale * half);
}

void DrawReImFrame(Graphics& graphics, PanelRect area, const WaveSamples& wave, long double scale,
                   bool clear) {
  const int last = wave.maxPoint;
  const int middle = ReImRow(area, scale, 0);
  // The thick curves stay within what a frame clears, values beyond the scale included.
  const ClipScope inside(graphics, {area.x1, area.y1, area.x2 + 1, area.y2 + 1});
  if (clear) {
    graphics.SetFillStyle(Colour::White);
    graphics.Bar(area.x1, area.y1, area.x2 + 1, area.y2 + 1);
    graphics.SetLineStyle(LineThickness::Normal);
    if (wave.valid && last > 0) {
      graphics.SetColor(kModulusColour);
      DrawCurve(graphics, area, last, scale, [&wave](int j) { return wave.Abs(j); });
      DrawCurve(graphics, area, last, scale, [&wave](int j) { return -wave.Abs(j); });
    }
    graphics.SetColor(Colour::Black);
    graphics.Line(area.x1, middle, area.x2, middle);
  }
  if (!wave.valid || last <= 0) return;
  graphics.SetLineStyle(LineThickness::Thick);
  graphics.SetColor(kImaginaryPartColour);
  DrawCurve(graphics, area, last, scale, [&wave](int j) { return wave.im[j]; });
  graphics.SetColor(kRealPartColour);
  DrawCurve(graphics, area, last, scale, [&wave](int j) { return wave.re[j]; });
}

void DrawReImLabels(Graphics& graphics, PanelRect area) {
  const PanelRect panel = WithMargin(area, kDensityMargin);
  graphics.SetTextStyle(kLabelTextSize);
  int y = area.y1 + 5;
  for (const auto& [text, colour] :
       {std::pair{Tr("Re"), kRealPartColour}, std::pair{Tr("Im"), kImaginaryPartColour},
        std::pair{Tr("Betrag"), kModulusColour}}) {
    graphics.SetColor(colour);
    graphics.OutTextXY(panel.x1 + 1, y, text);
    y += kLabelRows;
  }
}

}  // namespace filmview
