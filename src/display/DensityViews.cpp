#include "display/DensityViews.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "display/DensityPanel.hpp"  // Draw, DrawCurrentFrame, SkipFrame
#include "display/ShapePanels.hpp"   // the phase panel's pointer and ellipse
#include "display/TitleLine.hpp"     // DrawTitleLine, DrawDensityAxes
#include "files/NumberFormat.hpp"    // FormatFixed
#include "film/MomentumFilm.hpp"
#include "language/Language.hpp"  // Tr: the texts in the chosen language
#include "platform/Graphics.hpp"

namespace filmview {

namespace {

constexpr int kFiguresHeight = 12;  // the line of figures at the top of the panel
constexpr int kLegendBox = 11;

// Bands of π·W, from the largest down; each band's colour and the edge it starts at.
struct Band {
  double from;  // π·W at least this (the last band takes everything below)
  Colour colour;
};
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

PanelRect MomentumRect(const Film& film) {
  PanelRect r = film.densityRect;
  r.y1 = static_cast<std::int16_t>(r.y1 + kFiguresHeight);
  return r;
}

// The figures line is cleared and written over the top of the panel.
void DrawFigures(Graphics& graphics, const Film& film, const Moments& moments) {
  const PanelRect& r = film.densityRect;
  graphics.SetColor(Colour::White);
  graphics.Bar(r.x1, r.y1, r.x2 + 1, r.y1 + kFiguresHeight - 1);
  if (!moments.valid) return;
  graphics.SetColor(Colour::Black);
  graphics.SetTextStyle(kLabelTextSize);
  graphics.OutTextXY(r.x1 + 4, r.y1, MomentsText(moments));
}

// The column of value v of [−xmax, xmax] across width pixels from left; false when off.
bool ColumnOf(long double v, long double xmax, int left, int width, int& column) {
  if (!(xmax > 0) || !std::isfinite(v)) return false;
  const long double at = left + (v + xmax) / (2 * xmax) * width;
  if (!(at >= left && at <= left + width)) return false;
  column = static_cast<int>(std::lround(at));
  return true;
}

int RowOf(long double v, long double xmax, int top, int height, bool& inside) {
  inside = xmax > 0 && std::isfinite(v) && std::fabs(v) <= xmax;
  if (!inside) return top;
  return static_cast<int>(std::lround(top + (xmax - v) / (2 * xmax) * height));
}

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
  for (int c = 0; c < map.width; ++c) gridColumn[c] = (2 * c + 1) * size / (2 * map.width);
  for (int q = 0; q < map.height; ++q) {
    const int y = map.top + q;
    if (y < 0 || y >= kScreenHeight) continue;
    const double* row = &w[static_cast<std::size_t>(size - 1 - q) * size];
    for (int c = 0; c < map.width; ++c) {
      const int x = map.left + c;
      if (x < 0 || x >= kScreenWidth) continue;
      page[static_cast<std::size_t>(y) * kScreenWidth + x] = WignerColour(row[gridColumn[c]]);
    }
  }
}

}  // namespace

// What a computed view depends on: the film's state as far as the computation reads it.
struct DensityViews::Key {
  StateKind kind = Kind::None;
  int n = -1, frames = -1, points = -1, frame = -1;
  long double xmax = 0;
  std::array<Complex, kMaxCoefficientIndex + 1> c{};

  static Key Of(const Film& film, int frame) {
    Key key;
    key.kind = film.kind;
    key.n = film.maxCoefficient;
    key.frames = film.maxFrame;
    key.points = film.maxPoint;
    key.frame = frame;
    key.xmax = film.xmax;
    key.c = film.coefficients;
    return key;
  }
  bool operator==(const Key& o) const {
    if (kind != o.kind || n != o.n || frames != o.frames || points != o.points ||
        frame != o.frame || xmax != o.xmax)
      return false;
    for (int i = 0; i <= kMaxCoefficientIndex; ++i) {
      if (c[i].re != o.c[i].re || c[i].im != o.c[i].im) return false;
    }
    return true;
  }
};

