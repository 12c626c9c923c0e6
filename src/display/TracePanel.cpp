#include "display/TracePanel.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "display/PanelLayout.hpp"       // the label margin WithMargin gives back
#include "display/ScreenArithmetic.hpp"  // RoundClipped
#include "files/NumberFormat.hpp"        // FormatFixed
#include "film/Moments.hpp"              // LadderSumsOf, MomentsAt
#include "film/Traces.hpp"               // PeriodFraction
#include "language/Language.hpp"         // Tr: the texts in the chosen language
#include "numerics/ComplexMath.hpp"      // kTwoPi
#include "platform/Graphics.hpp"

namespace filmview {

namespace {

constexpr int kTextRows = 11;           // one line of labels
constexpr long double kHalf = 0.5L;     // the least Δx·Δp a state can have
constexpr long double kProductTop = 2;  // the product's scale reaches at least this

// The moments at every column of the plot, t = 0 on the first and one period on the last.
std::vector<Moments> MomentsOverPeriod(const StateRecord& film, const PanelRect& plot) {
  const int n = std::min<int>(film.maxCoefficient, kMaxCoefficientIndex);
  const LadderSums sums = LadderSumsOf(std::span<const Complex>(film.coefficients.data(), n + 1));
  const int width = plot.x2 - plot.x1;
  std::vector<Moments> moments(width + 1);
  for (int c = 0; c <= width; ++c) moments[c] = MomentsAt(sums, kTwoPi * c / width);
  return moments;
}

// One curve across the plot, row(m) giving each column's row.
template <class Row>
void DrawTrace(Graphics& graphics, const PanelRect& plot, const std::vector<Moments>& moments,
               Row row) {
  graphics.MoveTo(plot.x1, row(moments[0]));
  for (std::size_t c = 1; c < moments.size(); ++c) {
    graphics.LineTo(plot.x1 + static_cast<int>(c), row(moments[c]));
  }
}

// Rows of the plot: the means on ±xmax about the time axis, the product from 0 on the bottom.
struct TraceScale {
  int axis = 0;                // the row of ⟨x⟩ = ⟨p⟩ = 0
  long double perMean = 0;     // rows per unit of ⟨x⟩ and ⟨p⟩
  int bottom = 0;              // the row of Δx·Δp = 0
  long double perProduct = 0;  // rows per unit of Δx·Δp

