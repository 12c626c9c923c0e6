#include "display/BuilderScreen.hpp"

#include <cmath>

#include "display/BuilderLayout.hpp"
#include "display/DensityPanel.hpp"  // Draw: the curve as the player draws its frames
#include "display/MessageStrip.hpp"  // a command's messages over the footer
#include "display/PanelText.hpp"     // StatisticsText
#include "display/StateBuilder.hpp"
#include "display/TitleLine.hpp"   // DrawDensityAxes
#include "files/NumberFormat.hpp"  // FormatFixed, FormatInteger
#include "language/Language.hpp"   // Tr: the texts in the chosen language
#include "platform/Graphics.hpp"

namespace filmview {

namespace {

constexpr Colour kFace = Colour::LightGray;        // a clock's face
constexpr Colour kChosenFace = Colour::LightCyan;  // the face of the level the keys work on
constexpr Colour kHeldFace = Colour::Yellow;       // the face of the clock a pointer holds
constexpr Colour kHand = Colour::Blue;

// The half extent at offset d of an ellipse's half axis a, given its other half axis b.
int HalfExtent(int a, int b, int d) {
  const double t = 1 - static_cast<double>(d * d) / (b * b);
  return static_cast<int>(std::lround(a * std::sqrt(t > 0 ? t : 0)));
}

// Fills the clock's face around c, row by row.
void FillFace(Graphics& graphics, PicturePoint c) {
  for (int dy = -kClockRadiusY; dy <= kClockRadiusY; ++dy) {
    const int dx = HalfExtent(kClockRadius, kClockRadiusY, dy);
    graphics.Bar(c.x - dx, c.y + dy, c.x + dx, c.y + dy);
  }
}

// The clock's rim around c, one pixel wide: its ends of every row and of every column.
void DrawRim(Graphics& graphics, PicturePoint c) {
  const auto dot = [&graphics](int x, int y) { graphics.Line(x, y, x, y); };
  for (int dy = -kClockRadiusY; dy <= kClockRadiusY; ++dy) {
    const int dx = HalfExtent(kClockRadius, kClockRadiusY, dy);
    dot(c.x - dx, c.y + dy);
    dot(c.x + dx, c.y + dy);
  }
  for (int dx = -kClockRadius; dx <= kClockRadius; ++dx) {
    const int dy = HalfExtent(kClockRadiusY, kClockRadius, dx);
    dot(c.x + dx, c.y - dy);
    dot(c.x + dx, c.y + dy);
  }
}

void DrawClock(Graphics& graphics, const StateBuilder& builder, int slot) {
  const int level = FirstLevelOfPage(builder.page()) + slot;
  const PanelRect cell = ClockCell(slot);
  graphics.SetFillStyle(Colour::White);
  graphics.Bar(cell.x1, cell.y1, cell.x2, cell.y2);
  if (level > kMaxCoefficientIndex) return;
  const PicturePoint centre = ClockCentre(slot);
  const bool held = builder.held() == level;
  graphics.SetFillStyle(held ? kHeldFace : level == builder.selected() ? kChosenFace : kFace);
  FillFace(graphics, centre);
  graphics.SetFillStyle(Colour::White);  // the fill the other screens expect
  graphics.SetLineStyle(LineThickness::Normal);
  graphics.SetColor(Colour::Black);
  DrawRim(graphics, centre);
  // The mark of phase 0, where a real positive coefficient's hand points.
  graphics.Line(centre.x + kClockRadius - 4, centre.y, centre.x + kClockRadius, centre.y);
  graphics.SetTextStyle(kLabelTextSize);
  const std::string label = FormatInteger(level);
  graphics.OutTextXY(centre.x - graphics.TextWidth(label) / 2, cell.y1, label);
  const Complex& c = builder.coefficients()[level];
  const PicturePoint tip = HandTip(centre, c.re, c.im);
  graphics.SetColor(kHand);
  graphics.SetLineStyle(LineThickness::Thick);
  graphics.Line(centre.x, centre.y, tip.x, tip.y);
  graphics.SetLineStyle(LineThickness::Normal);
}

long double Degrees(const Complex& c) {
  if (c.re == 0 && c.im == 0) return 0;
  const long double d = std::round(std::atan2(c.im, c.re) * 360 / kTwoPi);
  return d < 0 ? d + 360 : d;
}

}  // namespace

PicturePoint HandTip(PicturePoint centre, long double re, long double im) {
  return {centre.x + static_cast<int>(std::lround(re * kClockRadius)),
          centre.y - static_cast<int>(std::lround(im * kClockRadiusY))};
}

std::string BuilderFiguresText(const StateBuilder& builder) {
  const BuilderFigures f = builder.Figures();
  return Tr("Norm={0}", {FormatFixed(f.norm, 4, 2)}) + " " + StatisticsText(f.meanN, f.varN);
}

std::string BuilderFooterText(const StateBuilder& builder) {
  const int first = FirstLevelOfPage(builder.page());
  const int last = std::min(first + kClocksPerPage - 1, kMaxCoefficientIndex);
  const Complex& c = builder.coefficients()[builder.selected()];
  return Tr("Seite {0}/{1}: n={2} bis {3}",
            {FormatInteger(builder.page() + 1), FormatInteger(kBuilderPages), FormatInteger(first),
             FormatInteger(last)}) +
         "   " +
         Tr("n={0}: L\x84nge {1}, Phase {2}\xF8",
            {FormatInteger(builder.selected()), FormatFixed(std::sqrt(c.AbsSquared()), 4, 2),
             FormatInteger(static_cast<long long>(Degrees(c)))});
}

void DrawBuilderClocks(Graphics& graphics, const StateBuilder& builder) {
  for (int slot = 0; slot < kClocksPerPage; ++slot) DrawClock(graphics, builder, slot);
}

void DrawBuilderState(Graphics& graphics, const StateBuilder& builder) {
  const PanelRect& t = kBuilderTitleRect;
  graphics.SetFillStyle(Colour::White);
  graphics.Bar(t.x1, t.y1, t.x2, t.y2);
  graphics.SetColor(Colour::Black);
  graphics.SetTextStyle(kTitleTextSize);
  graphics.OutTextXY(t.x1, t.y1, Tr("Zustand bauen"));
  const std::string figures = BuilderFiguresText(builder);
  graphics.OutTextXY(t.x2 - graphics.TextWidth(figures), t.y1, figures);

  DrawDensityAxes(graphics, kBuilderDensityArea, Tr("p(E)"), Tr("E"));
  Draw(graphics, builder.density(), kBuilderDensityArea, /*clear=*/true);

  const PanelRect& f = kBuilderFooterRect;
  graphics.SetFillStyle(Colour::White);
  graphics.Bar(f.x1, f.y1, f.x2, f.y2);
  graphics.SetColor(Colour::Black);
  graphics.SetTextStyle(kLabelTextSize);
  graphics.OutTextXY(f.x1 + 2, f.y1 + 4, BuilderFooterText(builder));
}

void DrawBuilderScreen(Graphics& graphics, const StateBuilder& builder,
                       const std::vector<std::string>& messages) {
  graphics.SetFillStyle(Colour::White);
  graphics.Bar(0, 0, graphics.GetMaxX(), graphics.GetMaxY());
  DrawBuilderState(graphics, builder);
  DrawBuilderClocks(graphics, builder);
  if (messages.empty()) return;
  const PanelRect& f = kBuilderFooterRect;
  graphics.Bar(f.x1, f.y1, f.x2, f.y2);
  DrawMessageStrip(graphics, MessageStripLines(messages));
}

}  // namespace filmview