DensityView NextView(DensityView view) {
  switch (view) {
    case DensityView::Position:
      return DensityView::Momentum;
    case DensityView::Momentum:
      return DensityView::Wigner;
    case DensityView::Wigner:
      break;
  }
  return DensityView::Position;
}

std::string ViewName(DensityView view) {
  switch (view) {
    case DensityView::Momentum:
      return std::string(Tr("Impuls"));
    case DensityView::Wigner:
      return std::string(Tr("Wigner"));
    case DensityView::Position:
      break;
  }
  return "";
}

std::string MomentsText(const Moments& m) {
  // CP437: \xEB δ, \xFA ·
  return Tr("<x>={0}  <p>={1}  \xEBx={2}  \xEBp={3}  \xEBx\xFA\xEBp={4}",
            {FormatFixed(m.meanX, 5, 2), FormatFixed(m.meanP, 5, 2), FormatFixed(m.deltaX, 4, 2),
             FormatFixed(m.deltaP, 4, 2), FormatFixed(m.Product(), 4, 2)});
}

std::uint8_t WignerColour(double w) {
  if (std::isnan(w)) return PaletteIndex(Colour::White);
  const double v = w * std::numbers::pi;
  for (const Band& band : kBands) {
    if (v >= band.from) return PaletteIndex(band.colour);
  }
  return PaletteIndex(kBands.back().colour);
}

WignerLayout MakeWignerLayout(const Film& film) {
  const PanelRect& r = film.densityRect;
  WignerLayout map;
  map.top = r.y1 + kFiguresHeight;
  map.height = std::max(0, (r.y2 - map.top + 1) / 2 * 2);
  // Pixels are 480/350 times as tall as wide on the 4:3 screen.
  map.width = map.height * 480 / 350;
  map.left = r.x1 + 2;
  return map;
}

DensityViews::DensityViews() = default;
DensityViews::~DensityViews() = default;

void DensityViews::DrawCurrentFrame(Graphics& graphics, Film& film, bool clear) {
  switch (view_) {
    case DensityView::Position:
      filmview::DrawCurrentFrame(graphics, film, clear);
      return;
    case DensityView::Momentum:
      DrawMomentumFrame(graphics, film, clear);
      break;
    case DensityView::Wigner:
      DrawWignerFrame(graphics, film, clear);
      break;
  }
  SkipFrame(film);
}

const Film* DensityViews::MomentumFilm(const Film& film) {
  const Key key = Key::Of(film, -1);
  if (!momentumKey_ || !(*momentumKey_ == key)) {
    if (!momentum_) {
      momentum_ = std::make_unique<Film>(film.densityRect, film.coefficientRect, film.timeRect,
                                         film.phaseRect, film.titleRect, film.xmax,
                                         film.maxCoefficient, film.maxFrame, film.maxPoint);
    }
    momentumValid_ = ComputeMomentumFilm(film, *momentum_) == ComputeStatus::Done;
    momentumKey_ = std::make_unique<Key>(key);
  }
  return momentumValid_ ? momentum_.get() : nullptr;
}

const std::vector<double>& DensityViews::WignerValues(const Film& film, int frame) {
  const bool numberStates = film.kind == Kind::NumberStates;
  const Key key = Key::Of(film, numberStates ? frame : -1);
  const WignerLayout map = MakeWignerLayout(film);
  if (!wignerKey_ || !(*wignerKey_ == key) || wigner_.size() != map.height) {
    if (numberStates) {
      // Frame i is eigenstate i; beyond the coefficients the frame is empty.
      const int last = std::min<int>(film.maxCoefficient, kMaxCoefficientIndex);
      std::vector<Complex> unit(frame <= last ? frame + 1 : 0);
      if (!unit.empty()) unit.back() = Complex(1, 0);
      wigner_.Prepare(unit, film.xmax, map.height, film.workers.get());
    } else {
      const int n = std::min<int>(film.maxCoefficient, kMaxCoefficientIndex);
      wigner_.Prepare(std::span<const Complex>(film.coefficients.data(), n + 1), film.xmax,
                      map.height, film.workers.get());
    }
    wignerKey_ = std::make_unique<Key>(key);
  }
  wignerValues_.resize(static_cast<std::size_t>(map.height) * map.height);
  const double t = numberStates ? 0.0 : static_cast<double>(kTwoPi) / (film.maxFrame + 1) * frame;
  wigner_.Evaluate(t, wignerValues_);
  return wignerValues_;
}

