#include "display/MeasurementMarks.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "display/CoefficientPanel.hpp"  // CoefficientColumn, FitCoefficientScale
#include "display/DensityPanel.hpp"      // Draw: the collapsed state's curve
#include "display/ScreenArithmetic.hpp"  // RoundClipped
#include "files/NumberFormat.hpp"        // FormatFixed
#include "language/Language.hpp"         // Tr: the texts in the chosen language
#include "platform/Graphics.hpp"

namespace filmview {

namespace {

constexpr int kBlueBarOffset = 8;  // the blue bar of coefficient n stands on x_n + 8
constexpr int kPointerRows = 4;    // height of the triangle that points at an outcome

// The count of preparations in the top right corner of rect.
void DrawPreparations(Graphics& graphics, PanelRect rect, std::uint64_t preparations) {
  graphics.SetTextStyle(kLabelTextSize);
  graphics.SetColor(kHistogramColour);
  const std::string text = PreparationsText(preparations);
  graphics.OutTextXY(rect.x2 - graphics.TextWidth(text) - 2, rect.y1 + 1, text);
}

// A triangle pointing down with its tip at (x, tip).
void DrawPointer(Graphics& graphics, int x, int tip) {
  graphics.SetLineStyle(LineThickness::Normal);
  for (int k = 0; k < kPointerRows; ++k) {
    graphics.Line(x - k, tip - k, x + k, tip - k);
  }
}

}  // namespace

void DrawEnergyHistogram(Graphics& graphics, const Film& film, const EnergyHistogram& histogram) {
  if (histogram.preparations() == 0) return;
  const PanelRect& r = film.coefficientRect;
  const CoefficientScale scale = FitCoefficientScale(film);
  const int y0 = scale.CoefficientY(0);
  graphics.SetColor(kHistogramColour);
  graphics.SetLineStyle(LineThickness::Normal);
  const int shown = ShownCoefficients(film);
  for (int n = 0; n <= shown; ++n) {
    if (histogram.Count(n) == 0) continue;
    const int bar = CoefficientColumn(film, n) + kBlueBarOffset;
    const int y = std::max<int>(r.y1, scale.CoefficientY(histogram.Frequency(n)));
    graphics.Line(bar + 3, y0, bar + 3, y);
    graphics.Line(bar - 2, y, bar + 3, y);
  }
  DrawPreparations(graphics, r, histogram.preparations());
}

void DrawEnergyOutcome(Graphics& graphics, const Film& film, int n) {
  if (n < 0 || n > ShownCoefficients(film)) return;
  const PanelRect& r = film.coefficientRect;
  const CoefficientScale scale = FitCoefficientScale(film);
  const int top =
      std::min<int>(scale.CoefficientY(0), scale.CoefficientY(film.coefficients[n].AbsSquared()));
  graphics.SetColor(kOutcomeColour);
  const int tip = std::max<int>(r.y1 + kPointerRows - 1, top - 3);
  DrawPointer(graphics, CoefficientColumn(film, n) + kBlueBarOffset, tip);
}

void DrawGridHistogram(Graphics& graphics, PanelRect rect, const FrameBuffer& frame,
                       const GridHistogram& histogram) {
  const std::uint64_t preparations = histogram.preparations();
  if (preparations == 0 || frame.maxPoint < 1) return;
  const int width = rect.x2 - rect.x1;
  const int height = rect.y2 - rect.y1;
  const int bins = std::max(1, width / kHistogramBinColumns);
  // Twice the curve's area in level × sample widths. A bin of frequency f stands at the level
  // f · area · bins / P that the joined levels average over it, and that level at
  // height · level / 256 pixels as Draw places it: whole numbers throughout, so that a bin
  // meets a curve of the same level on the same row.
  std::uint64_t area2 = 0;
  for (int j = 0; j < frame.maxPoint; ++j) area2 += frame.levels[j] + frame.levels[j + 1];
  const long double per = static_cast<long double>(area2) * bins * height;
  const long double whole = static_cast<long double>(preparations) * frame.maxPoint * 512;
  const std::vector<std::uint64_t> counts = histogram.Binned(bins);
  graphics.SetColor(kHistogramColour);
  graphics.SetLineStyle(LineThickness::Normal);
  int previousY = rect.y2;
  for (int i = 0; i < bins; ++i) {
    const long double above = std::floor(counts[i] * per / whole);
    const int y = above >= height ? rect.y1 : rect.y2 - static_cast<int>(above);
    const int left = rect.x1 + width * i / bins;
    const int right = rect.x1 + width * (i + 1) / bins;
    // Empty bins draw nothing, so that the curve's own foot stays visible.
    if (y != previousY) graphics.Line(left, previousY, left, y);
    if (counts[i] > 0) graphics.Line(left, y, right, y);
    previousY = y;
  }
  if (previousY != rect.y2) graphics.Line(rect.x2, previousY, rect.x2, rect.y2);
  DrawPreparations(graphics, rect, preparations);
}

void DrawGridOutcome(Graphics& graphics, PanelRect rect, double fraction) {
  const int x = rect.x1 + RoundClipped((rect.x2 - rect.x1) * static_cast<long double>(fraction));
  graphics.SetColor(kOutcomeColour);
  graphics.SetLineStyle(LineThickness::Thick);
  // The density axis lies 2..4 rows below rect; the pin stands on it, taller than other ticks.
  graphics.Line(x, rect.y2 - 10, x, rect.y2 + 1);
  DrawPointer(graphics, x, rect.y2 - 11);
}

std::string PreparationsText(std::uint64_t preparations) {
  return Tr("Messungen: {0}", {std::to_string(preparations)});
}

std::string OutcomeText(const Outcome& outcome) {
  switch (outcome.observable) {
    case Observable::Position:
      return Tr("Ort gemessen: x={0}", {FormatFixed(outcome.value, 5, 2)});
    case Observable::Momentum:
      return Tr("Impuls gemessen: p={0}", {FormatFixed(outcome.value, 5, 2)});
    case Observable::Energy:
      break;
  }
  return Tr("Energie gemessen: n={0}", {std::to_string(outcome.n)});
}

void DrawOutcomeTitle(Graphics& graphics, PanelRect rect, const Outcome& outcome) {
  graphics.SetColor(Colour::White);
  graphics.Bar(rect.x1, rect.y1, rect.x2, rect.y2);
  graphics.SetTextStyle(kTitleTextSize);
  graphics.SetColor(Colour::Black);
  graphics.OutTextXY(rect.x1, rect.y1, OutcomeText(outcome));
}

void DrawCollapsedState(Graphics& graphics, PanelRect rect, const StateRecord& film, int n) {
  Draw(graphics, EigenstateFrame(film, n), rect, /*clear=*/true);
}

}  // namespace filmview
