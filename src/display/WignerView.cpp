/*
 * Draws the Wigner function of the shown frame as a map of coloured bands, with the mean, an
 * optional sketch of the state and the classical twin on top. Every drawing step takes its place
 * from MakeWignerLayout, so map, axes and overlays agree. DrawAxes clears the panel and must come
 * before DrawFrame, which fills the map only when told to clear. WignerValues keeps the prepared
 * state behind a key and evaluates it at the frame's time, on a square grid with as many points a
 * side as the map has rows.
 */
#include "display/WignerView.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "display/PanelLayout.hpp"  // the density panel's margin
#include "display/ShapePanels.hpp"  // the phase panel's pointer and ellipse
#include "display/TwinMarks.hpp"    // DrawTwinDot
#include "files/NumberFormat.hpp"   // FormatFixed
#include "language/Language.hpp"    // Tr: the texts in the chosen language
#include "platform/Graphics.hpp"

namespace filmview {

namespace {

constexpr int kLegendBox = 11;

// Bands of π·W, from the largest down; each band's colour and the edge it starts at.
struct Band {
  double from;  // π·W at least this (the last band takes everything below)
  Colour colour;
};
// Must stay in descending order: WignerColour takes the first band whose edge is reached, and
// DrawLegend reads the row before for a negative band's upper edge.
constexpr std::array<Band, 9> kBands = {{
    {0.75, Colour::Magenta},
    {0.5, Colour::Red},
    {0.25, Colour::LightRed},
    {0.05, Colour::Yellow},
    {-0.05, Colour::White},
    {-0.25, Colour::LightCyan},
    {-0.5, Colour::Cyan},
    {-0.75, Colour::LightBlue},
    {-1e300, Colour::Blue},
}};

// Rows grow downwards, so xmax falls on top, 0 on top + height / 2 and −xmax on top + height. The
// row returned for a value outside is only a filler; the caller has to test inside.
int RowOf(long double v, long double xmax, int top, int height, bool& inside) {
  inside = xmax > 0 && std::isfinite(v) && std::fabs(v) <= xmax;
  if (!inside) return top;
  return static_cast<int>(std::lround(top + (xmax - v) / (2 * xmax) * height));
}

// Puts the phase plane's origin at the middle of the map, with half the map's width and height as
// its scales, so that the sketch and the twin's dot use the same coordinates.
PhasePlane MapPlane(const Film& film, const WignerLayout& map) {
  PhasePlane plane;
  plane.sx = static_cast<float>(map.width) / 2;
  plane.sy = static_cast<float>(map.height) / 2;
  plane.cx = static_cast<std::int16_t>(map.left + map.width / 2);
  plane.cy = static_cast<std::int16_t>(map.top + map.height / 2);
  plane.xmax = film.xmax;
  return plane;
}

void DrawMapPixels(Graphics& graphics, const WignerLayout& map, const std::vector<double>& w) {
  Page& page = graphics.PagePixels(graphics.ActivePage());
  const int size = map.height;
  std::vector<int> gridColumn(map.width);
  // Takes the grid column under each pixel's centre, as the map is wider than the grid. With 100
  // rows and 137 columns, pixel 0 reads grid column 0, pixel 68 reads 50 and pixel 136 reads 99,
  // so the index stays below size.
  for (int c = 0; c < map.width; ++c) gridColumn[c] = (2 * c + 1) * size / (2 * map.width);
  for (int q = 0; q < map.height; ++q) {
    const int y = map.top + q;
    // The pixels go straight into the page's memory, past any clipping, so rows and columns off
    // the screen have to be skipped here.
    if (y < 0 || y >= kScreenHeight) continue;
    // Grid row 0 belongs at the bottom of the map, so the top pixel row reads the grid's last row.
    const double* row = &w[static_cast<std::size_t>(size - 1 - q) * size];
    for (int c = 0; c < map.width; ++c) {
      const int x = map.left + c;
      if (x < 0 || x >= kScreenWidth) continue;
      page[static_cast<std::size_t>(y) * kScreenWidth + x] = WignerColour(row[gridColumn[c]]);
    }
  }
}

// The phase panel's sketch of the state, for comparison with the map.
void DrawPhaseSketch(Graphics& graphics, const Film& film, const WignerLayout& map) {
  const PhasePlane plane = MapPlane(film, map);
  const PhaseFigures f = ComputePhaseFigures(film);
  graphics.SetLineStyle(LineThickness::Normal);
  graphics.SetColor(Colour::Green);
  // The pointer runs from the plane's origin to (px, py), the same point the ellipse is given.
  graphics.Line(plane.PhaseX(0), plane.PhaseY(0), plane.PhaseX(f.px), plane.PhaseY(f.py));
  graphics.SetColor(Colour::Black);
  DrawPhaseEllipse(graphics, plane, f.px, f.py, f.phi, f.a, f.b);
}

// The mean: a cross in the map and, with clear, marks on its bottom and left edges.
void DrawMean(Graphics& graphics, const Film& film, const WignerLayout& map, const Moments& m,
              bool clear) {
  int column = 0;
  bool inside = false;
  const int row = RowOf(m.meanP, film.xmax, map.top, map.height, inside);
  // Both coordinates must lie on the map; if either is off, neither the cross nor the edge marks
  // are drawn.
  if (!ColumnOf(m.meanX, film.xmax, map.left, map.width, column) || !inside) return;
  graphics.SetLineStyle(LineThickness::Normal);
  graphics.SetColor(Colour::Black);
  graphics.Line(column - 3, row, column + 3, row);
  graphics.Line(column, row - 3, column, row + 3);
  // Later frames of an overlay add only their cross, so the crosses pile up while the edge marks
  // stay those of the first frame.
  if (!clear) return;
  graphics.SetColor(Colour::Green);
  graphics.SetLineStyle(LineThickness::Thick);
  const int bottom = map.top + map.height - 1;
  graphics.Line(column, bottom - 6, column, bottom);
  graphics.Line(map.left, row, map.left + 6, row);
}

// The legend: the colour of each band of W with the value where it begins.
void DrawLegend(Graphics& graphics, int x, int y) {
  // Written in the colour and text size that DrawAxes has set before the call.
  graphics.OutTextXY(x, y, Tr("W(E,I)"));
  y += 16;
  for (const Band& band : kBands) {
    graphics.SetFillStyle(band.colour);
    graphics.Bar(x, y, x + kLegendBox, y + kLegendBox);
    // The fill goes back to white because DrawAxes and DrawFigures call Bar without setting a fill
    // style of their own.
    graphics.SetFillStyle(Colour::White);
    graphics.SetColor(Colour::Black);
    graphics.SetLineStyle(LineThickness::Normal);
    graphics.Line(x, y, x + kLegendBox, y);
    graphics.Line(x + kLegendBox, y, x + kLegendBox, y + kLegendBox);
    graphics.Line(x + kLegendBox, y + kLegendBox, x, y + kLegendBox);
    graphics.Line(x, y + kLegendBox, x, y);
    // Positive bands are named by their lower edge, negative ones by their upper edge.
    const std::size_t i = static_cast<std::size_t>(&band - kBands.data());
    // Stays for the band from −0.05 to 0.05, since the band before it has a positive edge.
    std::string label(Tr("um 0"));
    // Edges are kept as π·W but shown as W: 0.75 becomes 0.239.
    if (band.from > 0) label = Tr("ab {0}", {FormatFixed(band.from / std::numbers::pi, 6, 3)});
    // The band from −0.25 shows the edge before it, −0.05 / π = −0.016. The last band therefore
    // shows −0.239, and its own −1e300 is never printed.
    if (band.from < 0 && i > 0 && kBands[i - 1].from < 0)
      label = Tr("bis{0}", {FormatFixed(kBands[i - 1].from / std::numbers::pi, 7, 3)});
    graphics.OutTextXY(x + kLegendBox + 6, y + 1, label);
    y += kLegendBox + 6;
  }
}

}  // namespace

std::uint8_t WignerColour(double w) {
  // No comparison with NaN holds, so without this test it would fall through to the deepest
  // negative colour.
  if (std::isnan(w)) return PaletteIndex(Colour::White);
  // W = 0.2 gives 0.628, which passes 0.75 and stops at the band from 0.5, red.
  const double v = w * std::numbers::pi;
  for (const Band& band : kBands) {
    if (v >= band.from) return PaletteIndex(band.colour);
  }
  // Reached only below −1e300, as for minus infinity.
  return PaletteIndex(kBands.back().colour);
}

WignerLayout MakeWignerLayout(const Film& film) {
  const PanelRect& r = film.densityRect;
  WignerLayout map;
  map.top = BelowFigures(r).y1;
  // Rounded down to an even number of rows, and to 0 when the panel has no room: 151 free rows
  // give a height of 150 and, below, a width of 205.
  map.height = std::max(0, (r.y2 - map.top + 1) / 2 * 2);
  // Pixels are 480/350 times as tall as wide on the 4:3 screen.
  map.width = map.height * 480 / 350;
  map.left = r.x1 + 2;
  return map;
}

std::string WignerView::TitleWord() const {
  return std::string(Tr("Wigner"));
}

// The returned reference is to values_, which the next call overwrites.
const std::vector<double>& WignerView::WignerValues(const Film& film, int frame,
                                                    FrameWorkers& workers) {
  const bool numberStates = film.kind == Kind::NumberStates;
  // Each frame of a number-state film is another state, so its number is part of the key. Other
  // films use −1, and all their frames share one preparation.
  const FilmKey key = FilmKey::Of(film, numberStates ? frame : -1);
  const WignerLayout map = MakeWignerLayout(film);
  // A changed map height needs a new preparation even when the key still matches, because the grid
  // has that many points a side.
  if (!key_ || !(*key_ == key) || wigner_.size() != map.height) {
    if (numberStates) {
      // Frame i is eigenstate i; beyond the coefficients the frame is empty.
      const int last = std::min<int>(film.maxCoefficient, kMaxCoefficientIndex);
      // Frame 3 gives the coefficients 0, 0, 0, 1.
      std::vector<Complex> unit(frame <= last ? frame + 1 : 0);
      if (!unit.empty()) unit.back() = Complex(1, 0);
      wigner_.Prepare(unit, film.xmax, map.height, &workers);
    } else {
      const int n = std::min<int>(film.maxCoefficient, kMaxCoefficientIndex);
      wigner_.Prepare(std::span<const Complex>(film.coefficients.data(), n + 1), film.xmax,
                      map.height, &workers);
    }
    key_ = std::make_unique<FilmKey>(key);
  }
  values_.resize(static_cast<std::size_t>(map.height) * map.height);
  // The frames divide one period into maxFrame + 1 steps: frame 4 with maxFrame 15 lies at π/2,
  // and the last frame stops one step short of the full period. An eigenstate's W does not change
  // with time, so 0 serves for it.
  const double t = numberStates ? 0.0 : static_cast<double>(kTwoPi) / (film.maxFrame + 1) * frame;
  wigner_.Evaluate(t, values_, workers);
  return values_;
}

void WignerView::DrawFrame(Graphics& graphics, const Film& film, FrameWorkers& workers,
                           bool clear) {
  const int frame = film.currentFrame;
  const WignerLayout map = MakeWignerLayout(film);
  const Moments m = FrameMoments(film, frame);
  // Without clear the map is neither evaluated nor painted, which keeps the crosses of earlier
  // frames.
  if (clear) {
    DrawFigures(graphics, film, m);
    DrawMapPixels(graphics, map, WignerValues(film, frame, workers));
  }
  // What is drawn over the map stays inside it, however wide the state.
  const ClipScope onMap(graphics,
                        {map.left, map.top, map.left + map.width - 1, map.top + map.height - 1});
  if (clear && ShowsPanel(film.kind, film.showPhasePanel)) DrawPhaseSketch(graphics, film, map);
  if (m.valid) DrawMean(graphics, film, map, m, clear);
}

// The twin over the map: a dot at its place in the phase plane, held inside the map.
void WignerView::DrawTwin(Graphics& graphics, const Film& film, PhasePoint twin) {
  const WignerLayout map = MakeWignerLayout(film);
  // The box's corners are the map's first and last pixels, hence the − 1.
  DrawTwinDot(graphics, MapPlane(film, map),
              {map.left, map.top, map.left + map.width - 1, map.top + map.height - 1}, twin);
}

void WignerView::DrawAxes(Graphics& graphics, const Film& film) {
  const PanelRect& r = film.densityRect;
  const PanelRect panel = WithMargin(r, kDensityMargin);
  const WignerLayout map = MakeWignerLayout(film);
  // The horizontal axis ends with the map instead of at the panel's edge, which leaves the space
  // to its right for the legend.
  const int right = map.left + map.width - 1;
  const int xm = map.left + map.width / 2;
  const int ym = map.top + map.height / 2;
  graphics.SetColor(Colour::White);
  graphics.Bar(panel.x1, panel.y1, panel.x2, panel.y2);
  graphics.SetColor(Colour::Black);
  graphics.SetLineStyle(LineThickness::Thick);
  graphics.Line(r.x1 - 2, r.y2 + 3, right, r.y2 + 3);
  // Starts at the map's top, not the panel's, to keep clear of the line of figures.
  graphics.Line(r.x1 - 2, map.top, r.x1 - 2, r.y2 + 3);
  graphics.Line(xm, r.y2 + 3, xm, panel.y2);
  graphics.Line(r.x1 - 8, ym, r.x1 - 2, ym);
  graphics.SetTextStyle(kLabelTextSize);
  graphics.OutTextXY(panel.x1 + 1, map.top, Tr("I"));
  graphics.OutTextXY(right - 10, r.y2 + 5, Tr("E"));
  graphics.OutTextXY(xm + 5, r.y2 + 3, "0");
  graphics.OutTextXY(panel.x1 + 1, ym + 2, "0");
  DrawLegend(graphics, right + 18, map.top + 4);
}

// The view table declares this maker itself, so its name must be changed in both places.
std::unique_ptr<View> MakeWignerView() {
  return std::make_unique<WignerView>();
}

}  // namespace filmview