void DensityViews::DrawMomentumFrame(Graphics& graphics, Film& film, bool clear) {
  if (film.currentFrame > film.maxFrame) film.currentFrame = 0;
  const int frame = film.currentFrame;
  const PanelRect rect = MomentumRect(film);
  const Film* momentum = MomentumFilm(film);
  if (clear) DrawFigures(graphics, film, FrameMoments(film, frame));
  if (momentum == nullptr || frame > momentum->maxBuffer || !momentum->frames[frame]) {
    graphics.SetColor(Colour::White);
    if (clear) graphics.Bar(rect.x1, rect.y1, rect.x2 + 1, rect.y2 + 1);
    return;
  }
  Draw(graphics, *momentum->frames[frame], rect, clear);
  const Moments m = FrameMoments(film, frame);
  int column = 0;
  if (clear && m.valid && ColumnOf(m.meanP, film.xmax, rect.x1, rect.x2 - rect.x1, column)) {
    graphics.SetColor(Colour::Green);
    graphics.SetLineStyle(LineThickness::Thick);
    graphics.Line(column, rect.y2 - 8, column, rect.y2);
  }
}

void DensityViews::DrawWignerFrame(Graphics& graphics, Film& film, bool clear) {
  if (film.currentFrame > film.maxFrame) film.currentFrame = 0;
  const int frame = film.currentFrame;
  const WignerLayout map = MakeWignerLayout(film);
  const Moments m = FrameMoments(film, frame);
  if (clear) {
    DrawFigures(graphics, film, m);
    DrawMapPixels(graphics, map, WignerValues(film, frame));
    if (ShowsPanel(film.kind, film.showPhasePanel)) {
      // The phase panel's sketch of the state, for comparison with the map.
      const PhasePlane plane = MapPlane(film, map);
      const PhaseFigures f = ComputePhaseFigures(film);
      graphics.SetLineStyle(LineThickness::Normal);
      graphics.SetColor(Colour::Green);
      graphics.Line(plane.PhaseX(0), plane.PhaseY(0), plane.PhaseX(f.px), plane.PhaseY(f.py));
      graphics.SetColor(Colour::Black);
      DrawPhaseEllipse(graphics, plane, f.px, f.py, f.phi, f.a, f.b);
    }
  }
  if (!m.valid) return;
  // The mean: a cross in the map and marks on its bottom and left edges.
  int column = 0;
  bool inside = false;
  const int row = RowOf(m.meanP, film.xmax, map.top, map.height, inside);
  if (!ColumnOf(m.meanX, film.xmax, map.left, map.width, column) || !inside) return;
  graphics.SetLineStyle(LineThickness::Normal);
  graphics.SetColor(Colour::Black);
  graphics.Line(column - 3, row, column + 3, row);
  graphics.Line(column, row - 3, column, row + 3);
  if (!clear) return;
  graphics.SetColor(Colour::Green);
  graphics.SetLineStyle(LineThickness::Thick);
  const int bottom = map.top + map.height - 1;
  graphics.Line(column, bottom - 6, column, bottom);
  graphics.Line(map.left, row, map.left + 6, row);
}