  int MeanRow(long double v) const { return axis - RoundClipped(v * perMean); }
  int ProductRow(long double v) const { return bottom - RoundClipped(v * perProduct); }
};

TraceScale MakeTraceScale(const StateRecord& film, const TraceLayout& layout,
                          const std::vector<Moments>& moments) {
  const PanelRect& plot = layout.plot;
  long double top = kProductTop;
  for (const Moments& m : moments) top = std::max(top, m.Product() * 1.1L);
  return {layout.timeAxis, (plot.y2 - plot.y1) / 2.0L / film.xmax, plot.y2,
          (plot.y2 - plot.y1) / top};
}

// The axes as the time panel has them, the line at ½ dotted, and the cursor at the frame.
void DrawTraceAxes(Graphics& graphics, const TraceLayout& layout, const TraceScale& scale,
                   const StateRecord& film, int frame) {
  const PanelRect& plot = layout.plot;
  graphics.SetColor(Colour::Black);
  graphics.SetLineStyle(LineThickness::Thick);
  graphics.Line(plot.x1, layout.timeAxis, plot.x2, layout.timeAxis);
  graphics.Line(plot.x1, plot.y1, plot.x1, plot.y2);
  graphics.SetLineStyle(LineThickness::Normal);
  graphics.SetColor(kTraceProductColour);
  const int half = scale.ProductRow(kHalf);
  for (int x = plot.x1 + 2; x <= plot.x2; x += 4) graphics.Line(x, half, x + 1, half);
  graphics.SetColor(Colour::Black);
  const int cursor = plot.x1 + (plot.x2 - plot.x1) * frame / (film.maxFrame + 1);
  graphics.Line(cursor, plot.y1, cursor, plot.y2);
}

// The curves held to the plot: a state that moves beyond ±xmax leaves it at the edges.
void DrawTraces(Graphics& graphics, const PanelRect& plot, const std::vector<Moments>& moments,
                const TraceScale& scale) {
  const ClipScope inside(graphics, {plot.x1, plot.y1, plot.x2, plot.y2 + 1});
  graphics.SetLineStyle(LineThickness::Thick);
  graphics.SetColor(kTraceProductColour);
  DrawTrace(graphics, plot, moments,
            [&](const Moments& m) { return scale.ProductRow(m.Product()); });
  graphics.SetColor(kTracePColour);
  DrawTrace(graphics, plot, moments, [&](const Moments& m) { return scale.MeanRow(m.meanP); });
  graphics.SetColor(kTraceXColour);
  DrawTrace(graphics, plot, moments, [&](const Moments& m) { return scale.MeanRow(m.meanX); });
}

void DrawLegend(Graphics& graphics, const PanelRect& plot, int row) {
  int x = plot.x1;
  for (const auto& [text, colour] :
       {std::pair{Tr("<x>"), kTraceXColour}, std::pair{Tr("<p>"), kTracePColour},
        std::pair{Tr("\xEBx\xFA\xEBp"), kTraceProductColour}}) {
    graphics.SetColor(colour);
    graphics.OutTextXY(x, row, text);
    x += graphics.TextWidth(text) + 10;
  }
}

// The texts last, so that no curve breaks them up.
void DrawTraceTexts(Graphics& graphics, PanelRect timeRect, const TraceLayout& layout,
                    const TraceScale& scale, const StateRecord& film, int frame) {
  const PanelRect panel = WithMargin(timeRect, kTimeMargin);
  graphics.SetTextStyle(kLabelTextSize);
  graphics.SetColor(Colour::Black);
  graphics.OutTextXY(panel.x1 + 1, layout.plot.y1, Tr("E"));
  graphics.OutTextXY(timeRect.x1, timeRect.y1, TraceTimeText(film, frame));
  const std::string number = TraceFrameText(frame);
  graphics.OutTextXY(timeRect.x2 - graphics.TextWidth(number), timeRect.y1, number);
  graphics.SetColor(kTraceProductColour);
  // Under the line at ½, where the product never goes, unless the panel ends there.
  const int half = scale.ProductRow(kHalf);
  const int below = half + 2;
  graphics.OutTextXY(layout.plot.x1 + 3,
                     below + kTextRows <= layout.plot.y2 ? below : half - kTextRows, "1/2");
  DrawLegend(graphics, layout.plot, layout.legendRow);
}

}  // namespace

std::string TraceTimeText(const StateRecord& film, int frame) {
  return Tr("t = {0} T", {FormatFixed(PeriodFraction(film, frame), 4, 2)});
}

std::string NoTracesMessage() {
  // CP437: \x84 ä
  return std::string(
      Tr("Eigenzust\x84nde haben keine Zeit: jedes Bild ist ein anderer Zustand bei t = 0"));
}

std::string TraceFrameText(int frame) {
  return Tr("Bild {0}", {std::to_string(frame)});
}

TraceLayout MakeTraceLayout(PanelRect timeRect) {
  TraceLayout layout;
  layout.legendRow = timeRect.y1 + kTextRows;
  layout.plot = timeRect;
  layout.plot.y1 = static_cast<std::int16_t>(timeRect.y1 + 2 * kTextRows + 2);
  layout.timeAxis = (layout.plot.y1 + layout.plot.y2) / 2;
  return layout;
}

void DrawTracePanel(Graphics& graphics, PanelRect timeRect, const StateRecord& film, int frame) {
  const PanelRect panel = WithMargin(timeRect, kTimeMargin);
  graphics.SetFillStyle(Colour::White);
  graphics.Bar(panel.x1, panel.y1, panel.x2, panel.y2 + 1);  // as the time panel clears
  if (!HasTime(film.kind) || !(film.xmax > 0) || !std::isfinite(film.xmax)) return;
  const TraceLayout layout = MakeTraceLayout(timeRect);
  if (layout.plot.x2 <= layout.plot.x1 || layout.plot.y2 <= layout.plot.y1) return;
  const std::vector<Moments> moments = MomentsOverPeriod(film, layout.plot);
  if (!moments[0].valid) return;
  const TraceScale scale = MakeTraceScale(film, layout, moments);
  DrawTraceAxes(graphics, layout, scale, film, frame);
  DrawTraces(graphics, layout.plot, moments, scale);
  DrawTraceTexts(graphics, timeRect, layout, scale, film, frame);
}

}  // namespace filmview