void DensityViews::DrawAxes(Graphics& graphics, const Film& film) {
  switch (view_) {
    case DensityView::Position:
      DrawDensityAxes(graphics, film);
      return;
    case DensityView::Momentum:
      DrawDensityAxes(graphics, film, Tr("p(I)"), Tr("I"));  // I for Impuls, as E for Elongation
      return;
    case DensityView::Wigner:
      break;
  }
  const PanelRect& r = film.densityRect;
  const PanelRect panel = WithMargin(r, kDensityMargin);
  const WignerLayout map = MakeWignerLayout(film);
  const int right = map.left + map.width - 1;
  const int xm = map.left + map.width / 2;
  const int ym = map.top + map.height / 2;
  graphics.SetColor(Colour::White);
  graphics.Bar(panel.x1, panel.y1, panel.x2, panel.y2);
  graphics.SetColor(Colour::Black);
  graphics.SetLineStyle(LineThickness::Thick);
  graphics.Line(r.x1 - 2, r.y2 + 3, right, r.y2 + 3);
  graphics.Line(r.x1 - 2, map.top, r.x1 - 2, r.y2 + 3);
  graphics.Line(xm, r.y2 + 3, xm, panel.y2);
  graphics.Line(r.x1 - 8, ym, r.x1 - 2, ym);
  graphics.SetTextStyle(kLabelTextSize);
  graphics.OutTextXY(panel.x1 + 1, map.top, Tr("I"));
  graphics.OutTextXY(right - 10, r.y2 + 5, Tr("E"));
  graphics.OutTextXY(xm + 5, r.y2 + 3, "0");
  graphics.OutTextXY(panel.x1 + 1, ym + 2, "0");

  // The legend: the colour of each band of W with the value where it begins.
  const int x = right + 18;
  int y = map.top + 4;
  graphics.OutTextXY(x, y, Tr("W(E,I)"));
  y += 16;
  for (const Band& band : kBands) {
    graphics.SetFillStyle(band.colour);
    graphics.Bar(x, y, x + kLegendBox, y + kLegendBox);
    graphics.SetFillStyle(Colour::White);
    graphics.SetColor(Colour::Black);
    graphics.SetLineStyle(LineThickness::Normal);
    graphics.Line(x, y, x + kLegendBox, y);
    graphics.Line(x + kLegendBox, y, x + kLegendBox, y + kLegendBox);
    graphics.Line(x + kLegendBox, y + kLegendBox, x, y + kLegendBox);
    graphics.Line(x, y + kLegendBox, x, y);
    // Positive bands are named by their lower edge, negative ones by their upper edge.
    const std::size_t i = static_cast<std::size_t>(&band - kBands.data());
    std::string label(Tr("um 0"));
    if (band.from > 0) label = Tr("ab {0}", {FormatFixed(band.from / std::numbers::pi, 6, 3)});
    if (band.from < 0 && i > 0 && kBands[i - 1].from < 0)
      label = Tr("bis{0}", {FormatFixed(kBands[i - 1].from / std::numbers::pi, 7, 3)});
    graphics.OutTextXY(x + kLegendBox + 6, y + 1, label);
    y += kLegendBox + 6;
  }
}

void DensityViews::DrawPlayedFrame(Graphics& graphics, Film& film) {
  // A current frame that a longer film left beyond this one's last starts the ring again
  // before the title names it.
  if (film.currentFrame > film.maxFrame) film.currentFrame = 0;
  if (film.kind == Kind::NumberStates) DrawTitle(graphics, film);
  DrawCurrentFrame(graphics, film, /*clear=*/true);
}

void DensityViews::DrawTitle(Graphics& graphics, Film& film) {
  DrawTitleLine(graphics, film);
  const std::string name = ViewName(view_);
  if (name.empty()) return;
  const PanelRect& r = film.titleRect;
  graphics.SetTextStyle(kTitleTextSize);
  // Right-aligned before the statistics; a long state text gives way under it.
  const int right = r.x1 + 455;
  const int left = right - graphics.TextWidth(name) - 6;
  graphics.SetColor(Colour::White);
  graphics.Bar(left, r.y1, right, r.y2);
  graphics.SetColor(Colour::Black);
  graphics.OutTextXY(left + 6, r.y1, name);
}

}  // namespace filmview
